/*
 * Turns a received chat message into a line of the history and the ticker. A message with seat 0
 * is shown as it came. Otherwise the seat bits are mapped to screen positions: the sender's voice
 * clip is played when the sender is not the local player, the line is prefixed with both names
 * when addressed, the local name becomes "你" where the local player takes part, and the line is
 * filtered before showing. A line from another player starts the chat button's flash.
 */
#include "chat/chat_receive.h"

#include "chat/chat_lines.h"
#include "chat/quick_phrases.h"
#include "rules/table_state.h"
#include "sound/sound.h"
#include "text/gbk.h"

namespace vantry::chat {
namespace {

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // An empty search text would never advance. Moving past the replacement keeps a replacement
    // that contains the search text from being matched again.
    if (what.empty())
        return;
    std::size_t at = 0;
    while ((at = text.find(what, at)) != std::string::npos) {
        text.replace(at, what.size(), with);
        at += with.size();
    }
}

void ShowLine(app::Client& client, const std::string& line) {
    AddToHistory(client.Talk.Text1, line);
    // The history gets the whole line, wrapped, while the ticker gets at most its first 45
    // characters.
    ShowInTicker(client.tableWindow.Sysmsg[0], client.tableWindow.Sysmsg[1],
                 text::FirstChars(line, kTickerChars));
}

}  // namespace

void ShowChatMessage(app::Client& client, const wire::Chat& message) {
    std::string line = message.text;
    if (message.seat == 0) {  // the server's own word: neither filtered nor flashing
        ShowLine(client, line);
        return;
    }
    const std::uint8_t own = rules::OwnSeatBit(client.tableState);
    const int p = rules::ScreenPosition(message.seat, own);
    const auto& records = client.players.records;
    const seats::PlayerRecord& sender = records[static_cast<std::size_t>(p)];
    // Any sound still playing is stopped first. The local player's own voice is not played back.
    if (message.voice && p != 0) {
        sound::StopSound(client.sound, client.ports.sound);
        sound::PlayQuickPhraseVoice(
            client.sound, client.ports.sound,
            {sender.voiceSet, sender.voiceVariant, sender.sex, sender.voiceSexCode},
            static_cast<char>(message.voiceLetter),
            QuickPhraseClip(message.text, message.voiceNumber));
    }
    const std::string& ownName = records[0].nickname;
    if (message.addressee != 0) {
        const int q = rules::ScreenPosition(message.addressee, own);
        line = sender.nickname + "对" + records[static_cast<std::size_t>(q)].nickname + "说道： " +
               line;
        // The whole line is changed, the body included. Sender A writing to local player B gives
        // "A对B说道： hi", which becomes "A对你说道： hi".
        if (p == 0 || q == 0)
            ReplaceAll(line, ownName, "你");
    } else if (p == 0) {
        ReplaceAll(line, ownName, "你");
    }
    // The filter runs after the names are joined in, so it reaches the nicknames too.
    ShowLine(client, FilterChat(line));
    if (p != 0)
        client.chatFlash.Start();
}

}  // namespace vantry::chat
