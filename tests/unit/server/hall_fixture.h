#pragma once
// The practice hall in-process: wired to protocol players, time advanced by
// hand. Each connection's frames wait in its inbox until delivered.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "hall.h"
#include "protocol_player.h"

namespace vantry::server {

using testing::ProtocolPlayer;
using namespace std::chrono_literals;

class PracticeHall : public ::testing::Test {
  protected:
    PracticeHall() {
        config.seed = 7;
        config.turnSeconds = 10;
        config.botDelayMs = 500;
        config.humanCoins = 1'000'000'000;  // the test player takes every risk offered
    }

    void Open() {
        hall = std::make_unique<Hall>(
            config, HallCallbacks{
                        [this](ConnectionId id, const GameFrame& f) { inbox[id].push_back(f); },
                        [this](ConnectionId id) { closed.insert(id); },
                        [this](ConnectionId, Complaint c, const std::string& what) {
                            complaints.push_back(std::string(ComplaintName(c)) + ": " + what);
                        },
                    });
    }

    // Hands the server's frames to the player and the player's answers back,
    // until both are quiet.
    void Deliver(ConnectionId id, ProtocolPlayer& player) {
        while (!inbox[id].empty()) {
            const GameFrame f = inbox[id].front();
            inbox[id].erase(inbox[id].begin());
            seen[id].push_back(f);
            for (const GameFrame& answer : player.Receive(f))
                if (!closed.count(id))
                    hall->Received(id, answer);
        }
    }

    void Run(ConnectionId id, ProtocolPlayer& player, Millis total, Millis step = 100ms) {
        Deliver(id, player);
        for (Millis t{0}; t < total; t += step) {
            hall->Advance(step);
            Deliver(id, player);
        }
    }

    // Several people at once: after every step each gets its frames and answers.
    using People = std::vector<std::pair<ConnectionId, ProtocolPlayer*>>;
    // Runs until `done` holds (checked after every step); false when `limit` ran out.
    bool RunUntil(const People& people, const std::function<bool()>& done, Millis limit,
                  Millis step = 100ms) {
        for (Millis t{0};; t += step) {
            for (const auto& [id, player] : people)
                if (!closed.count(id))
                    Deliver(id, *player);
            if (done())
                return true;
            if (t >= limit)
                return false;
            hall->Advance(step);
        }
    }

    // Plays until the player has finished `deals` deals (at most 300 s of table time each).
    void PlayDeals(ConnectionId id, ProtocolPlayer& player, int deals) {
        for (int i = 0; i < 3000 * deals && player.DealsFinished() < deals && !player.Closed(); ++i)
            Run(id, player, 100ms);
    }

    std::vector<GameFrame> FramesOfType(ConnectionId id, MessageType type) const {
        std::vector<GameFrame> out;
        const auto it = seen.find(id);
        if (it == seen.end())
            return out;
        for (const GameFrame& f : it->second)
            if (f.Is(type))
                out.push_back(f);
        return out;
    }

    TableConfig config;
    std::unique_ptr<Hall> hall;
    std::map<ConnectionId, std::vector<GameFrame>> inbox;
    std::map<ConnectionId, std::vector<GameFrame>> seen;
    std::set<ConnectionId> closed;
    std::vector<std::string> complaints;
};

}  // namespace vantry::server
