#pragma once
// A whole sitting in one process: the practice server's hall wired to a
// client core through the port fakes. What the client writes to its socket
// goes to the hall, what the hall sends arrives at the client, and one clock,
// advanced by hand, drives both. A deal of simulated minutes runs in
// milliseconds.

#include <functional>
#include <string>
#include <vector>

#include "fakes.h"
#include "hall.h"

namespace vantry::test {

// A table that plays fast: quick bots, short turns, no automatic hiding of
// the window after missed turns, deals without end.
server::TableConfig QuickTable();

class Sitting {
  public:
    explicit Sitting(const server::TableConfig& config = QuickTable());
    ~Sitting();
    Sitting(const Sitting&) = delete;
    Sitting& operator=(const Sitting&) = delete;

    // Starts the client, connects it and lets the hall seat it: login result,
    // the four joins and the table status have been handled on return.
    void SitDown();

    // Moves time on in main-loop steps of 50 ms; frames in both directions are
    // passed on after each step and the observers run.
    void Advance(int ms);
    // Advances until `done` holds (checked after every step); false when
    // `limitMs` of simulated time ran out first.
    bool RunUntil(const std::function<bool()>& done, int limitMs);

    // Plays until the settlement board of the next deal is built (the local
    // player's turns are played as a person does: hint, then play or pass).
    // False when no deal ended within the limit.
    bool PlayToSettlement(int limitMs = 600000);
    // Clicks the start/continue button, as the player does.
    void ClickContinue();

    // The ready frames (type 16, sub-code 1) the client has sent so far.
    int ReadyFramesSent() const;
    // Frames in each direction so far, in order.
    const std::vector<net::GameFrame>& FromServer() const { return fromServer_; }
    const std::vector<net::GameFrame>& FromClient() const { return fromClient_; }

    // What the server's tables complained of in the client's frames
    // ("malformed: ...", "unexpected: ...", "rejected: ..."), in order. A
    // sitting of a sound client leaves it empty.
    const std::vector<std::string>& Complaints() const { return complaints_; }

    // The info file the client writes the boards into.
    std::string InfoFile() const;

    // Runs on every frame the hall sends, before the client sees it (a test
    // may change what the server says).
    std::function<void(net::GameFrame&)> editFromServer;
    // Run after every step; later checks hook in here.
    std::vector<std::function<void()>> observers;
    // When set, the local player's turns are played by clicks; otherwise the
    // client's own clocks answer them.
    bool playTurns = true;
    // The argument the lobby starts the client with, and the screen it starts on.
    std::string launchArgument = DirectArgument();
    app::ScreenSize screen{1024, 768};

    Harness h;
    server::Hall hall;

  private:
    static constexpr server::ConnectionId kConnection = 1;

    void Pump();
    void PlayTurnIfDue();

    std::string folder_;
    std::size_t forwarded_ = 0;  // bytes of the socket's output given to the hall
    std::vector<net::GameFrame> pending_;
    std::vector<net::GameFrame> fromServer_;
    std::vector<net::GameFrame> fromClient_;
    std::vector<std::string> complaints_;
    bool closedByServer_ = false;
    bool triedThisTurn_ = false;
};

}  // namespace vantry::test
