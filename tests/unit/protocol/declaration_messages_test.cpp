// Declaration turns, declaration broadcasts, the declaration clock and the
// declaration buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"
#include "frames.h"
#include "rules/cards.h"
#include "table/hand.h"
#include "wire/messages.h"

namespace vantry::test {
namespace {

using net::GameFrame;

// Seats travel as one bit each. The tests index seats[], Speak[] and records[] by screen position,
// so kLeft's data is at index 1, kTop's at 2 and kRight's at 3.
constexpr std::uint8_t kOwn = 1;    // the local seat
constexpr std::uint8_t kLeft = 2;   // screen position 1
constexpr std::uint8_t kTop = 4;    // screen position 2
constexpr std::uint8_t kRight = 8;  // screen position 3

// The option set is passed through unchanged. A seconds value below 2 makes the clock start at the
// default of 8.
GameFrame Turn(std::uint8_t seat, std::uint16_t optionSet, std::uint8_t seconds) {
    return wire::BuildDeclarationTurn({seat, optionSet, seconds});
}

// Given-up cards as {suit, rank, id}.
GameFrame Broadcast(std::uint8_t seat, std::uint16_t code, std::vector<wire::Card> givenUp = {}) {
    return wire::BuildDeclaration({seat, code, 0, givenUp});
}

ui::MouseEvent Click() {
    ui::MouseEvent e;
    e.action = ui::MouseAction::Click;
    return e;
}

class Declarations : public ::testing::Test {
  protected:
    void SetUp() override {
        h.LogIn();
        h.client.tableState.seats[0].seatBit = kOwn;
        h.client.players.records[0].nickname = "本家";
        h.client.players.records[1].nickname = "左家";
        h.Receive(DealOf(
            kOwn, {{0, 17, 11}, {4, 6, 12}, {1, 6, 13}, {4, 9, 14}, {4, 12, 15}, {4, 13, 16}}));
        h.socket.sent.clear();
        h.sound.played.clear();
    }
    // Sets a seat's voice fields. The expected voice file name joins "v", the set, the variant,
    // the sex, the sex code and a suffix for the declaration.
    void GiveVoice(int position, const std::string& variant, int sex, int sexCode) {
        seats::PlayerRecord& r = h.client.players.records[static_cast<std::size_t>(position)];
        r.voiceSet = "27";
        r.voiceVariant = variant;
        r.sex = static_cast<std::uint8_t>(sex);
        r.voiceSexCode = static_cast<std::uint8_t>(sexCode);
    }
    // Clicks btnJiaofen button i on the main form. A click on a hidden button changes nothing.
    void ClickButton(int i) { app::OnMouse(h.client, {"MainForm", "btnJiaofen", i}, Click()); }
    // Raises the first card of that rank that is not raised yet, so calling it twice with 6 raises
    // both sixes. A rank the hand lacks raises nothing.
    void Raise(int rank) {
        const rules::SeatDisplay& hand = h.client.tableState.seats[0];
        for (int s = 0; s < hand.count; ++s) {
            const rules::HandSlot& slot = hand.slots[static_cast<std::size_t>(s)];
            if (rules::RankValue(slot.card) == rank && !table::IsRaised(h.client, slot.image))
                return table::ToggleCard(h.client, slot.image);
        }
    }
    // Counts the played paths that end with the given text. The size check stops compare from
    // starting before the first character of a shorter path.
    int CountPlayed(const std::string& ending) const {
        int n = 0;
        for (const std::string& path : h.sound.PlayedPaths())
            n += path.size() >= ending.size() &&
                 path.compare(path.size() - ending.size(), ending.size(), ending) == 0;
        return n;
    }
    // Bubble pictures come three to a declaration index: offset 2 for screen position 3, offset 1
    // for the others. For example, index 10 at position 1 is entry 3 * 10 + 1 = 31.
    int Bubble(int index, int position) const {
        return h.client.pictures
            .bubble[static_cast<std::size_t>(3 * index + (position == 3 ? 2 : 1))];
    }
    // Bytes 8 and 9 of every frame sent so far.
    std::vector<int> SentCodes() const {
        std::vector<int> codes;
        for (const GameFrame& f : h.socket.SentFrames())
            codes.push_back(f.U16Be(8));
        return codes;
    }
    bool AnyBubbleShown() const {
        for (const ui::Control& s : h.client.tableWindow.Speak)
            if (s.visible)
                return true;
        return false;
    }
    Harness h;
};

TEST_F(Declarations, ATurnForAnotherSeatChangesNothing) {
    h.client.settle.ready = {true, 10, 0};  // the ready countdown between deals runs
    // The turn is kLeft's, so no clock or button appears, and the ready countdown keeps running.
    h.Receive(Turn(kLeft, 13, 8));
    EXPECT_FALSE(h.client.tableState.DeclareClockOn);
    EXPECT_TRUE(h.client.settle.ready.on);
    EXPECT_FALSE(h.client.tableWindow.Number.visible);
    for (const ui::Control& b : h.client.tableWindow.btnJiaofen)
        EXPECT_FALSE(b.visible);
}

TEST_F(Declarations, ASpreadOfferShowsThreeButtonsAndTheClock) {
    h.client.settle.ready = {true, 10, 0};  // the ready countdown between deals runs
    h.Receive(Turn(kOwn, 13, 1));           // fewer than 2 seconds: the default 8
    const ui::TableWindow& t = h.client.tableWindow;
    EXPECT_FALSE(h.client.settle.ready.on);
    EXPECT_EQ(t.Number.caption, "8");
    EXPECT_EQ(t.Number.foreColor, ui::kGreen);
    EXPECT_EQ(t.Time_Img.left, 800);
    EXPECT_EQ(t.Time_Img.top, 550);
    // The three offered buttons sit 80 apart, starting at 400. Each button's picture is
    // declaration[2 * kind], so kind 5 uses entry 10.
    const int lefts[] = {400, 480, 560};
    const int kinds[] = {0, 1, 5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(t.btnJiaofen[i].visible && t.btnJiaofen[i].enabled);
        EXPECT_EQ(t.btnJiaofen[i].left, lefts[i]);
        EXPECT_EQ(h.client.tableView.ButtonAction[i], kinds[i]);
        EXPECT_EQ(t.btnJiaofen[i].picture.resourceId, h.client.pictures.declaration[2 * kinds[i]]);
    }
    EXPECT_FALSE(t.btnJiaofen[3].visible || t.btnJiaofen[3].enabled);
    EXPECT_FALSE(h.client.tableState.FollowOffer);
}

TEST_F(Declarations, AFollowOfferShowsThePassPictureOnItsSecondButton) {
    // Option set 129 is a follow offer. Button 0 gets action 7, and button 1 gets the pass action
    // 5 with operation picture 6. The third button stays hidden.
    h.Receive(Turn(kOwn, 129, 8));
    EXPECT_TRUE(h.client.tableState.FollowOffer);
    EXPECT_EQ(h.client.tableView.ButtonAction[0], 7);
    EXPECT_EQ(h.client.tableView.ButtonAction[1], 5);
    EXPECT_EQ(h.client.tableWindow.btnJiaofen[1].picture.resourceId,
              h.client.pictures.operation[6]);
    EXPECT_FALSE(h.client.tableWindow.btnJiaofen[2].visible);
}

// With FastTurn on, the clock starts at 1, even though the turn asks for 8 seconds.
TEST_F(Declarations, WithTheBossKeyInForceTheClockStartsAtOne) {
    h.client.tableState.FastTurn = true;
    h.Receive(Turn(kOwn, 13, 8));
    EXPECT_EQ(h.client.tableWindow.Number.caption, "1");
}

TEST_F(Declarations, TheClockCountsDownEvery21TicksAndThenSaysNothingOnce) {
    h.Receive(Turn(kOwn, 13, 1));
    const ui::TableWindow& t = h.client.tableWindow;
    std::vector<std::string> shown;
    std::vector<ui::Color> colours;
    std::vector<int> ticksAt;
    std::vector<int> tickSounds;
    std::string last = t.Number.caption;
    // The loop stops as soon as the clock goes off. 9 * 21 ticks leave room beyond the eight steps
    // of 21 ticks each.
    for (int tick = 1; tick <= 9 * 21 && h.client.tableState.DeclareClockOn; ++tick) {
        h.Ticks(1);
        if (t.Number.caption != last) {
            last = t.Number.caption;
            shown.push_back(last);
            colours.push_back(t.Number.foreColor);
            ticksAt.push_back(tick);
            tickSounds.push_back(CountPlayed("music/tishi.wav"));
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"7", "6", "5", "4", "3", "2", "1", "0"}));
    const ui::Color g = ui::kGreen, r = ui::kRed;
    // Steps 7 to 5 are green and silent. From 4 down to 0 the number is red, and each step plays
    // tishi.wav once more, five times in all.
    EXPECT_EQ(colours, (std::vector<ui::Color>{g, g, g, r, r, r, r, r}));
    EXPECT_EQ(tickSounds, (std::vector<int>{0, 0, 0, 1, 2, 3, 4, 5}));
    for (std::size_t i = 1; i < ticksAt.size(); ++i)
        EXPECT_EQ(ticksAt[i] - ticksAt[i - 1], 21);  // a step on every 21st tick of 50 ms
    // After the count reaches 0, the client answers for the player once, with code 1. That is the
    // code whose bubble reads 不说话.
    h.Ticks(5 * 21);
    const auto sent = h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    const std::optional<wire::Declaration> said = wire::ReadDeclaration(sent[0]);
    ASSERT_TRUE(said);
    EXPECT_EQ(said->seat, kOwn);
    EXPECT_EQ(said->code, 1);
    EXPECT_FALSE(t.Number.visible || t.Time_Img.visible);
    for (const ui::Control& b : t.btnJiaofen)
        EXPECT_FALSE(b.visible || b.enabled);
}

TEST_F(Declarations, TheOwnDeclarationFillsThePanelButShowsNoBubbleAndPlaysNoVoice) {
    h.Receive(Broadcast(kOwn, 4));
    // Code 4 reads 宣. The two spaces are where a later give-up adds 舍, as in "宣  舍" below.
    EXPECT_EQ(h.client.tableWindow.jiaoTypeLb.caption, "宣  ");
    EXPECT_EQ(h.client.tableWindow.jiaoLb[0].caption, "本家");
    EXPECT_TRUE(h.client.tableState.DeclarePanelSet);
    EXPECT_FALSE(AnyBubbleShown());
    EXPECT_TRUE(h.sound.PlayedPaths().empty());
}

TEST_F(Declarations, AnotherSeatDeclaresAndThenGivesUpTwoCards) {
    GiveVoice(1, "10", 1, 3);
    h.Receive(Broadcast(kLeft, 4));
    const ui::TableWindow& t = h.client.tableWindow;
    EXPECT_TRUE(t.Speak[1].visible);
    EXPECT_EQ(t.Speak[1].picture.resourceId, Bubble(0, 1));  // 宣
    // The voice name joins 27, 10, sex 1, sex code 3 and 4 for this declaration: v2710134.
    EXPECT_EQ(CountPlayed("/vantry/v2710134.wav"), 1);
    EXPECT_EQ(t.jiaoLb[0].caption, "左家");

    // Code 64 with two cards shrinks kLeft's hand from 6 to 4. It switches the bubble to the
    // joined 宣舍 picture and plays the same voice name with the suffix 40.
    h.Receive(Broadcast(kLeft, 64, {{4, 9, 40}, {2, 12, 41}}));
    EXPECT_EQ(t.Speak[1].picture.resourceId, Bubble(10, 1));  // 宣舍
    EXPECT_EQ(CountPlayed("/vantry/v2710134.wav"), 1);
    EXPECT_EQ(CountPlayed("/vantry/v27101340.wav"), 1);
    EXPECT_EQ(t.jiaoTypeLb.caption, "宣  舍");
    const rules::TableState& s = h.client.tableState;
    EXPECT_EQ(s.seats[1].count, 4);
    EXPECT_EQ(s.GivenUpCount[1], 2);
    EXPECT_EQ(s.CurrentTrickCards[1].count, 2);
    const rules::Point16 origin = s.seats[1].firstOrigin;
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(t.cardImage1[k].visible);
        EXPECT_EQ(t.cardImage1[k].top, origin.y);
        EXPECT_EQ(t.cardImage1[k].width, 80);
    }
    EXPECT_EQ(t.cardImage1[0].left, origin.x);
    EXPECT_GT(t.cardImage1[1].left, origin.x);
    // The first given-up card is the 9 with suit byte 4, and the test expects it at card index 9 +
    // 16 * 2.
    EXPECT_EQ(t.cardImage1[0].picture.resourceId, h.client.pictures.card[9 + 16 * 2]);
    EXPECT_EQ(t.shanImage[0].picture.resourceId, h.client.pictures.fan[0][3]);  // 4 cards
}

