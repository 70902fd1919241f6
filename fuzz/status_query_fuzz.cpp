// The status query line: arbitrary bytes from a client of the status port,
// against a hall whose people gave arbitrary account names. The answer must
// be whole: valid JSON (behind a correct HTTP header for a GET) once a line
// of at most 1 KB has come, no answer for a longer one, and a wait only
// while the line may still come.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "status.h"

namespace {

using namespace vantry::server;

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "status query: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte says how many of the next bytes name the people who sat
    // down (split at zero bytes, up to eight logins); the rest is what the
    // status client sends.
    std::size_t at = 0;
    const std::size_t names = size > 0 ? std::min<std::size_t>(data[0], size - 1) : 0;
    at = size > 0 ? 1 : 0;
    TableConfig config;
    Hall hall(config, {[](ConnectionId, const GameFrame&) {}, [](ConnectionId) {}, nullptr});
    const std::string_view people(reinterpret_cast<const char*>(data + at), names);
    ConnectionId id = 1;
    for (std::size_t from = 0; from < people.size() && id <= 8; ++id) {
        std::size_t to = people.find('\0', from);
        if (to == std::string_view::npos)
            to = people.size();
        const std::string account(people.substr(from, std::min<std::size_t>(to - from, 15)));
        const char* key = id % 3 == 0 ? "practice" : id % 3 == 1 ? "table:a" : "table:b-2";
        hall.Received(id, BuildLoginRequest({account, key}));
        from = to + 1;
    }
    at += names;

    const std::string_view received(reinterpret_cast<const char*>(data + at), size - at);
    const StatusReply reply = AnswerStatus(received, hall);
    const std::size_t end = received.find('\n');
    const bool lineCame = end != std::string_view::npos && end < kStatusLineMax;
    switch (reply.action) {
        case StatusReply::Action::Wait:
            if (end != std::string_view::npos || received.size() >= kStatusLineMax)
                Broken("waits for a line that came or can no longer come");
            return 0;
        case StatusReply::Action::Refuse:
            if (lineCame)
                Broken("refuses a line of the allowed length");
            return 0;
        case StatusReply::Action::Answer:
            break;
    }
    if (!lineCame)
        Broken("answers without a whole line");
    std::string_view body = reply.bytes;
    if (received.starts_with("GET ")) {
        const std::size_t header = body.find("\r\n\r\n");
        const std::size_t length = body.find("Content-Length: ");
        if (header == std::string_view::npos || length == std::string_view::npos)
            Broken("an HTTP answer without its header");
        body.remove_prefix(header + 4);
        if (std::to_string(body.size()) !=
            std::string(
                reply.bytes.substr(length + 16, reply.bytes.find('\r', length) - length - 16)))
            Broken("a Content-Length that is not the body's");
    }
    if (!nlohmann::json::accept(body))
        Broken("an answer that is not JSON");
    return 0;
}
