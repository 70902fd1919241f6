// Declarations: the local player's declaration turn with its buttons and
// clock, and the broadcast of every declaration made at the table, with its
// speech bubble, voice, panel and the cards a seat gives up.

#include "protocol/declaration_messages.h"

#include <array>
#include <optional>
#include <span>

#include "deal_log/deal_log.h"
#include "protocol/handlers.h"
#include "rules/declarations.h"
#include "rules/table_state.h"
#include "settle/settlement.h"
#include "sound/sound.h"
#include "table/auto_play.h"
#include "table/bubbles.h"
#include "table/clock.h"
#include "table/declaration_buttons.h"
#include "table/declaration_panel.h"
#include "table/hand.h"
#include "table/layout.h"
#include "table/pictures.h"
#include "table/played_cards.h"
#include "table/turn_marks.h"

namespace vantry::protocol {
namespace {

using rules::DeclarationKind;
namespace code = wire::code;

// DeclareTicks counts up to 20, and the step runs on the next call. Starting from 0, twenty calls
// raise it to 20 and the twenty-first counts a second.
constexpr int kTicksPerStep = 20;  // a step runs on the 21st tick
// This is compared with the seconds left before the step counts one down.
constexpr int kHurrySeconds = 5;   // from here on the digits are red and tick
constexpr int kPassPicture = 6;    // operation list: pass, normal

// One button of an option row: the kind it offers and its left edge in
// design pixels. A pass shows the operation row's pass picture but answers
// like 不说话.
struct OfferedButton {
    DeclarationKind kind;
    int left;
    bool passPicture = false;
};

// A row is chosen only when the turn's option set equals optionSet exactly. Its followOffer is
// copied into the table state as FollowOffer.
struct OptionRow {
    std::uint16_t optionSet;
    bool followOffer;
    std::span<const OfferedButton> buttons;
};

// Left edges step by 80 design pixels. Rows with fewer buttons start further right: 360 for four,
// 400 for three, 440 for two.
constexpr OfferedButton kReportRow[] = {{rules::KindDeclare, 360},
                                        {rules::KindReport, 440},
                                        {rules::KindSpreadReport, 520},
                                        {rules::KindSayNothing, 600}};
constexpr OfferedButton kSpreadRow[] = {
    {rules::KindDeclare, 400}, {rules::KindSpread, 480}, {rules::KindSayNothing, 560}};
constexpr OfferedButton kFriendRow[] = {{rules::KindFindFriend, 440}, {rules::KindSayNothing, 520}};
constexpr OfferedButton kSubsidyRow[] = {{rules::KindTakeSubsidy, 440},
                                         {rules::KindSayNothing, 520}};
constexpr OfferedButton kFollowShowRow[] = {{rules::KindFollowShow, 440},
                                            {rules::KindSayNothing, 520, true}};
constexpr OfferedButton kHoldRow[] = {{rules::KindHold, 440}, {rules::KindSayNothing, 520, true}};
constexpr OfferedButton kFollowRow[] = {{rules::KindFollow, 440},
                                        {rules::KindSayNothing, 520, true}};
constexpr OfferedButton kCounterHoldRow[] = {{rules::KindCounterHold, 440},
                                             {rules::KindSayNothing, 520, true}};

constexpr std::array<OptionRow, 8> kOptionRows = {{
    {code::kSpreadReport | code::kReport | code::kDeclare | code::kSayNothing, false, kReportRow},
    {code::kSpread | code::kDeclare | code::kSayNothing, false, kSpreadRow},
    {code::kFindFriend | code::kSayNothing, false, kFriendRow},
    {code::kTakeSubsidy | code::kSayNothing, false, kSubsidyRow},
    {code::kFollowShow | code::kSayNothing, true, kFollowShowRow},
    {code::kHold | code::kSayNothing, true, kHoldRow},
    {code::kFollow | code::kSayNothing, true, kFollowRow},
    {code::kCounterHold | code::kSayNothing, true, kCounterHoldRow},
}};

// Speech-bubble words of the bubble list, by their index there.
enum Bubble : int {
    BubbleDeclare = 0,
    BubbleSpread = 1,
    BubbleReport = 2,
    BubbleShow = 3,
    BubbleSubsidy = 4,
    BubbleSayNothing = 5,
    BubbleFollowShow = 6,
    BubbleHold = 7,
    BubbleCounterHold = 8,
    BubbleFollowHold = 9,
    BubbleDeclareGiveUp = 10,
    BubbleSpreadGiveUp = 11,
    BubbleSpreadReport = 12,
};

using rules::NamesOneSeat;

// Every row is scanned, and the matching one supplies the buttons. With no match the span stays
// empty, no button is set up, OfferDeclarationButtons gets 0 and FollowOffer keeps its value.
// Button i takes btnJiaofen[i] and declaration picture 2 * kind unless it uses the pass picture.
// For the report set, four buttons are placed at 360, 440, 520 and 600.
void OfferButtons(app::Client& client, std::uint16_t optionSet) {
    rules::TableState& state = client.tableState;
    ui::TableWindow& t = client.tableWindow;
    std::span<const OfferedButton> buttons;
    for (const OptionRow& row : kOptionRows) {
        if (row.optionSet != optionSet)
            continue;
        buttons = row.buttons;
        state.FollowOffer = row.followOffer;
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const OfferedButton& b = buttons[i];
        const int picture = b.passPicture ? client.pictures.operation[kPassPicture]
                                          : client.pictures.declaration[2 * b.kind];
        table::SetResourcePicture(t.btnJiaofen[i], picture, client.tableView.ButtonAction,
                                  static_cast<int>(i), b.kind, table::ScaledX(client.app, b.left));
    }
    table::OfferDeclarationButtons(t, buttons.size());
}

// What the declaration panel shows for a code, and the bubble beside another seat.
void FillPanel(app::Client& client, int p, std::uint16_t code) {
    rules::TableState& state = client.tableState;
    ui::TableWindow& t = client.tableWindow;
    const std::string& nickname = client.players.records[static_cast<std::size_t>(p)].nickname;
    std::optional<std::string> caption;
    switch (code) {
        case code::kFindFriend:
            caption = "找朋友";
            break;
        case code::kDeclare:
            caption = "宣  ";
            break;
        case code::kSpread:
            caption = "摊  ";
            break;
        case code::kReport:
            caption = "报  ";
            break;
        case code::kTakeSubsidy:
            caption = "吃补助";
            break;
        case code::kSpreadReport:
            caption = "摊报  ";
            break;
        case code::kGiveUp:
            return table::AddGiveUpToDeclaration(t);
        case code::kFollowShow:
            return table::ShowFollower(t, state, nickname);
        default:
            return;
    }
    table::ShowDeclaration(t, state, *caption, nickname);
}

// Besides choosing the bubble, a declare or spread is noted in AnnouncedKind, and a give-up adds
// kGiveUp to it. So a declare followed by a give-up gives kDeclare + kGiveUp and the
// declare-give-up bubble. A give-up whose sum matches neither falls back to BubbleDeclare.
int BubbleFor(rules::TableState& state, std::uint16_t code) {
    switch (code) {
        case code::kSayNothing:
            return BubbleSayNothing;
        case code::kFindFriend:
            return BubbleShow;
        case code::kDeclare:
            state.AnnouncedKind = code::kDeclare;
            return BubbleDeclare;
        case code::kSpread:
            state.AnnouncedKind = code::kSpread;
            return BubbleSpread;
        case code::kReport:
            return BubbleReport;
        case code::kTakeSubsidy:
            return BubbleSubsidy;
        case code::kGiveUp:
            state.AnnouncedKind = static_cast<std::int16_t>(state.AnnouncedKind + code::kGiveUp);
            if (state.AnnouncedKind == code::kDeclare + code::kGiveUp)
                return BubbleDeclareGiveUp;
            if (state.AnnouncedKind == code::kSpread + code::kGiveUp)
                return BubbleSpreadGiveUp;
            return BubbleDeclare;
        case code::kHold:
            return BubbleHold;
        case code::kCounterHold:
            return BubbleCounterHold;
        case code::kFollow:
            return BubbleFollowHold;
        case code::kFollowShow:
            return BubbleFollowShow;
        case code::kSpreadReport:
            return BubbleSpreadReport;
        default:
            return BubbleDeclare;
    }
}

// Shape 2 is used for position 3 and shape 1 for the others. For example, BubbleHold (7) at
// position 3 takes picture 23, and at position 1 it takes picture 22.
void ShowBubble(app::Client& client, int p, int bubble) {
    rules::TableState& state = client.tableState;
    ui::TableWindow& t = client.tableWindow;
    ui::Control& speak = t.Speak[static_cast<std::size_t>(p)];
    const int shape = p == 3 ? 2 : 1;
    table::SetResourcePicture(speak,
                              client.pictures.bubble[static_cast<std::size_t>(3 * bubble + shape)]);
    table::ShowDeclarationBubble(t, state, p);
}

}  // namespace

// The turn mark is shown for whichever seat the frame names. The clock and buttons follow only
// when the own seat bit names one seat and equals the frame's seat. The clock's seconds come from
// DeclareTime through DeclarationSeconds and then TurnSeconds.
void HandleDeclarationTurn(app::Client& client, const net::GameFrame& frame) {
    const std::optional<wire::DeclarationTurn> turn = wire::ReadDeclarationTurn(frame);
    rules::TableState& state = client.tableState;
    const std::uint8_t own = rules::OwnSeatBit(state);
    if (turn)
        table::MarkDeclarationTurn(client, turn->seat);
    if (!turn || !NamesOneSeat(own) || turn->seat != own)
        return;
    settle::StopReadyCountdown(client.settle.ready);
    state.FollowOffer = false;
    state.DeclareTime = turn->seconds;
    rules::StartDeclarationClock(state, static_cast<std::int16_t>(table::TurnSeconds(
                                            client, table::DeclarationSeconds(state.DeclareTime))));
    table::ShowDeclarationClock(client);
    table::OnOwnTurnStarted(client);
    // An option set with the high bit set matches no row: no buttons, and the
    // clock still answers the turn with 不说话.
    OfferButtons(client, turn->optionSet);
}

void HandleDeclarationBroadcast(app::Client& client, const net::GameFrame& frame) {
    // The reader refuses a give-up of more cards than a hand holds.
    const std::optional<wire::Declaration> declaration = wire::ReadDeclaration(frame);
    if (!declaration)
        return;
    rules::TableState& state = client.tableState;
    const std::uint8_t own = rules::OwnSeatBit(state);
    const std::uint16_t code = declaration->code;
    // No declaration has the high bit; a frame without one seat cannot be
    // placed on the table.
    if (!NamesOneSeat(own) || !NamesOneSeat(declaration->seat) || code >= 0x8000)
        return;
    // The play marker is hidden for every accepted declaration, own or not.
    client.ChuPai.visible = false;
    table::MarkDeclaration(client, *declaration);
    const int p = rules::ScreenPosition(declaration->seat, own);
    deal_log::OnDeclaration(client, p, *declaration);
    if (p != 0)
        table::PlaySeatDeclarationVoice(client, p, code);
    FillPanel(client, p, code);
    // The own seat (position 0) gets the panel but neither voice nor bubble, so its declarations
    // never reach BubbleFor or change AnnouncedKind.
    if (p == 0)
        return;
    const int bubble = BubbleFor(state, code);
    if (code == code::kGiveUp)
        table::ShowGiveUp(client, p, declaration->cards);
    ShowBubble(client, p, bubble);
}

// Returns false while the clock is off, before login is accepted, or on a tick that only counts.
// Returns true once a second has been stepped.
bool StepDeclarationCountdown(app::Client& client) {
    rules::TableState& state = client.tableState;
    if (!state.DeclareClockOn || !client.protocol.loginAccepted)
        return false;
    if (state.DeclareTicks < kTicksPerStep) {
        ++state.DeclareTicks;
        return false;
    }
    state.DeclareTicks = 0;
    ui::TableWindow& t = client.tableWindow;
    const bool hurry = state.TurnCountdown <= kHurrySeconds;
    if (hurry)
        sound::PlayCountdownTick(client.sound, client.ports.sound);
    rules::CountDownTurnSecond(state);
    // A clock run down past zero keeps its last digits: it hides just below.
    if (state.TurnCountdown >= 0)
        table::SetClockSeconds(t, state.TurnCountdown, hurry ? ui::kRed : ui::kGreen);
    if (state.TurnCountdown > 0)
        return true;
    // At zero or below, the client answers the turn itself: the buttons go, 不说话 is sent, and the
    // clock is hidden and stopped, so later calls return false.
    table::HideDeclarationButtons(client.tableWindow);
    table::SendDeclaration(client, code::kSayNothing);
    table::HideClock(t);
    rules::StopDeclarationClock(state);
    return true;
}

}  // namespace vantry::protocol