// The given-up cards lie where the seat plays; the buttons of a turn that
// runs meanwhile stay in front of them.
TEST_F(Declarations, GivenUpCardsNeverCoverTheOfferedButtons) {
    h.Receive(Turn(kOwn, 257, 8));  // 反揣 offered
    h.Receive(Broadcast(kLeft, 64, {{4, 9, 40}, {2, 12, 41}}));
    const ui::TableWindow& t = h.client.tableWindow;
    for (const ui::Control& b : t.btnJiaofen) {
        if (!b.visible)
            continue;
        for (int k = 0; k < 2; ++k)
            EXPECT_GT(b.z, t.cardImage1[k].z);
    }
}

TEST_F(Declarations, AGiveUpWithoutAnEarlierDeclarationShowsTheFirstBubble) {
    h.Receive(Broadcast(kOwn, 4));  // the local declaration does not count
    // kRight gives up one card without declaring anything earlier. Its bubble is index 0 at offset
    // 2, and its hand goes from 6 cards to 5.
    h.Receive(Broadcast(kRight, 64, {{8, 5, 50}}));
    EXPECT_TRUE(h.client.tableWindow.Speak[3].visible);
    EXPECT_EQ(h.client.tableWindow.Speak[3].picture.resourceId, Bubble(0, 3));
    EXPECT_EQ(h.client.tableState.seats[3].count, 5);
}

