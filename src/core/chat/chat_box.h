#pragma once
// The chat box under the table: typing, sending its text (Enter, with the
// 800 ms rate limit, or the send button), and addressing a private message
// to a player by clicking their avatar.

#include <cstddef>
#include <string>
#include <string_view>

#include "app/client.h"
#include "wire/messages.h"

namespace vantry::chat {

inline constexpr int kChatIntervalMs = 800;
inline constexpr const char* kTooFast = "（发送消息太快！）";
// A chat line goes out with at most this many characters of its text.
inline constexpr std::size_t kChatMaxChars = 100;

// Sends the text of the chat box as a chat message and empties the box. An
// empty text, or one that holds only the address prefix, sends nothing.
void SendChatBoxText(app::Client& client);

// Sends `body` as a chat message from the local seat in the speaker's name,
// or to the addressee when the chat box holds the address prefix; the chat
// box and the prefix are emptied. The message may carry a voice already; the
// text is cut to its first kChatMaxChars characters.
void SendChat(app::Client& client, wire::Chat message, std::string body);

// A key pressed while the chat box has the keyboard.
void OnChatKey(app::Client& client, int keyCode);
// The player changed the text of the chat box or moved its caret.
void OnChatEdited(app::Client& client, std::string_view text, std::size_t caret);
void OnChatFocus(app::Client& client, bool hasFocus);
// The 800 ms chat timer: sending is allowed again.
void OnChatTimer(app::Client& client);

// The table is left: what was typed, and to whom, goes with it.
void EmptyChatBox(app::Client& client);

// Starts a private message to the player at a screen position 1..3: the
// address prefix goes in front of the chat box text (replacing an earlier
// one) and the chat box takes the focus. Nothing happens for an empty seat.
void AddressChatTo(app::Client& client, int position);

}  // namespace vantry::chat
