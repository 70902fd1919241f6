/*
 * Chooses who a bot is and what it does, using only its arguments. MakeBot draws every attribute
 * from the given Random and picks a name not in `taken`. ChooseBotDeclaration maps the exact
 * options mask and the count of strong cards to one code, plus cards for a give-up. ChooseBotPlay
 * picks the lowest group of cards that may be played. ChooseBotGiveUp searches every subset of the
 * hand for the largest give-up. No state is kept between calls.
 */
#include "bots.h"

#include <algorithm>
#include <array>
#include <string>

namespace vantry::server {

namespace {

struct BotName {
    const char* nickname;
    std::uint8_t sex;
};
// Each name carries a sex flag: 1 for the first seven and 0 for the last seven. The flag picks the
// avatar prefix in MakeBot.
constexpr std::array<BotName, 14> kBotNames = {{
    {"铁柱", 1},
    {"大刘", 1},
    {"老王", 1},
    {"阿强", 1},
    {"二虎", 1},
    {"石头", 1},
    {"黑旋风", 1},
    {"翠花", 0},
    {"小芳", 0},
    {"春妮", 0},
    {"燕子", 0},
    {"丫蛋", 0},
    {"玲玲", 0},
    {"秀兰", 0},
}};
constexpr std::array<const char*, 5> kTitles = {"牌坛新秀", "江湖好手", "扑克达人", "一代宗师",
                                                "常胜将军"};
constexpr std::array<const char*, 5> kPlaces = {"天津", "北京", "河北", "山东", "上海"};

}  // namespace

PlayerInfo MakeBot(Random& rng, std::uint64_t coinsMin, std::uint64_t coinsMax, int number,
                   std::span<const std::string> taken) {
    PlayerInfo p;
    // The draw stands unless its name is taken; then the next free name on the
    // list (there are more names than seats).
    std::size_t drawn = rng.Below(kBotNames.size());
    // Probes forward from the drawn index, wrapping at the end. With 14 names, drawing 12 while
    // names 12 and 13 are taken gives name 0. If every name is taken, the first draw stands.
    for (std::size_t step = 0; step < kBotNames.size(); ++step) {
        const std::size_t k = (drawn + step) % kBotNames.size();
        if (std::find(taken.begin(), taken.end(), kBotNames[k].nickname) == taken.end()) {
            drawn = k;
            break;
        }
    }
    const BotName& name = kBotNames[drawn];
    p.nickname = name.nickname;
    p.sex = name.sex;
    // The avatar is "m" or "w" by sex, followed by a number from 1 to 10, for example "m7".
    p.avatar = std::string(name.sex ? "m" : "w") + std::to_string(1 + rng.Below(10));
    p.location = kPlaces[rng.Below(kPlaces.size())];
    p.title = kTitles[rng.Below(kTitles.size())];
    p.score = 100 + rng.Below(5000);
    p.credit = 100;
    // The coin range is counted inclusively: coinsMin 100 and coinsMax 199 give a span of 100 and
    // coins in [100, 199]. Taking the max with 1 keeps the bound passed to Below at least 1.
    const auto span = static_cast<std::uint32_t>(coinsMax - coinsMin + 1);
    p.coins = coinsMin + rng.Below(std::max<std::uint32_t>(span, 1));
    p.levelName = LevelName(LevelFor(p.coins));
    p.logins = 1 + rng.Below(500);
    p.disconnects = rng.Below(10);
    p.wins = rng.Below(300);
    p.losses = rng.Below(300);
    p.account = "bot" + std::to_string(number);
    p.voiceSet = "27";
    // The voice variant is one of "10", "20", "30" or "40".
    p.voiceVariant = std::to_string(10 * (1 + rng.Below(4)));
    return p;
}

BotDeclaration ChooseBotDeclaration(std::span<const Card> hand, std::uint16_t options) {
    const int strong = StrongCards(hand);
    BotDeclaration choice;
    // The switch compares the whole options mask, so only the exact combinations listed get an
    // answer. Any other mask leaves kSayNothing.
    switch (options) {
        case options::kDeclareReport:
            // When declare and report are offered: five or more strong cards give a spread report,
            // four a report, three a declaration, and fewer say nothing.
            choice.code = strong >= 5   ? code::kSpreadReport
                          : strong >= 4 ? code::kReport
                          : strong >= 3 ? code::kDeclare
                                        : code::kSayNothing;
            break;
        case options::kDeclareSpread:
            choice.code = strong >= 4   ? code::kSpread
                          : strong >= 3 ? code::kDeclare
                                        : code::kSayNothing;
            break;
        case code::kGiveUp | code::kSayNothing:
            // The largest give-up found is offered. If none exists, the answer stays kSayNothing.
            choice.cards = ChooseBotGiveUp(hand);
            if (!choice.cards.empty()) {
                choice.code = code::kGiveUp;
                choice.giveUpKind = ClassifyGiveUp(hand, choice.cards);
            }
            break;
        case options::kHold:
        case options::kFollow:
            if (strong >= 2)
                choice.code = static_cast<std::uint16_t>(options & ~code::kSayNothing);
            break;
        case options::kCounterHold:
            if (strong >= 4)
                choice.code = code::kCounterHold;
            break;
        case options::kTakeSubsidy:
            choice.code = code::kTakeSubsidy;
            break;
        case options::kFindFriend:
            if (strong >= 2)
                choice.code = code::kFindFriend;
            break;
        case options::kFollowShow:
            if (strong >= 1)
                choice.code = code::kFollowShow;
            break;
        default:
            break;
    }
    return choice;
}

std::vector<Card> ChooseBotPlay(std::span<const Card> hand, const TablePlay& onTable) {
    std::vector<Card> sorted(hand.begin(), hand.end());
    SortHand(sorted);
    // From here the hand runs lowest first. On a lead, the group is every card of the lowest rank,
    // reversed back to hand order.
    std::reverse(sorted.begin(), sorted.end());  // lowest first
    if (onTable.size == 0) {
        if (sorted.empty())
            return {};
        std::vector<Card> group;
        for (const Card& c : sorted)
            if (c.rank == sorted[0].rank)
                group.push_back(c);
        std::reverse(group.begin(), group.end());
        return group;
    }
    const auto need = static_cast<std::size_t>(onTable.size);
    // Ranks are tried upward from just above the table's rank. Cards are taken from the high end
    // of `sorted`, up to the count the table needs. The first rank with enough cards wins.
    for (std::uint8_t rank = onTable.rank + 1; rank <= kBigJoker; ++rank) {
        std::vector<Card> group;
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
            if (it->rank == rank && group.size() < need)
                group.push_back(*it);
        if (group.size() == need)
            return group;
    }
    // A small and a big joker also make a pair (it counts as the big joker's rank).
    if (need == 2 && onTable.rank < kBigJoker && CountRank(sorted, kBigJoker) >= 1 &&
        CountRank(sorted, kSmallJoker) >= 1) {
        const auto big =
            std::find_if(sorted.begin(), sorted.end(), [](auto& c) { return c.rank == kBigJoker; });
        const auto small = std::find_if(sorted.begin(), sorted.end(),
                                        [](auto& c) { return c.rank == kSmallJoker; });
        return {*big, *small};
    }
    return {};
}

std::vector<Card> ChooseBotGiveUp(std::span<const Card> hand) {
    std::vector<Card> best;
    const std::size_t n = hand.size();
    // Tries every non-empty subset of the hand; a six-card hand gives 63 masks. Because the size
    // comparison is strict, among accepted subsets of the largest size the first one found is
    // kept.
    for (std::uint32_t mask = 1; mask < (1u << n); ++mask) {
        std::vector<Card> selection;
        for (std::size_t i = 0; i < n; ++i)
            if (mask & (1u << i))
                selection.push_back(hand[i]);
        if (selection.size() > best.size() && ClassifyGiveUp(hand, selection) > 0)
            best = selection;
    }
    return best;
}

int StrongCards(std::span<const Card> hand) {
    return static_cast<int>(
        std::count_if(hand.begin(), hand.end(), [](const Card& c) { return c.rank >= 14; }));
}

}  // namespace vantry::server