TEST_F(Declarations, ANewBubbleHidesTheOldOneAndABubbleLastsASecond) {
    h.Receive(Broadcast(kLeft, 16));
    EXPECT_EQ(h.client.tableWindow.Speak[1].picture.resourceId, Bubble(2, 1));  // 报
    // kTop's bubble replaces kLeft's, so only one bubble shows.
    h.Receive(Broadcast(kTop, 1));
    EXPECT_FALSE(h.client.tableWindow.Speak[1].visible);
    EXPECT_EQ(h.client.tableWindow.Speak[2].picture.resourceId, Bubble(5, 2));  // 不说话
    h.Ticks(17);  // 18 of its 20 ticks, counting the tick that showed it
    EXPECT_TRUE(h.client.tableWindow.Speak[2].visible);
    // Two more ticks pass the 20th tick, and the bubble goes.
    h.Ticks(2);
    EXPECT_FALSE(h.client.tableWindow.Speak[2].visible);
}

TEST_F(Declarations, DeclaringOffersTheGiveUpWithAnEightSecondClockThatRunsOut) {
    GiveVoice(0, "20", 0, 2);
    h.Receive(Turn(kOwn, 13, 1));
    // The turn's clock runs 30 ticks first. The give-up clock that follows still starts again at
    // 8.
    h.Ticks(30);
    ClickButton(0);
    const ui::TableWindow& t = h.client.tableWindow;
    EXPECT_EQ(CountPlayed("/vantry/v2720024.wav"), 1);
    // After 宣 there are two buttons: give-up (action 10) at 440 and pass (action 5) at 520. They
    // are spaced differently from the three-button layout.
    EXPECT_EQ(h.client.tableView.ButtonAction[0], 10);
    EXPECT_EQ(t.btnJiaofen[ui::BtnJiaofenGiveUp].picture.resourceId,
              h.client.pictures.declaration[20]);
    EXPECT_EQ(t.btnJiaofen[ui::BtnJiaofenGiveUp].left, 440);
    EXPECT_EQ(h.client.tableView.ButtonAction[1], 5);
    EXPECT_EQ(t.btnJiaofen[ui::BtnJiaofenGiveUpPass].picture.resourceId,
              h.client.pictures.operation[6]);
    EXPECT_EQ(t.btnJiaofen[ui::BtnJiaofenGiveUpPass].left, 520);
    EXPECT_TRUE(t.btnJiaofen[ui::BtnJiaofenGiveUp].visible &&
                t.btnJiaofen[ui::BtnJiaofenGiveUpPass].visible);
    EXPECT_FALSE(t.btnJiaofen[2].visible || t.btnJiaofen[2].enabled);
    EXPECT_TRUE(h.client.tableState.FollowOffer);
    EXPECT_EQ(t.Number.caption, "8");
    EXPECT_EQ(t.Time_Img.left, 800);
    EXPECT_EQ(t.Time_Img.top, 550);
    h.Ticks(8 * 21 + 2);  // 8 steps x 21 ticks, and a tick to send
    // Code 4 is for the click, and code 1 is sent when the give-up clock runs out.
    EXPECT_EQ(SentCodes(), (std::vector<int>{4, 1}));
    EXPECT_FALSE(t.btnJiaofen[ui::BtnJiaofenGiveUp].visible);
}

