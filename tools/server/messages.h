#pragma once
// The practice server speaks the protocol through the wire codec
// (wire/messages.h); its names are brought in here. What is the server's own:
// the level names it gives players and the one-line description of a frame
// for its log.

#include <string>

#include "cards.h"
#include "wire/messages.h"

namespace vantry::server {

using wire::GameFrame;
using namespace wire;  // the messages, their builders and readers, the codes

// A player's level by their coins: 1 + coins / 10000, at most 40.
int LevelFor(std::uint64_t coins);
// The level names the settlement board and the join frames use, 1..40.
std::string LevelName(int level);

// A frame in readable form for the log, one line.
std::string Describe(const GameFrame& f);

}  // namespace vantry::server
