// Tables that several people share: protocol players stand in for the people,
// in-process with time advanced by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include <nlohmann/json.hpp>

#include "hall_fixture.h"
#include "status.h"

namespace vantry::server {
namespace {

using namespace std::chrono_literals;

class SharedTable : public PracticeHall {
  protected:
    SharedTable() { config.gatherSeconds = 30; }

    // People 1..n log in to the table "friends" before anyone answers.
    void SitDown(int n, const std::string& key = "table:friends") {
        Open();
        for (int i = 1; i <= n; ++i) {
            players.push_back(std::make_unique<ProtocolPlayer>("p" + std::to_string(i), 10 + i));
            people.emplace_back(i, players.back().get());
            hall->Received(static_cast<ConnectionId>(i), players.back()->Login(key));
        }
    }

    ProtocolPlayer& P(int i) { return *players.at(static_cast<std::size_t>(i - 1)); }

    bool AllFinished(int deals) {
        return std::all_of(players.begin(), players.end(),
                           [&](const auto& p) { return p->DealsFinished() >= deals; });
    }

    // Until the deal is in play and it is nobody's turn in particular yet.
    bool PlayStarted(ConnectionId id) { return !FramesOfType(id, MessageType::Play).empty(); }

    // Time passes; everyone still connected answers.
    void Pass(Millis total) {
        RunUntil(
            people, [] { return false; }, total);
    }

    // Plays until the first trick has begun; then p2's connection drops.
    void DropP2InPlay() {
        ASSERT_TRUE(RunUntil(
            people, [&] { return PlayStarted(1); }, 300s));
        hall->Closed(2);
        people.pop_back();
    }

    void ExpectNoErrors() {
        for (const auto& p : players)
            EXPECT_TRUE(p->Errors().empty()) << p->Errors().front();
        EXPECT_TRUE(complaints.empty()) << complaints.front();
    }

