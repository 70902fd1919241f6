#include "chat/quick_phrases.h"

#include <cmath>
#include <filesystem>

#include "chat/chat_box.h"
#include "files/ini_file.h"
#include "net/frame.h"
#include "sound/sound.h"

namespace vantry::chat {

const std::array<const char*, 15> kVoicedPhrases = {"想跑了是吧,全国都解放了!",
                                                    "愣嘛神,相面了?",
                                                    "泥儿他!",
                                                    "介是嘛路?",
                                                    "江湖险恶我先撤!",
                                                    "嘛钱不钱的，乐呵乐呵得了!",
                                                    "管生不管养啊?",
                                                    "探头蛤儿蟆!",
                                                    "都一波儿的是吗？",
                                                    "来张舒服的!",
                                                    "打得就是假一!",
                                                    "还有料吗？",
                                                    "三老四严啊!",
                                                    "走你的我后手!",
                                                    "就做你了!"};

namespace {

constexpr std::uint8_t kVoiceLetter = 'a';
constexpr int kPhraseThreeClip = 100;  // what the others hear for phrase 3
constexpr int kFirstUnvoicedPhrase = 4;
// The phrase file is the user's; a "num" beyond this is taken as this many,
// so that a stray number cannot stall the table filling millions of rows.
constexpr int kMaxFilePhrases = 1000;

void LoadPhraseFile(app::Client& client, ui::Control& list) {
    files::classIniFile file;
    file.SetPath(client.ports.process.ExecutableDir(), "chat.txt");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file.INIFileName, error))
        return;
    const std::string num = file.GetIniKey("chat", "num");
    char* end = nullptr;
    const double value = std::strtod(num.c_str(), &end);
    if (end == num.c_str() || !std::isfinite(value) || value < 1)
        return;
    const int n = static_cast<int>(std::lround(std::min(value, double{kMaxFilePhrases})));
    for (int i = 1; i <= n; ++i)
        list.rows.push_back(file.GetIniKey("chat", std::to_string(i)));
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
        sound::StopSound(client);
        sound::PlayQuickPhraseVoice(client,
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
