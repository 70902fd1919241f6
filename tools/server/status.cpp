/*
 * Builds the status query's JSON from the hall's shared tables, and decides what to do with the
 * bytes a status client has sent: wait, refuse or answer. AnswerStatus calls StatusJson only once
 * a whole line within kStatusLineMax has arrived. It wraps the JSON in an HTTP/1.0 response only
 * when that line starts with GET.
 */
#include "status.h"

#include <nlohmann/json.hpp>

namespace vantry::server {

namespace {

// A value outside the enum reports "empty", as Empty itself does.
const char* OccupantName(Occupant o) {
    switch (o) {
        case Occupant::Person:
            return "person";
        case Occupant::Bot:
            return "bot";
        case Occupant::Empty:
            break;
    }
    return "empty";
}

}  // namespace

std::string StatusJson(const Hall& hall) {
    nlohmann::json tables = nlohmann::json::array();
    for (const TableListing& t : hall.SharedTables()) {
        nlohmann::json seats = nlohmann::json::array();
        for (int s = 0; s < 4; ++s) {
            const SeatSummary& seat = t.seats[static_cast<std::size_t>(s)];
            nlohmann::json entry = {{"seat", s}, {"occupant", OccupantName(seat.occupant)}};
            // Empty seats carry only seat and occupant; only people get the away flag.
            if (seat.occupant != Occupant::Empty)
                entry["name"] = seat.nickname;
            if (seat.occupant == Occupant::Person)
                entry["away"] = seat.away;
            seats.push_back(std::move(entry));
        }
        // Gathering is checked first, so a gathering table is never reported as playing.
        tables.push_back({{"name", t.name},
                          {"state", t.gathering ? "gathering"
                                    : t.inDeal  ? "playing"
                                                : "waiting"},
                          {"open", t.open},
                          {"deals", t.deals},
                          {"seats", std::move(seats)}});
    }
    const nlohmann::json status = {{"tables", std::move(tables)},
                                   {"loneTables", hall.LoneTables()}};
    // A name is whatever bytes a client sent: anything that is not UTF-8 is
    // replaced rather than failing the whole answer.
    return status.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

StatusReply AnswerStatus(std::string_view received, const Hall& hall) {
    const std::size_t end = received.find('\n');
    // With no newline yet, a buffer already at the limit can no longer hold a line that fits, so
    // it is refused; a shorter one waits for more bytes.
    if (end == std::string_view::npos)
        return {received.size() >= kStatusLineMax ? StatusReply::Action::Refuse
                                                  : StatusReply::Action::Wait,
                {}};
    // end + 1 counts the newline: a newline at index 1023 gives exactly 1024 and is still
    // answered.
    if (end + 1 > kStatusLineMax)
        return {StatusReply::Action::Refuse, {}};
    const std::string body = StatusJson(hall) + "\n";
    // Any other complete line, whatever it says, gets the bare JSON.
    if (!received.starts_with("GET "))
        return {StatusReply::Action::Answer, body};
    return {StatusReply::Action::Answer,
            "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n"
            "Cache-Control: no-store\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\n\r\n" + body};
}

}  // namespace vantry::server
