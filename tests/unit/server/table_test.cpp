// The practice table in-process: a hall wired to a protocol player, time
// advanced by hand.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "hall_fixture.h"

namespace vantry::server {
namespace {

using namespace std::chrono_literals;

using PracticeTable = PracticeHall;

// Alice is kept passive so that she never answers. The frames counted below are then only those
// the login itself produced. Wealth, ad address and unattended limit are set before Open so the
// hall has them when it builds the table.
TEST_F(PracticeTable, ALoginSeatsThePlayerWithThreeBotsAndAnnouncesTheTable) {
    config.wealthMultiplier = 20;
    config.adAddress = "http://127.0.0.1/ad";
    config.unattendedLimit = 4;
    Open();
    ProtocolPlayer alice("alice", 1);
    alice.active = false;
    hall->Received(1, alice.Login());
    Deliver(1, alice);

    ASSERT_TRUE(alice.LoggedIn());
    const LoginResult result = ReadLoginResult(FramesOfType(1, MessageType::Login).at(0)).value();
    // The turn time is not set in this test, so 10 is what the config held when Open ran.
    EXPECT_EQ(result.turnSeconds, 10);
    EXPECT_EQ(result.unattendedLimit, 4);
    EXPECT_EQ(result.adAddress, "http://127.0.0.1/ad");

    const auto joins = FramesOfType(1, MessageType::PlayerJoin);
    // Four joins arrive: one for alice and one for each of the three bots. All four are sent to
    // alice's connection.
    ASSERT_EQ(joins.size(), 4u);
    std::set<int> seats;
    for (const GameFrame& f : joins) {
        const PlayerJoin j = ReadPlayerJoin(f).value();
        seats.insert(j.seat);
        // Every join names alice's seat as the receiver, including the joins that describe a bot.
        EXPECT_EQ(j.receiverSeat, alice.Seat());
        EXPECT_EQ(j.wealthMultiplier, 20u);
        EXPECT_FALSE(j.player.levelName.empty());
        if (j.seat != alice.Seat()) {
            EXPECT_TRUE(j.ready);
            // In UTF-8 each such character takes three bytes, so two characters need at least 6.
            EXPECT_GE(j.player.nickname.size(), 6u);  // two Chinese characters at least
            EXPECT_FALSE(j.player.title.empty());
        }
    }
    // Seats are single bits (later tests mask them with `&`), so the four places are 1, 2, 4 and
    // 8, not 0 to 3.
    EXPECT_EQ(seats, (std::set<int>{1, 2, 4, 8}));
    // The first join describes the player who logged in, before any bot.
    EXPECT_EQ(ReadPlayerJoin(joins[0])->player.account, "alice");
    const auto status = FramesOfType(1, MessageType::TableStatus);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(ReadTableStatus(status[0])->wealthMultiplier, 20u);

    // Three seconds give the bots time to ready. Alice is still passive and sends none, so exactly
    // three ready frames are seen.
    Run(1, alice, 3s);
    EXPECT_EQ(FramesOfType(1, MessageType::PlayerReady).size(), 3u);
}

TEST_F(PracticeTable, TheConfiguredBadKeyIsRefusedAndTheConnectionClosed) {
    config.badKey = "wrong";
    Open();
    ProtocolPlayer bob("bob", 1);
    // The key sent matches the configured bad key, which is what triggers the refusal.
    hall->Received(1, bob.Login("wrong"));
    Deliver(1, bob);
    EXPECT_TRUE(bob.Refused());
    // The very first frame on connection 1 is the refusing login result.
    EXPECT_EQ(ReadLoginResult(seen[1].at(0))->outcome, LoginOutcome::VerificationFailed);
    EXPECT_TRUE(closed.count(1));
    // A refused login leaves no table behind.
    EXPECT_EQ(hall->TableCount(), 0u);
}

TEST_F(PracticeTable, FramesBeforeTheLoginAreLoggedAndIgnored) {
    Open();
    ProtocolPlayer bob("bob", 1);
    // A keep-alive arrives with no login on the connection. It adds one complaint.
    hall->Received(1, BuildKeepAlive({1}));
    EXPECT_EQ(complaints.size(), 1u);
    // An empty inbox shows the hall wrote nothing back.
    EXPECT_TRUE(inbox[1].empty());
}

TEST_F(PracticeTable, ManyDealsPlayOutWithoutAComplaint) {
    Open();
    ProtocolPlayer alice("alice", 3);
    alice.chatty = true;
    hall->Received(1, alice.Login());
    // The last argument of PlayDeals is a total of finished deals to reach, not a number to add.
    // Later tests call it with a growing or offset count.
    PlayDeals(1, alice, 40);

    EXPECT_EQ(alice.DealsFinished(), 40);
    EXPECT_TRUE(alice.Errors().empty()) << alice.Errors().front();
    EXPECT_TRUE(complaints.empty()) << complaints.front();
    // Each deal settles with four records, one per seat, so 40 deals give 40 × 4 = 160 settlement
    // frames.
    EXPECT_EQ(FramesOfType(1, MessageType::Settlement).size(), 160u);
}

// The props plugin sends its own frames to the server through the client;
// the practice table takes them without a word.
TEST_F(PracticeTable, ThePluginsFramesAreTakenQuietly) {
    Open();
    ProtocolPlayer alice("alice", 1);
    hall->Received(1, alice.Login());
    Deliver(1, alice);
    ASSERT_TRUE(alice.LoggedIn());
    // Both plugin types arrive after a completed login. The test checks only that neither adds a
    // complaint.
    for (const MessageType type : {MessageType::PluginData44, MessageType::PluginData45})
        hall->Received(1, MakeFrame(type));
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

TEST_F(PracticeTable, OverSomeDealsEveryOptionRowAndEveryDeclarationComesUp) {
    std::set<std::uint16_t> offered, declared;
    int shown = 0;
    config.botLevel = 1;  // the first bots find a friend often enough for every row to come up
    // Each seed reopens the hall through Open. The union of what alice saw over six seeds, each of
    // 15 deals, must cover every row and declaration.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        config.seed = seed;
        Open();
        ProtocolPlayer alice("alice", seed);
        hall->Received(1, alice.Login());
        PlayDeals(1, alice, 15);
        offered.insert(alice.OffersSeen().begin(), alice.OffersSeen().end());
        declared.insert(alice.DeclarationsSeen().begin(), alice.DeclarationsSeen().end());
        shown += alice.HandsShown();
        EXPECT_TRUE(complaints.empty()) << complaints.front();
        // Cleared so the next seed's player starts with no frames from the previous table.
        inbox.clear();
        seen.clear();
    }
    // The set is compared whole. A row that never came up and a row outside these eight both fail.
    EXPECT_EQ(offered, (std::set<std::uint16_t>{2069, 13, 3, 33, 1025, 129, 513, 257}));
    // Twelve single-bit declaration codes, each of which must be seen at least once.
    EXPECT_EQ(declared,
              (std::set<std::uint16_t>{1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048}));
    // Over the 6 × 15 = 90 deals, at least one hand must have been shown.
    EXPECT_GT(shown, 0);
}

TEST_F(PracticeTable, TheSameSeedGivesTheSameTable) {
    std::vector<std::vector<GameFrame>> runs;
    for (int run = 0; run < 2; ++run) {
        Open();
        // Cleared after Open so that each run records only its own frames, and runs[1] does not
        // carry the first run's frames.
        seen.clear();
        ProtocolPlayer alice("alice", 9);
        hall->Received(1, alice.Login());
        PlayDeals(1, alice, 3);
        runs.push_back(seen[1]);
    }
    // Equality is frame by frame over connection 1, so the two runs must match in both order and
    // content.
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(PracticeTable, SettlementsAgreeWithTheDeal) {
    Open();
    ProtocolPlayer alice("alice", 4);
    hall->Received(1, alice.Login());
    for (int deal = 1; deal <= 12; ++deal) {
        // Because the argument is a running total, each pass finishes exactly one more deal and
        // checks that deal's settlement.
        PlayDeals(1, alice, deal);
        const std::vector<Settlement>& records = alice.LastSettlement();
        ASSERT_EQ(records.size(), 4u);
        std::set<int> seats, places;
        int winners = 0, emptyHands = 0;
        for (const Settlement& r : records) {
            seats.insert(r.seat);
            places.insert(r.place);
            winners += r.winner;
            // Counts the records with no cards remaining. At least three players finish their
            // hands in every deal.
            emptyHands += r.remaining.empty();
            EXPECT_EQ(r.baseStake, config.baseStake);
            EXPECT_GE(r.level, 1);
            if (r.winner) {
                // In every deal, each winner's coin result is 1.
                EXPECT_EQ(r.coinResult, 1);
            }
        }
        EXPECT_EQ(seats, (std::set<int>{1, 2, 4, 8}));
        EXPECT_GE(emptyHands, 3);
        // A deal is a solo if any record shows a declaration, a spread, a report or a spread
        // report.
        const bool solo = std::any_of(records.begin(), records.end(), [](const Settlement& r) {
            return r.declared || r.spread || r.reported || r.spreadReported;
        });
        // Places, or tribute codes each once; in a drawn deal the first out's
        // partner is the last out, so both players between them are 非贡 (2).
        const bool drawn = !solo && winners == 0;
        // Example of a drawn deal: the tribute codes are 1, 2, 2, 4. The set collapses the two 2s,
        // leaving {1, 2, 4}; any other deal shows all four places.
        EXPECT_EQ(places, (drawn ? std::set<int>{1, 2, 4} : std::set<int>{1, 2, 3, 4}))
            << "deal " << deal;
        if (solo) {
            // In a solo one side is a single player. Either that player wins alone, or the other
            // three win together.
            EXPECT_TRUE(winners == 1 || winners == 3) << "deal " << deal;
        } else {
            // Without a solo, the pairs play: two winners, or none if the deal is drawn.
            EXPECT_TRUE(winners == 2 || winners == 0) << "deal " << deal;
        }
    }
}

TEST_F(PracticeTable, ASilentPlayerIsPlayedForAfterTheTurnTimeAndItsGrace) {
    Open();
    ProtocolPlayer alice("alice", 2);
    hall->Received(1, alice.Login());
    Deliver(1, alice);  // alice answers the first table status with ready
    alice.active = false;
    // With alice passive for the whole deal, the clocks must play all her turns for the deal to
    // finish without a complaint.
    PlayDeals(1, alice, 1);
    EXPECT_EQ(alice.DealsFinished(), 1);
    EXPECT_TRUE(complaints.empty());
    // Without a ready the next deal still starts once the ready time is over.
    Run(1, alice, std::chrono::seconds(config.readySeconds) + 1s);
    EXPECT_TRUE(alice.InDeal());
}

// Driven as the server drives it, from one wake-up to the next, a hall of busy
// tables keeps each table's clock: a silent player among them is answered for
// exactly the turn time and its grace after each offer.
TEST_F(PracticeTable, AmongBusyTablesEachTableKeepsItsOwnClock) {
    Open();
    ProtocolPlayer silent("silent", 2);
    hall->Received(1, silent.Login());
    Deliver(1, silent);
    silent.active = false;
    std::vector<std::unique_ptr<ProtocolPlayer>> busy;
    // Connections 2 to 21 each log in a busy player. Each gets its own table, which makes the 21
    // tables asserted later.
    for (ConnectionId id = 2; id <= 21; ++id) {
        busy.push_back(std::make_unique<ProtocolPlayer>("busy" + std::to_string(id), id));
        hall->Received(id, busy.back()->Login());
    }

    // Hall time is kept here as the sum of the advances, since the test has no clock of its own.
    Millis now{0};
    std::vector<std::pair<Millis, GameFrame>> toSilent;  // with the hall time they came
    // Stops once the silent player has finished two deals, or after ten minutes of hall time.
    while (silent.DealsFinished() < 2 && now < 600s) {
        const std::optional<Millis> next = hall->TimeToNextEvent();
        ASSERT_TRUE(next.has_value()) << "the hall must always have a table to wake";
        // The hall is advanced exactly to its next event. No step can then pass a table's
        // deadline, so a late answer would show up as a measured gap longer than the limit.
        now += *next;
        hall->Advance(*next);
        // Each frame is stamped with the hall time at which it arrived, before Deliver consumes
        // the inbox.
        for (const GameFrame& f : inbox[1])
            toSilent.emplace_back(now, f);
        Deliver(1, silent);
        for (ConnectionId id = 2; id <= 21; ++id)
            Deliver(id, *busy[id - 2]);
    }
    ASSERT_EQ(silent.DealsFinished(), 2);
    EXPECT_EQ(hall->TableCount(), 21u);

    // This is the exact delay after which a table must answer for a player who stays silent.
    const Millis limit = std::chrono::seconds(config.turnSeconds + config.graceSeconds);
    int offers = 0;
    for (std::size_t i = 0; i < toSilent.size(); ++i) {
        if (!toSilent[i].second.Is(MessageType::Options))
            continue;
        // For each options offer to the silent seat, this finds the next declaration made from
        // that seat. The player never answers, so that declaration is the one the table makes for
        // it.
        const auto answer = std::find_if(toSilent.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                         toSilent.end(), [&](const auto& p) {
                                             const auto d = ReadDeclaration(p.second);
                                             return d && d->seat == silent.Seat();
                                         });
        ASSERT_NE(answer, toSilent.end());
        EXPECT_EQ(answer->first - toSilent[i].first, limit);
        ++offers;
    }
    EXPECT_GT(offers, 0);
    for (const auto& player : busy) {
        // The busy players keep playing on their own tables, and each must also reach two deals.
        EXPECT_GE(player->DealsFinished(), 2);
        EXPECT_TRUE(player->Errors().empty()) << player->Errors().front();
    }
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

TEST_F(PracticeTable, AnIllegalPlayIsRefusedAndTakenAsAPassOrTheLowestLead) {
    Open();
    ProtocolPlayer alice("alice", 5);
    hall->Received(1, alice.Login());
    Deliver(1, alice);
    alice.active = false;
    // Wait for alice's first play turn.
    for (int i = 0; i < 600; ++i) {
        Run(1, alice, 100ms);
        const auto plays = FramesOfType(1, MessageType::Play);
        if (!plays.empty() && ReadPlayBroadcast(plays.back())->next == alice.Seat())
            break;
    }
    const PlayBroadcast turn = ReadPlayBroadcast(FramesOfType(1, MessageType::Play).back()).value();
    ASSERT_EQ(turn.next, alice.Seat());
    // The number of play broadcasts before the bad play. The table's answer must add exactly one
    // more.
    const std::size_t before = FramesOfType(1, MessageType::Play).size();

    // Two cards of different ranks are never a play.
    const std::vector<Card>& hand = alice.Hand();
    ASSERT_GE(hand.size(), 2u);
    // The bad play uses the first and last cards of the hand. If those two share a rank, the
    // second id is replaced with 200 instead.
    LocalPlay bad{alice.Seat(), local_play::kPlay, 2, {hand.front().id, hand.back().id}};
    if (hand.front().rank == hand.back().rank)
        bad.ids = {hand.front().id, 200};  // or a card the player does not hold
    hall->Received(1, BuildLocalPlay(bad));
    Deliver(1, alice);

    // The refusal is logged exactly once, and the message contains "rejected".
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_NE(complaints[0].find("rejected"), std::string::npos);
    const auto plays = FramesOfType(1, MessageType::Play);
    ASSERT_EQ(plays.size(), before + 1);
    const PlayBroadcast answer = ReadPlayBroadcast(plays.back()).value();
    // The table answers in alice's place. The broadcast carries her seat, even though the illegal
    // frame was never played.
    EXPECT_EQ(answer.seat, alice.Seat());
    EXPECT_LE(answer.cards.size(), 1u);  // a pass, or the lowest card led

    alice.active = true;
    PlayDeals(1, alice, 1);
    const auto& records = alice.LastSettlement();
    const auto own = std::find_if(records.begin(), records.end(),
                                  [&](const Settlement& r) { return r.seat == alice.Seat(); });
    ASSERT_NE(own, records.end());
    // The settlement record of the deal in which the play was replaced has lostLead set.
    EXPECT_TRUE(own->lostLead);
}

TEST_F(PracticeTable, FramesOutOfTurnOrOfUnknownShapeAreLoggedAndChangeNothing) {
    Open();
    ProtocolPlayer alice("alice", 6);
    hall->Received(1, alice.Login());
    Deliver(1, alice);
    alice.active = false;
    Run(1, alice, 200ms);
    // Frames seen so far. None of the four bad frames below may add to this count.
    const std::size_t frames = seen[1].size();

    hall->Received(1, BuildLocalPlay({alice.Seat(), local_play::kPass, 0, {}}));  // nobody asked
    hall->Received(1, BuildDeclaration({alice.Seat(), 3, 0, {}}));  // two codes at once
    hall->Received(1, BuildOutOfCoins({0, 0, 9}));                  // a server's table status
    hall->Received(1, MakeFrame(static_cast<MessageType>(200)));    // a type nobody sends
    Deliver(1, alice);
    // Each of the four frames adds exactly one complaint.
    EXPECT_EQ(complaints.size(), 4u);
    EXPECT_EQ(seen[1].size(), frames);

    // Random frames of every type do no harm either.
    Random rng(11);
    // Sends 3000 random frames, 10 ms apart, which is thirty seconds of hall time filled with
    // noise.
    for (int i = 0; i < 3000; ++i) {
        GameFrame f;
        for (auto& b : f.bytes)
            b = static_cast<std::uint8_t>(rng.Next());
        const std::uint8_t types[] = {3, 7, 16, 19, 24, 45};
        // Byte 3 is overwritten with one of six types in turn (i % 6), so each type receives 500
        // frames.
        f[3] = types[i % 6];
        if (f[3] == 16)
            f[15] = 1 + f[15] % 4;  // not a leave, so the table stays
        hall->Received(1, f);
        hall->Advance(10ms);
    }
    alice.active = true;
    // Complaints and inbox are cleared so that the final deals are judged from a clean start.
    complaints.clear();
    inbox[1].clear();
    // The target is two more deals than already finished, so the table must keep playing after the
    // noise.
    PlayDeals(1, alice, alice.DealsFinished() + 2);
    EXPECT_GE(alice.DealsFinished(), 2);
}

TEST_F(PracticeTable, ChatIsRelayedFromThePlayersSeatWithItsVoiceBytes) {
    config.seed = 1;
    Open();
    ProtocolPlayer alice("alice", 1);
    alice.active = false;
    hall->Received(1, alice.Login());
    Deliver(1, alice);
    // Whatever the client claims as its seat.
    const GameFrame chat = BuildChat({0x0F, true, 0, 'a', 100, "alice说道： 泥儿他!"});
    // Six copies give the bots several chances to answer.
    for (int i = 0; i < 6; ++i)
        hall->Received(1, chat);
    Run(1, alice, 2s);
    const auto chats = FramesOfType(1, MessageType::Chat);
    ASSERT_GE(chats.size(), 6u);
    const Chat relayed = ReadChat(chats[0]).value();
    // The relayed chat takes the seat of the connection that sent it, not the seat written in the
    // frame.
    EXPECT_EQ(relayed.seat, alice.Seat());
    EXPECT_TRUE(relayed.voice);
    EXPECT_EQ(relayed.voiceLetter, 'a');
    EXPECT_EQ(relayed.voiceNumber, 100);
    EXPECT_EQ(relayed.text, "alice说道： 泥儿他!");
    // Replies from bots come on top of the six relays, so more than six chat frames must be seen.
    EXPECT_GT(chats.size(), 6u) << "a bot answers now and then";
    const Chat answer = ReadChat(chats.back()).value();
    EXPECT_NE(answer.seat, alice.Seat());
    // A bot reply comes from a seat other than alice's, and it uses the same "说道： " form as the
    // player's text.
    EXPECT_NE(answer.text.find("说道： "), std::string::npos);
}

TEST_F(PracticeTable, LeavingEndsTheTable) {
    Open();
    ProtocolPlayer alice("alice", 1);
    hall->Received(1, alice.Login());
    Deliver(1, alice);
    // No time is advanced: the leave alone closes the connection and removes the table.
    hall->Received(1, alice.Leave());
    EXPECT_TRUE(closed.count(1));
    EXPECT_EQ(hall->TableCount(), 0u);
}

TEST_F(PracticeTable, ABotOutOfCoinsLeavesAndANewBotTakesTheSeat) {
    config.botCoinsMin = config.botCoinsMax = 150;  // one lost stake and they are out
    Open();
    ProtocolPlayer alice("alice", 8);
    alice.bold = false;
    hall->Received(1, alice.Login());
    const auto outOfCoins = [](const GameFrame& f) { return ReadOutOfCoins(f).has_value(); };
    // Plays one more deal per pass. It stops at the first out-of-coins frame, or after ten deals.
    for (int deal = 1; deal <= 10 && std::none_of(seen[1].begin(), seen[1].end(), outOfCoins);
         ++deal)
        PlayDeals(1, alice, deal);
    const auto statuses = FramesOfType(1, MessageType::TableStatus);
    // The out-of-coins frame is found among the table status frames, so it travels with that
    // message type.
    const auto out = std::find_if(statuses.begin(), statuses.end(), outOfCoins);

    ASSERT_NE(out, statuses.end());
    // The seats field is a bitmask. Alice's bit being clear means only bots ran out.
    EXPECT_EQ(ReadOutOfCoins(*out)->seats & alice.Seat(), 0);
    EXPECT_FALSE(FramesOfType(1, MessageType::PlayerLeave).empty());
    // More than the four opening joins means a replacement bot took a seat.
    EXPECT_GT(FramesOfType(1, MessageType::PlayerJoin).size(), 4u);
    EXPECT_TRUE(alice.Errors().empty());
}

TEST_F(PracticeTable, APlayerOutOfCoinsIsToldSoAndTheTableCloses) {
    config.humanCoins = 100;
    Open();
    // Each seed uses its own connection id and a fresh player. The loop ends when a connection
    // closes, or after 19 tries.
    for (std::uint64_t seed = 1; seed < 20 && !closed.count(seed); ++seed) {
        ProtocolPlayer alice("alice", seed);
        hall->Received(seed, alice.Login());
        PlayDeals(seed, alice, 1);
        // With 100 coins, a single lost deal is enough to close the player's table.
        if (alice.Closed()) {
            EXPECT_TRUE(closed.count(seed));
            return;
        }
    }
    FAIL() << "the player never lost a deal";
}

TEST_F(PracticeTable, MaxDealsClosesTheTableWithAMessage) {
    config.maxDeals = 2;
    Open();
    ProtocolPlayer alice("alice", 1);
    hall->Received(1, alice.Login());
    // Asks for three deals, but the table must stop after the configured two.
    PlayDeals(1, alice, 3);
    EXPECT_EQ(alice.DealsFinished(), 2);
    EXPECT_TRUE(alice.Closed());
    EXPECT_EQ(FramesOfType(1, MessageType::TableClosed).size(), 1u);
    EXPECT_TRUE(closed.count(1));
}

TEST_F(PracticeTable, AClosedTableKeepsTheConnectionUntilThePlayerLeaves) {
    config.maxDeals = 1;
    Open();
    ProtocolPlayer alice("alice", 1);
    hall->Received(1, alice.Login());
    // Nobody answers: the clocks play the player's turns.
    for (int i = 0; i < 3000 && FramesOfType(1, MessageType::TableClosed).empty(); ++i) {
        hall->Advance(100ms);
        seen[1].insert(seen[1].end(), inbox[1].begin(), inbox[1].end());
        inbox[1].clear();
    }
    ASSERT_EQ(FramesOfType(1, MessageType::TableClosed).size(), 1u);
    // A further minute must not close the connection while the notice is shown.
    hall->Advance(60s);
    EXPECT_FALSE(closed.count(1)) << "the player is still reading the notice";

    hall->Received(1, alice.Leave());
    EXPECT_TRUE(closed.count(1));
    EXPECT_EQ(hall->TableCount(), 0u);
}

TEST_F(PracticeTable, ADroppedPlayerReconnectsWithTheDealKeyAndTheDealGoesOn) {
    Open();
    ProtocolPlayer alice("alice", 3);
    hall->Received(1, alice.Login());
    // Plays until four play broadcasts have been seen, at most ten seconds, so alice is in the
    // middle of a deal.
    for (int i = 0; i < 100 && FramesOfType(1, MessageType::Play).size() < 4; ++i)
        Run(1, alice, 100ms);
    ASSERT_TRUE(alice.InDeal());

    // The hall learns that connection 1 is gone, while the deal is still running.
    hall->Closed(1);
    hall->Advance(30s);  // the table waits for its player
    // The table stays in the hall during its wait for the player.
    EXPECT_EQ(hall->TableCount(), 1u);

    // A wrong deal key is refused.
    ReconnectRequest wrong = ReadReconnectRequest(alice.Reconnect()).value();
    // Changing the deal key by one is enough for the refusal.
    ++wrong.dealKey;
    hall->Received(2, BuildReconnectRequest(wrong));
    ASSERT_FALSE(inbox[2].empty());
    EXPECT_FALSE(ReadReconnectResult(inbox[2][0])->accepted);
    // A refused reconnection also closes the connection it came on.
    EXPECT_TRUE(closed.count(2));

    // The right deal key, arriving on a new connection id, reattaches alice to her table.
    hall->Received(3, alice.Reconnect());
    ASSERT_FALSE(inbox[3].empty());
    EXPECT_TRUE(inbox[3][0].Is(MessageType::ReconnectResult));
    EXPECT_TRUE(ReadReconnectResult(inbox[3][0])->accepted);
    // Continues on connection 3 until two deals have finished in all.
    PlayDeals(3, alice, 2);
    EXPECT_EQ(alice.DealsFinished(), 2);
    EXPECT_TRUE(alice.Errors().empty()) << alice.Errors().front();
}

TEST_F(PracticeTable, ATableWhosePlayerNeverComesBackIsClosed) {
    config.reconnectSeconds = 10;
    Open();
    ProtocolPlayer alice("alice", 3);
    hall->Received(1, alice.Login());
    Run(1, alice, 5s);
    hall->Closed(1);
    // Eleven seconds passes the ten-second reconnect limit, so the waiting table is removed.
    hall->Advance(11s);
    EXPECT_EQ(hall->TableCount(), 0u);
}

}  // namespace
}  // namespace vantry::server
