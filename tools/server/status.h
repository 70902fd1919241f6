#pragma once
// The status query: the shared tables with who sits where, as a small JSON
// document for the lobby (and anyone with curl). Kept apart from the game's
// frames: it is served on a port of its own.

#include <string>

#include "hall.h"

namespace vantry::server {

// {"tables":[{"name","state":"gathering"|"waiting"|"playing","open","deals",
//   "seats":[{"seat":0..3,"occupant":"person"|"bot"|"empty","name","away"}]}],
//  "loneTables":N}
std::string StatusJson(const Hall& hall);

}  // namespace vantry::server
