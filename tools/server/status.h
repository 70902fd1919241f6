#pragma once
// The status query: the shared tables with who sits where, as a small JSON
// document for the lobby (and anyone with curl). Kept apart from the game's
// frames: it is served on a port of its own.

#include <string>
#include <string_view>

#include "hall.h"

namespace vantry::server {

// {"tables":[{"name","state":"gathering"|"waiting"|"playing","open","deals",
//   "seats":[{"seat":0..3,"occupant":"person"|"bot"|"empty","name","away"}]}],
//  "loneTables":N}
std::string StatusJson(const Hall& hall);

// A question is one line of at most this many bytes, newline included.
inline constexpr std::size_t kStatusLineMax = 1024;

// What to do with the bytes a status client has sent so far: wait for the
// rest of the line, answer it (the JSON, as an HTTP/1.0 response when the
// line is a GET) and close, or close without an answer (the line is too long).
struct StatusReply {
    enum class Action { Wait, Answer, Refuse } action = Action::Wait;
    std::string bytes;  // the answer
};
StatusReply AnswerStatus(std::string_view received, const Hall& hall);

}  // namespace vantry::server
