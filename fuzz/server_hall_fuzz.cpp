// What the practice server's connections may send, opened to a home network:
// up to four connections to one shared table (and lone tables) send logins,
// readies, leaves, chat, plays, declarations, reconnects and raw frames in
// any order, drop and come back, while time passes. After every step the
// hall's own rules must hold:
//
//   - no connection owns two seats, and no seat is owned by a closed one;
//   - nothing is sent to a connection after it was closed;
//   - during a deal no card id is in two hands;
//   - a table with someone connected always has its next event due, within
//     the longest wait the configuration allows;
// and at the end, with time passing, the tables with people deal on, and once
// everyone has gone and the reconnection wait has passed, no table is left.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "hall.h"

namespace {

using namespace vantry::server;
using namespace std::chrono_literals;

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "server hall: %s\n", what);
    std::abort();
}

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string Text(std::size_t most) {
        std::string s;
        for (std::size_t n = Byte() % (most + 1); n > 0 && More(); --n)
            s.push_back(static_cast<char>(Byte()));
        return s;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

TableConfig Config() {
    TableConfig c;
    c.seed = 3;
    c.turnSeconds = 2;
    c.graceSeconds = 1;
    c.botDelayMs = 100;
    c.readySeconds = 2;
    c.gatherSeconds = 3;
    c.reconnectSeconds = 5;
    return c;
}

// The longest any table may go without an event while someone is connected.
Millis LongestWait(const TableConfig& c) {
    const int seconds = std::max(
        {c.turnSeconds + c.graceSeconds, c.readySeconds, c.gatherSeconds, c.reconnectSeconds});
    return std::chrono::seconds(seconds) + 1s;
}

struct Fixture {
    TableConfig config = Config();
    std::set<ConnectionId> open;
    Hall hall{config,
              {[this](ConnectionId id, const GameFrame&) {
                   if (!open.count(id))
                       Broken("a frame to a closed connection");
               },
               [this](ConnectionId id) { open.erase(id); }, nullptr}};

    void Check() {
        std::set<ConnectionId> owners;
        hall.ForEachTable([&](const Table& table, const std::array<ConnectionId, 4>& seats) {
            bool someoneHere = false;
            for (const ConnectionId c : seats) {
                if (c == 0)
                    continue;
                if (!owners.insert(c).second)
                    Broken("a connection owns two seats");
                if (!open.count(c))
                    Broken("a seat is owned by a closed connection");
                someoneHere = true;
            }
            if (table.InDeal()) {
                std::set<int> ids;
                for (int s = 0; s < 4; ++s)
                    for (const Card& card : table.Hand(s))
                        if (!ids.insert(card.id).second)
                            Broken("a card in two hands");
            }
            if (someoneHere && !table.Ended()) {
                const std::optional<Millis> next = table.TimeToNextEvent();
                if (!next || *next > LongestWait(config))
                    Broken("a table with someone at it has nothing due");
            }
        });
    }
};

const char* const kAccounts[] = {"ann", "bob", "cy", "dee"};
const char* const kKeys[] = {"table:t", "table:t", "practice", "table:u"};

GameFrame FrameFrom(Input& in, const Hall& hall, std::uint8_t kind) {
    const std::uint8_t seat = static_cast<std::uint8_t>(1u << (in.Byte() & 3));
    switch (kind) {
        case 0:
            return BuildLoginRequest({kAccounts[in.Byte() & 3], kKeys[in.Byte() & 3]});
        case 1:
            return BuildTableRequest({seat, (in.Byte() & 1) != 0});
        case 2:
            return BuildChat({seat, false, in.Byte(), 0, 0, in.Text(40)});
        case 3: {
            LocalPlay play;
            play.seat = seat;
            play.subCode = in.Byte() & 3;
            play.size = in.Byte() & 7;
            for (int n = in.Byte() % 8; n > 0; --n)
                play.ids.push_back(in.Byte() % 112);
            return BuildLocalPlay(play);
        }
        case 4: {
            Declaration d;
            d.seat = seat;
            d.code = static_cast<std::uint16_t>(1u << (in.Byte() % 12));
            d.giveUpKind = in.Byte() & 7;
            for (int n = in.Byte() % 5; n > 0; --n)
                d.cards.push_back(
                    {in.Byte(), in.Byte(), static_cast<std::uint8_t>(in.Byte() % 112), 0});
            return BuildDeclaration(d);
        }
        case 5: {
            // Mostly the key of a running deal, so that reconnections succeed.
            std::uint32_t key = 0;
            const std::uint8_t pick = in.Byte();
            int i = 0;
            hall.ForEachTable([&](const Table& t, const std::array<ConnectionId, 4>&) {
                if (i++ == pick % 4)
                    key = t.DealKey();
            });
            return BuildReconnectRequest({kAccounts[in.Byte() & 3], "practice", 0, key});
        }
        default: {
            GameFrame f;
            for (std::size_t b = 0; b < f.bytes.size() && in.More(); ++b)
                f.bytes[b] = in.Byte();
            return f;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    Fixture fx;
    std::array<ConnectionId, 4> conn = {1, 2, 3, 4};
    ConnectionId next = 5;
    for (const ConnectionId c : conn)
        fx.open.insert(c);

    for (int steps = 0; in.More() && steps < 400; ++steps) {
        const std::uint8_t op = in.Byte();
        ConnectionId& c = conn[op & 3];
        const std::uint8_t kind = (op >> 2) % 9;
        if (kind == 7) {  // the peer hangs up; a new connection takes its place
            fx.open.erase(c);
            fx.hall.Closed(c);
            c = next++;
            fx.open.insert(c);
        } else if (kind == 8) {
            fx.hall.Advance(Millis(50 * in.Byte()));
        } else if (fx.open.count(c)) {
            fx.hall.Received(c, FrameFrom(in, fx.hall, kind));
        } else {  // closed by the server: come back on a new connection
            c = next++;
            fx.open.insert(c);
        }
        fx.Check();
    }

    // Left alone, the tables with people at them deal on.
    std::vector<std::pair<const Table*, int>> dealing;
    fx.hall.ForEachTable([&](const Table& t, const std::array<ConnectionId, 4>& seats) {
        if (std::any_of(seats.begin(), seats.end(), [](ConnectionId c) { return c != 0; }))
            dealing.emplace_back(&t, t.DealsPlayed());
    });
    for (int s = 0; s < 150; ++s) {
        fx.hall.Advance(2s);
        fx.Check();
    }
    for (const auto& entry : dealing) {
        const Table* table = entry.first;
        bool present = false;
        fx.hall.ForEachTable([&](const Table& t, const std::array<ConnectionId, 4>&) {
            present = present || &t == table;
        });
        if (present && table->DealsPlayed() <= entry.second)
            Broken("a table with someone at it dealt nothing for five minutes");
    }
    // Everyone goes; after the reconnection wait no table is left.
    for (const ConnectionId c : std::set<ConnectionId>(fx.open)) {
        fx.open.erase(c);
        fx.hall.Closed(c);
    }
    for (int s = 0; s <= fx.config.reconnectSeconds + 1; ++s)
        fx.hall.Advance(1s);
    if (fx.hall.TableCount() != 0)
        Broken("tables left after everyone went");
    return 0;
}
