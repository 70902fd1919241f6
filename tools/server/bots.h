#pragma once
// The bots' choices: who a new bot is, what it declares and what it plays.
// Pure functions of the hand and the situation (and the generator for a new
// bot); the table decides when a bot acts and sends what it chose.

#include <cstdint>
#include <span>
#include <vector>

#include "cards.h"
#include "messages.h"

namespace vantry::server {

// A new bot: a name, a place, a title, coins in [coinsMin, coinsMax] and
// counters, all drawn from `rng`; `number` makes its account unique at the table.
// The name is none of `taken` (the names already at the table), so that the
// player can tell the bots apart.
PlayerInfo MakeBot(Random& rng, std::uint64_t coinsMin, std::uint64_t coinsMax, int number,
                   std::span<const std::string> taken = {});

// A bot's answer to a declaration offer: the code, and for a give-up its cards
// and kind.
struct BotDeclaration {
    std::uint16_t code = code::kSayNothing;
    std::vector<Card> cards;
    int giveUpKind = 0;
};
BotDeclaration ChooseBotDeclaration(std::span<const Card> hand, std::uint16_t options);

// Bots: the lowest group that may be played (lead: the lowest rank, all of
// its cards; follow: the lowest rank that beats, as many cards as needed).
// Empty when nothing beats. Big joker first in a joker pair.
std::vector<Card> ChooseBotPlay(std::span<const Card> hand, const TablePlay& onTable);

// The largest give-up a bot can make from its hand, empty when none.
std::vector<Card> ChooseBotGiveUp(std::span<const Card> hand);

// Cards of rank ace or higher: what the bots call a strong card.
int StrongCards(std::span<const Card> hand);

}  // namespace vantry::server