    std::vector<std::unique_ptr<ProtocolPlayer>> players;
    People people;
};

std::uint8_t SeatBitOf(int seat) {
    return static_cast<std::uint8_t>(1u << seat);
}

TEST(TableKeys, OnlyTableAndAShortPlainNameNameASharedTable) {
    EXPECT_EQ(TableNameFromKey("table:friends"), "friends");
    EXPECT_EQ(TableNameFromKey("table:A-1_b"), "A-1_b");
    EXPECT_EQ(TableNameFromKey("table:" + std::string(24, 'x')), std::string(24, 'x'));
    for (const std::string& key :
         std::vector<std::string>{"practice", "", "table:", "table:two words", "Table:x",
                                  "table:" + std::string(25, 'x'), "table:桌子", "table:a:b"})
        EXPECT_EQ(TableNameFromKey(key), std::nullopt) << key;
}

class PeopleAtOneTable : public SharedTable, public ::testing::WithParamInterface<int> {};

TEST_P(PeopleAtOneTable, PlayThreeDealsEachSeeingOnlyItsOwnSeat) {
    const int n = GetParam();
    SitDown(n);
    ASSERT_TRUE(RunUntil(
        people, [&] { return AllFinished(3); }, 1800s));

    EXPECT_EQ(hall->TableCount(), 1u);
    std::set<std::uint8_t> seats;
    for (int i = 1; i <= n; ++i) {
        seats.insert(P(i).Seat());
        // Each sees the others at their seats, by account.
        for (int j = 1; j <= n; ++j)
            EXPECT_EQ(P(i).Accounts().at(P(j).Seat()), P(j).Account());
        // Its own hand only, and offers only for its own seat (the player
        // notes an error otherwise); the same plays and settlements as the rest.
        EXPECT_EQ(FramesOfType(i, MessageType::Play), FramesOfType(1, MessageType::Play));
        EXPECT_EQ(P(i).LastSettlement(), P(1).LastSettlement());
        for (const GameFrame& f : FramesOfType(i, MessageType::DealStart)) {
            const DealStart d = ReadDealStart(f).value();
            EXPECT_TRUE(d.shownHand || d.seat == P(i).Seat());
        }
    }
    EXPECT_EQ(seats.size(), static_cast<std::size_t>(n));
    ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(TwoAndFour, PeopleAtOneTable, ::testing::Values(2, 4));

TEST_F(SharedTable, TheFirstPersonWaitsForOthersThenBotsTakeTheEmptySeats) {
    SitDown(1);
    P(1).active = false;  // never ready: only the wait ends the gathering
    Pass(29s);
    EXPECT_EQ(FramesOfType(1, MessageType::PlayerJoin).size(), 1u) << "nobody else yet";

    // A second person arrives during the wait and sees the first.
    players.push_back(std::make_unique<ProtocolPlayer>("p2", 12));
    people.emplace_back(2, players.back().get());
    P(2).active = false;
    hall->Received(2, P(2).Login("table:friends"));
    Pass(500ms);
    EXPECT_EQ(P(1).Accounts().size(), 2u);
    EXPECT_EQ(P(2).Accounts().size(), 2u);

    Pass(1s);  // the wait is over
    EXPECT_EQ(P(1).Accounts().size(), 4u);
    EXPECT_EQ(FramesOfType(2, MessageType::PlayerJoin).size(), 4u);
    // Nobody is ready, so the deal starts when the ready time is over.
    EXPECT_TRUE(RunUntil(
        people, [&] { return P(1).InDeal() && P(2).InDeal(); },
        std::chrono::seconds(config.readySeconds) + 1s));
    ExpectNoErrors();
}

TEST_F(SharedTable, AFullTableStopsWaitingAndDealsAfterTheReadyTime) {
    config.gatherSeconds = 600;
    Open();
    for (int i = 1; i <= 4; ++i) {
        players.push_back(std::make_unique<ProtocolPlayer>("p" + std::to_string(i), i));
        players.back()->active = false;  // nobody says ready
        people.emplace_back(i, players.back().get());
        hall->Received(static_cast<ConnectionId>(i), players.back()->Login("table:full"));
    }
    EXPECT_TRUE(RunUntil(
        people, [&] { return P(1).InDeal(); }, std::chrono::seconds(config.readySeconds) + 1s));
    EXPECT_TRUE(FramesOfType(1, MessageType::PlayerJoin).size() == 4u) << "no bot came";
}

TEST_F(SharedTable, EveryoneReadyStartsAtOnceAndLaterComersAreRefusedUntilTheDealEnds) {
    SitDown(2);
    ASSERT_TRUE(RunUntil(
        people, [&] { return P(1).InDeal(); }, 5s));

    // In a deal, or full: refused as a start failure.
    ProtocolPlayer late("late", 3);
    hall->Received(3, late.Login("table:friends"));
    ASSERT_FALSE(inbox[3].empty());
    EXPECT_EQ(ReadLoginResult(inbox[3][0])->outcome, LoginOutcome::StartRefused);
    EXPECT_TRUE(closed.count(3));
    complaints.clear();

    // Between deals a newcomer takes a bot's seat; the bot leaves first. (p2
    // stays silent meanwhile, so the next deal waits for the ready time.)
    P(2).active = false;
    ASSERT_TRUE(RunUntil(
        people, [&] { return AllFinished(1); }, 600s));
    hall->Received(4, late.Login("table:friends"));
    people.emplace_back(4, &late);
    P(2).active = true;
    ASSERT_TRUE(RunUntil(
        people, [&] { return late.DealsFinished() >= 1; }, 600s));
    EXPECT_EQ(P(1).Accounts().at(late.Seat()), "late");
    EXPECT_FALSE(FramesOfType(1, MessageType::PlayerLeave).empty());
}

// A person whose client ended (killed: the connection closes; a power cut:
// it stays open on the server's side) logs in again in the middle of a deal.
struct SittingAgain {
    const char* key;
    int people;  // the last one's client ends
    bool powerCut;
};

class SitAgain : public SharedTable, public ::testing::WithParamInterface<SittingAgain> {};

INSTANTIATE_TEST_SUITE_P(LoneOrShared, SitAgain,
                         ::testing::Values(SittingAgain{"practice", 1, false},
                                           SittingAgain{"table:friends", 2, false},
                                           SittingAgain{"table:friends", 2, true}));

TEST_P(SitAgain, TheSameSeatComesBackWithItsHandAndCoinsAndTheDealGoesOn) {
    const SittingAgain c = GetParam();
    SitDown(c.people, c.key);
    const ConnectionId old = static_cast<ConnectionId>(c.people);
    ProtocolPlayer& before = P(c.people);
    // Until the person has played a card of this deal.
    ASSERT_TRUE(RunUntil(
        people, [&] { return before.InDeal() && before.Hand().size() < 6; }, 300s));
    const std::uint8_t seat = before.Seat();
    const std::vector<Card> hand = before.Hand();
    if (!c.powerCut)
        hall->Closed(old);
    people.pop_back();

    ProtocolPlayer after(before.Account(), 99);
    after.active = false;  // it reads the deal so far before it answers
    hall->Received(9, after.Login(c.key));
    Deliver(9, after);
    EXPECT_EQ(ReadLoginResult(seen[9].at(0))->outcome, LoginOutcome::Accepted);
    EXPECT_EQ(after.Seat(), seat);
    EXPECT_EQ(after.Hand(), hand);
    EXPECT_EQ(after.DealKey(), before.DealKey());
    const int index = std::countr_zero(seat);
    const auto ownJoin = ReadPlayerJoin(FramesOfType(9, MessageType::PlayerJoin).at(0));
    EXPECT_EQ(ownJoin->player.coins, hall->TableOf(9)->Coins(index));
    EXPECT_EQ(c.powerCut, closed.count(old) == 1) << "the open old connection is let go";

    after.active = true;
    people.emplace_back(9, &after);
    ASSERT_TRUE(RunUntil(
        people, [&] { return after.DealsFinished() >= 1; }, 600s));
    // The settlement lists exactly the cards it still held, and no bot came.
    EXPECT_TRUE(after.Errors().empty()) << after.Errors().front();
    EXPECT_EQ(after.Accounts().at(seat), before.Account());
    EXPECT_TRUE(complaints.empty()) << complaints.front();
    EXPECT_EQ(hall->TableCount(), 1u);
}

TEST_F(SharedTable, APersonLeavingMidDealIsReplacedByABotAndTheDealGoesOn) {
    SitDown(2);
    ASSERT_TRUE(RunUntil(
        people, [&] { return PlayStarted(1); }, 300s));
    const std::uint8_t seat = P(2).Seat();
    const std::uint32_t key = P(1).DealKey();
    hall->Received(2, P(2).Leave());
    EXPECT_TRUE(closed.count(2));

    ASSERT_TRUE(RunUntil(
        people, [&] { return P(1).DealsFinished() >= 2; }, 600s));
    EXPECT_NE(P(1).Accounts().at(seat), "p2") << "a bot sits there now";
    EXPECT_EQ(P(1).LastSettlement().size(), 4u);
    EXPECT_NE(P(1).DealKey(), key);
    EXPECT_EQ(hall->TableCount(), 1u);

    // The last person leaving ends the table.
    hall->Received(1, P(1).Leave());
    EXPECT_EQ(hall->TableCount(), 0u);
    EXPECT_TRUE(hall->SharedTables().empty());
    ExpectNoErrors();
}

TEST_F(SharedTable, ADroppedPersonReconnectsIntoTheSameDealWhileTheOthersPlayOn) {
    config.reconnectSeconds = 60;
    SitDown(2);
    DropP2InPlay();
    const std::uint32_t key = P(2).DealKey();  // the deal it dropped out of
    const int dealsBefore = P(2).DealsFinished();

    // The others are never kept waiting for more than a turn's time: the
    // away person's turns time out at the turn time, without the grace.
    const std::size_t frames = seen[1].size();
    Pass(std::chrono::seconds(config.turnSeconds) + 1s);
    EXPECT_GT(seen[1].size(), frames);
    ASSERT_TRUE(P(1).InDeal()) << "still the same deal";

    hall->Received(3, P(2).Reconnect());
    ASSERT_FALSE(inbox[3].empty());
    EXPECT_TRUE(ReadReconnectResult(inbox[3][0]).value().accepted);
    people.emplace_back(3, &P(2));
    ASSERT_TRUE(RunUntil(
        people, [&] { return AllFinished(dealsBefore + 2); }, 600s));
    // The settlement of the deal it dropped out of reached it too.
    const auto settlements = FramesOfType(3, MessageType::Settlement);
    ASSERT_GE(settlements.size(), 4u);
    EXPECT_EQ(P(2).DealsFinished(), P(1).DealsFinished());
    EXPECT_NE(P(2).DealKey(), key);
    EXPECT_TRUE(P(2).Errors().empty()) << P(2).Errors().front();
}

TEST_F(SharedTable, AHalfOpenConnectionIsTakenOverAndTheDealSoFarIsSentAgain) {
    SitDown(2);
    ASSERT_TRUE(RunUntil(
        people, [&] { return PlayStarted(1); }, 300s));
    // p2's side of the link is gone but the server's is not: what it is
    // sent is lost, and the server plays for it after each turn, until the
    // next deal has started.
    people.pop_back();
    const std::uint32_t key = P(1).DealKey();
    ASSERT_TRUE(RunUntil(
        people,
        [&] {
            inbox[2].clear();
            return P(1).InDeal() && P(1).DealKey() != key && PlayStarted(1);
        },
        600s));

    // It comes back with the key of the deal it knows.
    ProtocolPlayer& p2 = P(2);
    ASSERT_EQ(p2.DealKey(), key);
    p2.active = false;
    hall->Received(3, p2.Reconnect());
    EXPECT_TRUE(closed.count(2)) << "the old connection is let go";
    Deliver(3, p2);
    EXPECT_TRUE(ReadReconnectResult(seen[3].at(0)).value().accepted);
    EXPECT_EQ(p2.DealKey(), P(1).DealKey());
    std::vector<Card> held = hall->TableOf(3)->Hand(std::countr_zero(p2.Seat()));
    std::vector<Card> mine = p2.Hand();
    const auto byId = [](const Card& a, const Card& b) { return a.id < b.id; };
    std::sort(held.begin(), held.end(), byId);
    std::sort(mine.begin(), mine.end(), byId);
    EXPECT_EQ(mine, held);

    p2.active = true;
    people.emplace_back(3, &p2);
    const int finished = p2.DealsFinished();
    ASSERT_TRUE(RunUntil(
        people, [&] { return p2.DealsFinished() > finished; }, 600s));
    EXPECT_TRUE(p2.Errors().empty()) << p2.Errors().front();
}

TEST_F(SharedTable, APersonAwayPastTheWaitGivesTheSeatToABot) {
    config.reconnectSeconds = 5;
    SitDown(2);
    DropP2InPlay();
    const std::uint8_t seat = P(2).Seat();
    Pass(6s);
    EXPECT_NE(P(1).Accounts().at(seat), "p2");

    hall->Received(3, P(2).Reconnect());
    EXPECT_FALSE(ReadReconnectResult(inbox[3].at(0)).value().accepted);
    ASSERT_TRUE(RunUntil(
        people, [&] { return P(1).DealsFinished() >= 2; }, 600s));
}

TEST_F(SharedTable, APersonAwayForMoreThanAReconnectionCouldReplayGivesTheSeatUp) {
    config.reconnectSeconds = 3600;
    SitDown(2);
    DropP2InPlay();
    const std::uint8_t seat = P(2).Seat();
    // A few deals go by: far more than the client's receive ring could take back.
    ASSERT_TRUE(RunUntil(
        people, [&] { return P(1).DealsFinished() >= 3; }, 900s));
    EXPECT_NE(P(1).Accounts().at(seat), "p2");
    hall->Received(3, P(2).Reconnect());
    EXPECT_FALSE(ReadReconnectResult(inbox[3].at(0)).value().accepted);
    EXPECT_TRUE(closed.count(3));
}

TEST_F(SharedTable, LeavingWhileTheTableGathersEmptiesTheSeat) {
    SitDown(2);
    for (auto& [id, p] : people)
        p->active = false;
    Pass(1s);
    const std::uint8_t seat = P(2).Seat();
    hall->Received(2, P(2).Leave());
    people.pop_back();
    Pass(100ms);
    EXPECT_EQ(P(1).Accounts().count(seat), 0u);
    const TableListing listing = hall->SharedTables().at(0);
    EXPECT_TRUE(listing.gathering);
    EXPECT_EQ(listing.seats[static_cast<std::size_t>(__builtin_ctz(seat))].occupant,
              Occupant::Empty);

    // The one who stays says ready: bots sit down and the deal starts.
    hall->Received(1, BuildTableRequest({P(1).Seat(), true}));
    Pass(100ms);
    EXPECT_TRUE(P(1).InDeal());
    EXPECT_EQ(P(1).Accounts().size(), 4u);
}

TEST_F(SharedTable, ChatReachesEveryoneWithTheSendersSeat) {
    SitDown(3);
    for (auto& [id, p] : people)
        p->active = false;
    Pass(1s);
    hall->Received(2, BuildChat({0x0F, false, 0, 0, 0, "p2说道： 你好"}));
    Pass(100ms);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_FALSE(P(i).Chats().empty()) << i;
        EXPECT_EQ(P(i).Chats().front().seat, P(2).Seat());
        EXPECT_EQ(P(i).Chats().front().text, "p2说道： 你好");
    }
}

TEST_F(SharedTable, TheStatusListsSharedTablesWithWhoSitsWhere) {
    SitDown(2);
    ProtocolPlayer alone("alone", 1);
    hall->Received(9, alone.Login());
    RunUntil(
        people, [&] { return P(1).InDeal(); }, 5s);

    const std::vector<TableListing> tables = hall->SharedTables();
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(hall->LoneTables(), 1u);
    EXPECT_EQ(tables[0].name, "friends");
    EXPECT_TRUE(tables[0].inDeal);
    EXPECT_FALSE(tables[0].open);
    int persons = 0, bots = 0;
    for (int s = 0; s < 4; ++s) {
        const SeatSummary& seat = tables[0].seats[static_cast<std::size_t>(s)];
        persons += seat.occupant == Occupant::Person;
        bots += seat.occupant == Occupant::Bot;
        if (SeatBitOf(s) == P(1).Seat()) {
            EXPECT_EQ(seat.nickname, "p1");
        }
    }
    EXPECT_EQ(persons, 2);
    EXPECT_EQ(bots, 2);

    // The same as JSON, for the lobby.
    const nlohmann::json status = nlohmann::json::parse(StatusJson(*hall));
    EXPECT_EQ(status["loneTables"], 1);
    ASSERT_EQ(status["tables"].size(), 1u);
    const nlohmann::json& table = status["tables"][0];
    EXPECT_EQ(table["name"], "friends");
    EXPECT_EQ(table["state"], "playing");
    EXPECT_EQ(table["open"], false);
    ASSERT_EQ(table["seats"].size(), 4u);
    const nlohmann::json& p1 = table["seats"][__builtin_ctz(P(1).Seat())];
    EXPECT_EQ(p1["occupant"], "person");
    EXPECT_EQ(p1["name"], "p1");
    EXPECT_EQ(p1["away"], false);
}

TEST_F(SharedTable, TheStatusSurvivesNamesThatAreNotText) {
    Open();
    ProtocolPlayer odd("\xff\xfe\x80", 1);
    hall->Received(1, odd.Login("table:odd"));
    const nlohmann::json status = nlohmann::json::parse(StatusJson(*hall));
    EXPECT_EQ(status["tables"][0]["state"], "gathering");
    EXPECT_EQ(status["tables"][0]["open"], true);
}

}  // namespace
}  // namespace vantry::server
