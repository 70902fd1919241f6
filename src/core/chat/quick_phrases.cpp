#include "chat/quick_phrases.h"

#include <cmath>

#include "chat/chat_box.h"
#include "files/ini_file.h"
#include "net/frame.h"
#include "sound/sound.h"
#include "wire/phrases.h"

namespace vantry::chat {

namespace {

using wire::kVoicedPhrases;

constexpr std::uint8_t kVoiceLetter = 'a';
constexpr int kPhraseThreeClip = 100;  // what the others hear for phrase 3
constexpr int kFirstUnvoicedPhrase = 4;
// The phrase file is the user's; a "num" beyond this is taken as this many,
// so that a stray number cannot stall the table filling millions of rows.
constexpr int kMaxFilePhrases = 1000;

void LoadPhraseFile(app::Client& client, ui::Control& list) {
    files::classIniFile file;
    file.SetPath(client.ports.process.Files().settingsDir, "chat.txt");
    // The phrase file is the player's own: one that is not a regular file or
    // is too large gives no phrases, and is left where it is.
    const files::IniDocument phrases = files::IniDocument::Read(file.INIFileName);
    const std::string num = phrases.Get("chat", "num");
    char* end = nullptr;
    const double value = std::strtod(num.c_str(), &end);
    if (end == num.c_str() || !std::isfinite(value) || value < 1)
        return;
    const int n = static_cast<int>(std::lround(std::min(value, double{kMaxFilePhrases})));
    for (int i = 1; i <= n; ++i)
        list.rows.push_back(phrases.Get("chat", std::to_string(i)));
}

}  // namespace

void LoadQuickPhrases(app::Client& client) {
    ui::QuickPhraseWindow& window = client.huifu;
    if (window.loaded)
        return;
    window.loaded = true;
    LoadPhraseFile(client, window.List1);
    window.List2.rows.assign(kVoicedPhrases.begin(), kVoicedPhrases.end());
}

void SendQuickPhrase(app::Client& client, int list, int row) {
    ui::QuickPhraseWindow& window = client.huifu;
    const ui::Control& rows = list == 2 ? window.List2 : window.List1;
    if (row < 0 || row >= static_cast<int>(rows.rows.size()))
        return;
    wire::Chat message;
    const int v = row + 1;
    if (list == 2) {
        message.voiceLetter = kVoiceLetter;
        if (v < kFirstUnvoicedPhrase) {
            message.voice = true;
            const int variant = 1 + client.ports.random.Below(3);
            message.voiceNumber =
                static_cast<std::uint8_t>(v == 3 ? kPhraseThreeClip : variant * v);
        }
    }
    SendChat(client, message, rows.rows[static_cast<std::size_t>(row)]);
    if (list == 2) {
        const seats::PlayerRecord& own = client.players.records[0];
        sound::StopSound(client.sound, client.ports.sound);
        sound::PlayQuickPhraseVoice(client.sound, client.ports.sound,
                                    {own.voiceSet, own.voiceVariant, own.sex, own.voiceSexCode},
                                    static_cast<char>(kVoiceLetter), v);
    }
    window.visible = false;
}

int QuickPhraseClip(std::string_view text, int number) {
    for (int v = 1; v < kFirstUnvoicedPhrase; ++v) {
        if (!text.ends_with(kVoicedPhrases[static_cast<std::size_t>(v - 1)]))
            continue;
        for (int variant = 1; variant <= 3; ++variant)
            if (number == variant * v && v != 3)
                return v;
    }
    return number;
}

}  // namespace vantry::chat