TEST_F(Declarations, APlainDeclarationHidesEverythingAndIsSentOnce) {
    GiveVoice(0, "30", 1, 3);
    h.Receive(Turn(kOwn, 257, 8));
    ClickButton(0);  // 反揣
    ClickButton(0);  // hidden now: nothing more
    // Twenty clock steps pass, and the single 反揣 frame with code 256 is still the only one sent.
    h.Ticks(20 * 21);
    EXPECT_EQ(SentCodes(), (std::vector<int>{256}));
    EXPECT_EQ(CountPlayed("/vantry/v273013100.wav"), 1);  // its own voice, as others hear it
    EXPECT_FALSE(h.client.tableWindow.btnJiaofen[1].visible);
    EXPECT_FALSE(h.client.tableWindow.Number.visible);
}

TEST_F(Declarations, AFaceUpHandGivesUpItsCardsAndShowsTheRestAfterThem) {
    // The frame is built by hand. Byte 6 is the seat, and byte 11 set to 1 marks a face-up hand.
    // Each of the six cards takes four bytes from byte 16, with the tag left at 0: ranks 3 to 8
    // with ids 60 to 65.
    GameFrame shown = net::MakeFrame(net::MessageType::DealStart);
    shown[6] = kLeft;
    shown[11] = 1;                         // a hand turned face up
    for (std::size_t i = 0; i < 6; ++i) {  // suit, rank, tag, id
        shown[16 + 4 * i] = 4;
        shown[17 + 4 * i] = static_cast<std::uint8_t>(3 + i);
        shown[19 + 4 * i] = static_cast<std::uint8_t>(60 + i);
    }
    h.Receive(shown);
    // Giving up the 5 (id 62) marks the third revealed card Gone and leaves the others InHand.
    h.Receive(Broadcast(kLeft, 64, {{4, 5, 62}}));
    const rules::TableState& s = h.client.tableState;
    EXPECT_EQ(s.RevealedCards[2].state, rules::RevealedCard::Gone);
    EXPECT_EQ(s.RevealedCards[0].state, rules::RevealedCard::InHand);
    const ui::TableWindow& t = h.client.tableWindow;
    EXPECT_EQ(t.cardImage1[0].left, s.seats[1].firstOrigin.x);  // the given-up five
    EXPECT_EQ(t.cardImage1[0].picture.resourceId, h.client.pictures.card[5 + 16 * 2]);
    // The five cards left are redrawn from image 1 on, in record order: 3 4 6 7 8.
    EXPECT_EQ(t.cardImage1[1].picture.resourceId, h.client.pictures.card[3 + 16 * 2]);
    EXPECT_EQ(t.cardImage1[3].picture.resourceId, h.client.pictures.card[6 + 16 * 2]);
    EXPECT_EQ(t.cardImage1[1].left, 50);
    EXPECT_EQ(t.cardImage1[1].top, 250);
    EXPECT_FALSE(t.shanImage[0].visible);
}

