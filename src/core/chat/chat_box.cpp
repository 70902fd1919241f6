/*
 * Handles the chat box under the table: keys, edits, the send rate limit and the prefix that turns
 * a line into a private message. ChatState carries the shared pieces. ChatAllowed is cleared by
 * Enter and set again by the chat timer, and the address prefix and addressee are set by
 * AddressChatTo. A backspace into the prefix marks it broken, and the next edit removes it.
 * SendChat reads the box caption to decide whom a message goes to, stamps the local seat and name,
 * cuts the text and sends one frame.
 */
#include "chat/chat_box.h"

#include "chat/chat_lines.h"
#include "net/send_frame.h"
#include "props/plugin_host.h"
#include "rules/table_state.h"
#include "text/gbk.h"

namespace vantry::chat {
namespace {

constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kF1 = 112;
constexpr int kF6 = 117;
constexpr std::size_t kHistoryKeepLines = 100;

// Only spaces are trimmed. A text of nothing but spaces gives an empty string.
std::string TrimSpaces(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Takes the address prefix out of the text; false when the text does not
// hold it. Only the prefix goes, whatever the person typed before it.
bool RemovePrefix(std::string& text, const std::string& prefix) {
    // An empty prefix reports false, so nothing is erased when no addressee is chosen. Only the
    // first occurrence goes.
    if (prefix.empty())
        return false;
    const std::size_t at = text.find(prefix);
    if (at == std::string::npos)
        return false;
    text.erase(at, prefix.size());
    return true;
}

// The prefix without its first character: "对" + nickname + "说 ：".
std::string WithoutFirstCharacter(const std::string& prefix) {
    // For example, "你对B说 ：" becomes "对B说 ：".
    const std::string you = "你";
    return prefix.starts_with(you) ? prefix.substr(you.size()) : prefix;
}

void SetChatText(ui::Control& box, std::string text) {
    box.caption = std::move(text);
    // The caret is counted in characters, not bytes, and goes to the end of the new text.
    box.caret = text::CharCount(box.caption);
}

}  // namespace

void SendChat(app::Client& client, wire::Chat message, std::string body) {
    ChatState& chat = client.chat;
    message.seat = rules::OwnSeatBit(client.tableState);
    std::string boxText = client.tableWindow.Chat.caption;
    const std::string& ownName = client.players.records[0].nickname;
    // The addressee is decided from the box caption, not from body, so callers must leave the
    // prefix in the box until this runs. With a seat bit of 0, the address is written into the
    // text: own name A and prefix "你对B说 ：" give "A对B说 ：" + body.
    if (RemovePrefix(boxText, chat.ChatAddressPrefix)) {
        message.addressee = chat.ChatAddressee;
        if (chat.ChatAddressee == 0)
            body = ownName + WithoutFirstCharacter(chat.ChatAddressPrefix) + body;
    } else {
        body = ownName + "说道： " + body;
    }
    // The prefix and the box are cleared before sending, so each send leaves the next message
    // public.
    chat.ChatAddressPrefix.clear();
    SetChatText(client.tableWindow.Chat, {});
    message.text = text::FirstChars(body, kChatMaxChars);
    net::GameFrame frame = wire::BuildChat(message);
    net::SendFrame(client.net, frame);
}

void SendChatBoxText(app::Client& client) {
    std::string text = client.tableWindow.Chat.caption;
    // A text that is only the prefix, give or take spaces, sends nothing and leaves the box as it
    // is.
    if (text.empty() || TrimSpaces(text) == client.chat.ChatAddressPrefix)
        return;
    RemovePrefix(text, client.chat.ChatAddressPrefix);
    SendChat(client, {}, std::move(text));
}

void OnChatKey(app::Client& client, int keyCode) {
    ChatState& chat = client.chat;
    ui::Control& box = client.tableWindow.Chat;
    ui::Control& history = client.Talk.Text1;
    // The history is emptied wholesale, at any key, once it holds more than 100 lines.
    if (history.rows.size() > kHistoryKeepLines) {
        history.rows.clear();
        history.topRow = 0;
    }
    if (keyCode == kEnter) {
        // The flag is cleared and the timer started before the text is checked, so even an Enter
        // that sends nothing uses up the 800 ms interval. A blocked Enter with text shows the
        // warning and drops that text.
        if (chat.ChatAllowed) {
            chat.ChatAllowed = false;
            client.ports.timers.Start(platform::TimerId::Chat, kChatIntervalMs);
            SendChatBoxText(client);
        } else if (!box.caption.empty()) {
            AddToHistory(history, kTooFast);
            SetChatText(box, {});
        }
    }
    if (!chat.ChatAddressPrefix.empty() && keyCode == kBackspace) {
        chat.textBeforeBackspace = box.caption;
        // The caret is counted in characters. With a 6-character prefix and the caret at 6 or
        // less, the key reaches into the prefix, and the edit it causes arrives afterwards through
        // OnChatEdited.
        if (box.caret <= text::CharCount(chat.ChatAddressPrefix))
            chat.prefixBroken = true;
    }
    // The props plugin hears F1..F6 from the chat box.
    if (keyCode >= kF1 && keyCode <= kF6)
        props::SetKeyDown(client, static_cast<std::int16_t>(keyCode));
}

void OnChatEdited(app::Client& client, std::string_view text, std::size_t caret) {
    ui::Control& box = client.tableWindow.Chat;
    // A caret move alone leaves prefixBroken set until the text really changes.
    if (text == box.caption) {
        box.caret = caret;
        return;
    }
    // A maxLength of 0 means the text is not cut.
    box.caption = box.maxLength ? text::FirstChars(text, box.maxLength) : std::string(text);
    box.caret = std::min(caret, text::CharCount(box.caption));
    ChatState& chat = client.chat;
    if (!chat.prefixBroken)
        return;
    // Backspace into the address prefix drops the whole prefix, and with it
    // the private message; what was typed after it stays.
    chat.prefixBroken = false;
    std::string kept = chat.textBeforeBackspace;
    // If the saved text no longer holds the prefix, the edited caption is kept as it is.
    if (!RemovePrefix(kept, chat.ChatAddressPrefix))
        kept = box.caption;
    SetChatText(box, std::move(kept));
    chat.ChatAddressPrefix.clear();
    chat.ChatAddressee = 0;
    chat.textBeforeBackspace.clear();
}

void OnChatFocus(app::Client& client, bool hasFocus) {
    client.chat.ChatHasFocus = hasFocus;
}

void OnChatTimer(app::Client& client) {
    client.ports.timers.Stop(platform::TimerId::Chat);
    client.chat.ChatAllowed = true;
}

void AddressChatTo(app::Client& client, int position) {
    // Position 0 is the local player, and positions outside 1..3 are ignored.
    if (position < 1 || position >= rules::kPositions)
        return;
    const auto p = static_cast<std::size_t>(position);
    const std::string& nickname = client.players.records[p].nickname;
    if (nickname.empty())
        return;
    ChatState& chat = client.chat;
    ui::Control& box = client.tableWindow.Chat;
    std::string kept = box.caption;
    // An earlier prefix is taken out first so that two prefixes never stack.
    RemovePrefix(kept, chat.ChatAddressPrefix);
    chat.ChatAddressee = client.tableState.seats[p].seatBit;
    chat.ChatAddressPrefix = "你对" + nickname + "说 ：";
    SetChatText(box, chat.ChatAddressPrefix + kept);
    ++box.focusStamp;
}

void EmptyChatBox(app::Client& client) {
    // Only the addressing and the text are cleared; the rate-limit flag and a pending prefixBroken
    // stay as they were.
    ChatState& chat = client.chat;
    chat.ChatAddressPrefix.clear();
    chat.ChatAddressee = 0;
    chat.textBeforeBackspace.clear();
    SetChatText(client.tableWindow.Chat, {});
}

}  // namespace vantry::chat
