#pragma once
// What the chat keeps between events: the rate limit, the chosen addressee
// of a private message, the chat box's focus and the keys of the history.

#include <cstdint>
#include <string>

namespace vantry::chat {

inline constexpr int kChatFlashChanges = 8;

// The chat button's flash after a line from another player: the main loop
// changes the button's picture every 400 ms until the changes run out.
struct ChatFlash {
    int count = 0;  // picture changes left
    bool on = false;
    int counter = 0;

    void Start() {
        count = kChatFlashChanges;
        on = true;
        counter = 0;
    }
};

struct ChatState {
    // Cleared when a message is sent from the chat box; the 800 ms chat timer
    // sets it again.
    bool ChatAllowed = true;
    // "你对" + nickname + "说 ：" in front of the chat box text while a
    // private message is being written; empty otherwise.
    std::string ChatAddressPrefix;
    std::uint8_t ChatAddressee = 0;  // seat bit of the addressee, 0 for everybody
    bool ChatHasFocus = false;       // the chat box has the keyboard

    // Backspace at the end of the address prefix breaks it: the text before
    // the key is kept, and the change that follows takes the prefix out.
    bool prefixBroken = false;
    std::string textBeforeBackspace;

    // Alt then C: on the table it shows the chat history, in the history
    // list it hides it. Both places count the same two keys, so Alt in one
    // and C in the other still make the pair.
    bool altPressed = false;
    bool altThenC = false;
};

}  // namespace vantry::chat
