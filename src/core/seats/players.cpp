#include "seats/players.h"

#include <algorithm>
#include <string>

#include "rules/table_state.h"
#include "text/gbk.h"

namespace vantry::seats {
namespace {

constexpr const char* kDefaultAvatarCode = "m1";
constexpr std::array<const char*, 4> kVoiceVariants = {"10", "20", "30", "40"};
constexpr const char* kAssignedVoiceSet = "27";

// One byte per character: each byte is a character of its own.
std::string SingleByteText(const std::string& bytes) {
    std::string out;
    for (const char byte : bytes)
        out += text::FromGbk(std::string(1, byte));
    return out;
}

// A voice the server named that can lead to sound files: both fields set
// and plain names (the sound folder refuses anything else).
bool Speaks(const PlayerRecord& record) {
    auto plain = [](const std::string& text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
    };
    return plain(record.voiceSet) && plain(record.voiceVariant);
}

bool ValidPosition(int position) {
    return position >= 0 && position < rules::kPositions;
}

}  // namespace

std::string AccountText(std::string_view bytes) {
    return text::FromGbk(bytes);
}

void TakePlayerInfo(const wire::PlayerInfo& info, PlayerRecord& record) {
    record.nickname = info.nickname;
    record.avatarCode = SingleByteText(info.avatar);
    if (record.avatarCode.empty())
        record.avatarCode = kDefaultAvatarCode;
    record.sex = info.sex;
    record.location = info.location;
    record.score = static_cast<double>(info.score);
    record.credit = static_cast<double>(info.credit);
    record.coins = static_cast<double>(info.coins);
    record.levelName = info.levelName;
    record.loginCount = info.logins;
    record.disconnectCount = info.disconnects;
    record.wins = info.wins;
    record.losses = info.losses;
    record.account = AccountText(info.account);
    record.title = info.title;
    record.voiceSet = SingleByteText(info.voiceSet);
    record.voiceVariant = SingleByteText(info.voiceVariant);
}

int AvatarIndex(std::string_view code, int previous) {
    auto digit = [&](std::size_t i) {
        const char c = code[i];
        return (c >= '0' && c <= '9') ? c - '0' : 0;
    };
    int index = previous;
    if (code.size() == 2)
        index = digit(1) - 1;
    else if (code.size() == 3)
        index = 10 * digit(1) + digit(2) - 1;
    // Numbers outside 1..10 (and a previous index of the other sex) fall back
    // to the first avatar, so the picture stays one of the twenty.
    if (index < 0 || index >= 10)
        index = 0;
    if (!code.empty() && code[0] == 'w')
        index += 10;
    return index;
}

int CoinTier(double coins) {
    if (coins >= 60000)
        return 2;
    if (coins >= 20000)
        return 1;
    return 0;
}

namespace {

std::array<bool, 4>& VoicesTaken(Players& players, std::uint8_t sex) {
    return sex == 1 ? players.maleVoiceTaken : players.femaleVoiceTaken;
}

// Draws a voice of the seat's sex (the lowest free one when the draw is
// taken) and marks it taken; other sex codes keep the voice they came with.
void GiveVoice(Players& players, platform::Random& random, std::size_t p) {
    PlayerRecord& record = players.records[p];
    if (record.sex == 0 || record.sex == 1) {
        std::array<bool, 4>& taken = VoicesTaken(players, record.sex);
        auto r = static_cast<std::size_t>(random.Below(4));
        if (r >= taken.size())
            r = 0;
        if (taken[r]) {
            for (std::size_t free = 0; free < taken.size(); ++free) {
                if (!taken[free]) {
                    r = free;
                    break;
                }
            }
        }
        taken[r] = true;
        record.voiceSet = kAssignedVoiceSet;
        record.voiceVariant = kVoiceVariants[r];
    }
    players.voiceVariant[p] = record.voiceVariant;
    record.voiceSexCode = record.sex != 0 ? 3 : 2;
}

}  // namespace

void AssignVoices(Players& players, platform::Random& random) {
    players.maleVoiceTaken = {};
    players.femaleVoiceTaken = {};
    for (std::size_t p = 0; p < players.records.size(); ++p)
        GiveVoice(players, random, p);
    players.voicesAssigned = true;
}

void AssignLateVoice(Players& players, platform::Random& random, int position) {
    if (!ValidPosition(position))
        return;
    // The server's own voice for the newcomer is kept; one is given only
    // when the server named none the client could play.
    PlayerRecord& record = players.records[static_cast<std::size_t>(position)];
    if (Speaks(record)) {
        players.voiceVariant[static_cast<std::size_t>(position)] = record.voiceVariant;
        record.voiceSexCode = record.sex != 0 ? 3 : 2;
        return;
    }
    // The taken marks are those of the other three seats as they sit now, so a
    // voice freed by the player who left is free again.
    players.maleVoiceTaken = {};
    players.femaleVoiceTaken = {};
    for (std::size_t p = 0; p < players.records.size(); ++p) {
        const PlayerRecord& other = players.records[p];
        if (static_cast<int>(p) == position || other.voiceSet != kAssignedVoiceSet)
            continue;
        if (other.sex != 0 && other.sex != 1)
            continue;
        for (std::size_t r = 0; r < kVoiceVariants.size(); ++r)
            if (other.voiceVariant == kVoiceVariants[r])
                VoicesTaken(players, other.sex)[r] = true;
    }
    GiveVoice(players, random, static_cast<std::size_t>(position));
}

}  // namespace vantry::seats