class Discard : public Declarations {
  protected:
    void SetUp() override {
        Declarations::SetUp();
        // Each Discard test starts just after the local seat clicked 宣 and that frame went out.
        // The sent list is cleared, so only give-up frames are counted.
        h.Receive(Turn(kOwn, 13, 8));
        ClickButton(0);  // 宣
        h.Ticks(2);
        h.socket.sent.clear();
    }
};

TEST_F(Discard, NoRaisedCardOrSixRaisedCardsShowTheNoticeAndSendNothing) {
    // No raised card and all six raised cards are both refused. ChuPai shows, nothing goes out,
    // and the clock, the button and the hand stay as they were.
    for (int raised : {0, 6}) {
        SCOPED_TRACE(raised);
        for (int rank : {17, 6, 6, 9, 12, 13})
            if (raised == 6)
                Raise(rank);
        ClickButton(ui::BtnJiaofenGiveUp);  // 舍
        h.Ticks(2);
        EXPECT_TRUE(h.client.ChuPai.visible);
        EXPECT_TRUE(h.socket.SentFrames().empty());
        EXPECT_TRUE(h.client.tableState.DeclareClockOn);
        EXPECT_TRUE(h.client.tableWindow.btnJiaofen[ui::BtnJiaofenGiveUp].visible);
        EXPECT_EQ(h.client.tableState.seats[0].count, 6);
        // ChuPai is hidden again, so the second pass must show it once more on its own.
        h.client.ChuPai.visible = false;
    }
}

