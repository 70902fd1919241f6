#include "seats/players.h"

#include <cmath>
#include <string>

#include "rules/table_state.h"
#include "text/gbk.h"
#include "text/numbers.h"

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

bool ValidPosition(int position) {
    return position >= 0 && position < rules::kPositions;
}

}  // namespace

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
    record.account = SingleByteText(info.account);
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

void ShowPlayer(app::Client& client, int position) {
    if (!ValidPosition(position))
        return;
    const auto p = static_cast<std::size_t>(position);
    Players& players = client.players;
    const PlayerRecord& record = players.records[p];
    ui::TableWindow& table = client.table;

    table.OK[p].picture = ui::Picture{kReadyMarkPictureBase + CoinTier(record.coins), {}};

    players.avatarIndex[p] = AvatarIndex(record.avatarCode, players.avatarIndex[p]);
    const int avatarPicture = kAvatarPictureBase + players.avatarIndex[p];
    table.Tou[p].picture = ui::Picture{avatarPicture, {}};

    table.Nid[p].caption = "[" + record.title + "] " + record.nickname;
    table.Cash[p].caption = text::PlainNumber(record.coins) + "金币";
    table.Level[p].caption = record.levelName;
    table.zorder.BringToFront(table.Nid[p]);
    table.zorder.BringToFront(table.Cash[p]);
    table.zorder.BringToFront(table.Level[p]);

    for (auto [id, tou] : {std::pair{&client.score.ID[p], &client.score.Tou[p]},
                           std::pair{&client.hero.ID[p], &client.hero.Tou[p]}}) {
        id->caption = record.nickname;
        tou->picture = ui::Picture{avatarPicture, {}};
    }
    players.joinTable[p] = JoinEntry{record.nickname, std::to_string(players.avatarIndex[p])};
}

void ClearPlayer(app::Client& client, int position) {
    if (position < 1 || position >= rules::kPositions)
        return;
    const auto p = static_cast<std::size_t>(position);
    ui::TableWindow& table = client.table;
    table.OK[p].visible = false;
    table.Tou[p].picture = {};
    table.Nid[p].caption.clear();
    table.Cash[p].caption.clear();
    table.Level[p].caption.clear();
    client.tableState.seats[p].name.clear();
    client.players.records[p] = PlayerRecord{};
    client.hero.ID[p].caption.clear();
    client.hero.Tou[p].picture = {};
}

void ShowPlayerInformation(app::Client& client, int position) {
    if (!ValidPosition(position))
        return;
    ui::InformationWindow& info = client.information;
    const PlayerRecord& record = client.players.records[static_cast<std::size_t>(position)];
    if (info.window.visible || record.nickname.empty())
        return;

    const ui::Window& main = client.table.window;
    const ui::Control& pic1 = client.table.Pic1;
    const double left = pic1.left + main.left;
    const double top = pic1.top + main.top;
    if (position == 0) {
        const double share = client.app.ScaleX < 1 ? 0.3 : 0.42;
        info.window.left = static_cast<int>(std::lround(left));
        info.window.top = static_cast<int>(std::lround(top + share * main.height));
    } else {
        // The three other seats share the width of the table in thirds, whole pixels.
        const long third = std::lround((position - 1) * static_cast<double>(main.width)) / 3;
        info.window.left = static_cast<int>(std::lround(left)) + static_cast<int>(third);
        info.window.top = static_cast<int>(std::lround(top + 0.11 * main.height));
    }

    const std::array<std::string, 9> values = {
        record.nickname,
        record.sex != 0 ? "男" : "女",
        record.location,
        text::PlainNumber(record.score),
        text::PlainNumber(record.credit),
        std::to_string(record.loginCount),
        std::to_string(record.disconnectCount),
        std::to_string(record.wins),
        std::to_string(record.losses),
    };
    for (std::size_t i = 0; i < values.size(); ++i)
        info.Inf[i].caption = values[i];
    info.window.visible = true;
}

void HidePlayerInformation(app::Client& client) {
    client.information.window.visible = false;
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

void ResetSeatHands(app::Client& client) {
    rules::ResetSeatHands(client.tableState);
    client.protocol.dealInProgress = false;
    client.players.joinCounter = 0;
}

}  // namespace vantry::seats