TEST_F(Discard, AValidGiveUpSendsItsCardsWithCode64) {
    Raise(17);  // the big joker alone
    ClickButton(ui::BtnJiaofenGiveUp);
    h.Ticks(2);
    const auto sent = h.socket.SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    const std::optional<wire::Declaration> giveUp = wire::ReadDeclaration(sent[0]);
    ASSERT_TRUE(giveUp);
    EXPECT_EQ(giveUp->seat, kOwn);
    EXPECT_EQ(giveUp->code, 64);
    // A single given-up card is expected with give-up kind 1.
    EXPECT_EQ(giveUp->giveUpKind, 1);
    // One card: the big joker, id 11.
    EXPECT_EQ(giveUp->cards,
              (std::vector<wire::Card>{{.suit = 0, .rank = 17, .id = 11, .tag = 0}}));
    EXPECT_FALSE(h.client.ChuPai.visible);
    EXPECT_FALSE(h.client.tableState.DeclareClockOn);
    EXPECT_FALSE(h.client.tableWindow.Number.visible);
    for (const ui::Control& b : h.client.tableWindow.btnJiaofen)
        EXPECT_FALSE(b.visible);
    EXPECT_EQ(h.client.tableState.seats[0].count, 5);
    // Nothing follows later, because the give-up stopped the clock.
    h.Ticks(20 * 21);
    EXPECT_EQ(h.socket.SentFrames().size(), 1u);
}

// Frames no server of ours sends, which must leave the table as it was.
TEST_F(Declarations, MalformedBroadcastsAreIgnored) {
    GameFrame tooMany = Broadcast(kLeft, 64, {{4, 9, 40}});
    tooMany[17] = 7;  // more cards than a hand holds; the list would run past the frame
    GameFrame farTooMany = tooMany;
    farTooMany[17] = 255;
    // Each frame breaks one rule. There are card counts above six, a code with the high bit set, a
    // seat field with no seat bit, a seat of zero, and two seat bits at once.
    const GameFrame cases[] = {
        tooMany,
        farTooMany,
        Broadcast(kLeft, 0x8004),  // no declaration has the high bit
        Broadcast(0x30, 4),        // no seat bit
        Broadcast(0, 64, {{4, 9, 40}}),
        Broadcast(kLeft | kTop, 4),  // two seats
    };
    for (const GameFrame& f : cases) {
        // ChuPai is set visible before each frame and must still be visible afterwards.
        h.client.ChuPai.visible = true;
        h.Receive(f);
        EXPECT_TRUE(h.client.ChuPai.visible);
        EXPECT_FALSE(AnyBubbleShown());
        EXPECT_EQ(h.client.tableWindow.jiaoTypeLb.caption, "");
        EXPECT_TRUE(h.sound.PlayedPaths().empty());
        for (int p = 1; p < 4; ++p)
            EXPECT_EQ(h.client.tableState.seats[static_cast<std::size_t>(p)].count, 6);
    }
}

TEST_F(Declarations, GivingUpAllSixCardsHidesTheFan) {
    // kTop declares code 8 first, so giving up all six cards then shows bubble 11, 摊舍.
    h.Receive(Broadcast(kTop, 8));
    h.Receive(
        Broadcast(kTop, 64, {{4, 3, 1}, {4, 4, 2}, {4, 5, 3}, {4, 6, 4}, {4, 7, 5}, {4, 8, 6}}));
    EXPECT_EQ(h.client.tableState.seats[2].count, 0);
    // shanImage[1] is kTop's fan, as shanImage[0] was kLeft's. An empty hand hides it.
    EXPECT_FALSE(h.client.tableWindow.shanImage[1].visible);
    EXPECT_EQ(h.client.tableWindow.Speak[2].picture.resourceId, Bubble(11, 2));  // 摊舍
    EXPECT_TRUE(h.client.tableWindow.cardImage2[5].visible);
}

TEST_F(Declarations, AnOptionSetWithTheHighBitShowsNoButtonButTheClockStillAnswers) {
    // 0x800D is 13 with the high bit set. No button shows, yet when the clock runs out code 1 is
    // still sent.
    h.Receive(Turn(kOwn, 0x800D, 8));
    for (const ui::Control& b : h.client.tableWindow.btnJiaofen)
        EXPECT_FALSE(b.visible);
    h.Ticks(9 * 21);
    EXPECT_EQ(SentCodes(), (std::vector<int>{1}));
}

}  // namespace
}  // namespace vantry::test
