// Play broadcasts: who played what, who acts next, and the turn's countdown.

#include "protocol/play_messages.h"

#include <algorithm>

#include "deal_log/deal_log.h"
#include "net/send_frame.h"
#include "protocol/handlers.h"
#include "rules/table_state.h"
#include "sound/sound.h"
#include "table/auto_play.h"
#include "table/bubbles.h"
#include "table/clock.h"
#include "table/declaration_panel.h"
#include "table/hand.h"
#include "table/layout.h"
#include "table/pictures.h"
#include "table/play_submission.h"
#include "table/played_cards.h"
#include "table/turn_marks.h"

namespace vantry::protocol {
namespace {

// The countdown advances one second every kTicksPerSecond calls; the count is kept inside
// PlaySecondPassed.
constexpr int kTicksPerSecond = 20;
constexpr int kMaxImage = 6;  // entries outside 0..6 are skipped when hiding

// Hides the table images that a position's recorded cards point at. The count is clamped to the
// array size, and image numbers outside the window's range are ignored.
void HideCards(app::Client& client, int position, const rules::PositionCards& cards) {
    auto& images = client.tableWindow.CardImages(position);
    const int count = std::clamp<int>(cards.count, 0, static_cast<int>(cards.images.size()));
    for (int r = 0; r < count; ++r) {
        const int image = cards.images[static_cast<std::size_t>(r)];
        if (image >= 0 && image < kMaxImage && image < static_cast<int>(images.size()))
            images[static_cast<std::size_t>(image)].visible = false;
    }
}

// The local player's last play leaves the table and becomes the previous trick.
void MoveOwnPlayToPrevious(app::Client& client) {
    rules::TableState& state = client.tableState;
    HideCards(client, 0, state.PreviousTrickCards[0]);
    const rules::PositionCards& current = state.CurrentTrickCards[0];
    rules::PositionCards& previous = state.PreviousTrickCards[0];
    // The count is clamped to 0..27. Images beyond 0..kMaxImage are skipped but still counted, so
    // their slot in previous keeps its old value.
    previous.count = std::clamp<std::int16_t>(current.count, 0, 27);
    for (int r = 0; r < previous.count; ++r) {
        const std::int16_t image = current.images[static_cast<std::size_t>(r)];
        if (image < 0 || image > kMaxImage)
            continue;
        // Only images 0..5 are hidden here; image 6 is recorded without hiding anything.
        if (image < 6)
            client.tableWindow.CardImages(0)[static_cast<std::size_t>(image)].visible = false;
        previous.images[static_cast<std::size_t>(r)] = image;
    }
}

void ShowOperationButtons(app::Client& client, std::uint8_t subCode) {
    ui::TableWindow& t = client.tableWindow;
    for (int i = ui::OperationPlay; i <= ui::OperationPass; ++i) {
        ui::Control& b = t.Operation[static_cast<std::size_t>(i)];
        b.enabled = b.visible = true;
        t.zorder.BringToFront(b);
    }
    // On a new trick the local player must lead, so passing is withheld.
    if (subCode == wire::play_sub::kNewTrick || subCode == wire::play_sub::kNewTrickToo) {
        client.tableState.MustLead = true;
        t.Operation[ui::OperationPass].enabled = t.Operation[ui::OperationPass].visible = false;
    }
    // The hint search starts again from the top of the hand at each new own turn.
    client.tableState.HintCursor = 0;
    client.tableState.HintGiven = false;
}

void ShowPassBubble(app::Client& client, int p) {
    rules::TableState& state = client.tableState;
    ui::TableWindow& t = client.tableWindow;
    table::MoveBubbleTo(t, state, p);
    // The bubble is moved for every pass but shown only after the first play message. passBubble
    // is indexed by p-1 because HandlePlay never calls this for position 0.
    if (state.PlayMessageCount <= 1)
        return;
    table::SetResourcePicture(t.Speak[static_cast<std::size_t>(p)],
                              client.pictures.passBubble[static_cast<std::size_t>(p - 1)]);
    table::ShowBubble(t, p);
}

void StartCountdown(app::Client& client, std::uint8_t seconds) {
    rules::TableState& state = client.tableState;
    rules::StartPlayClock(state, static_cast<std::int16_t>(table::TurnSeconds(
                                     client, seconds < 2 ? state.TurnTime : seconds)));
    table::ShowClock(client.tableWindow, state.TurnCountdown, ui::kGreen);
}

// The local player's turn ran out: pass, or play the lowest card when leading.
void ActAtTimeout(app::Client& client) {
    rules::TableState& state = client.tableState;
    table::CountTimeout(client);
    if (!state.MustLead) {
        table::SendPass(client);
        return;
    }
    const rules::SeatDisplay& hand = state.seats[0];
    const int count = rules::HandCount(hand);
    if (count == 0)
        return;
    table::LowerRaisedCards(client);
    auto& images = client.tableWindow.CardImages(0);
    // The last hand slot is taken as the lowest card. It is lifted a fifth of its height above the
    // hand line, as a click lifts a card, before being submitted.
    const int last = hand.slots[static_cast<std::size_t>(count - 1)].image;
    if (last < 0 || last >= 6)
        return;
    ui::Control& card = images[static_cast<std::size_t>(last)];
    card.top = client.tableView.handTop - card.height / 5;
    table::SubmitPlay(client);
}

}  // namespace

void HandlePlay(app::Client& client, const net::GameFrame& frame) {
    // A play naming more cards than a hand holds is refused whole.
    const std::optional<wire::PlayBroadcast> play = wire::ReadPlayBroadcast(frame);
    if (!play)
        return;
    rules::TableState& state = client.tableState;
    ui::TableWindow& t = client.tableWindow;
    client.ChuPai.visible = false;
    // The count is raised first, so ShowPassBubble below already counts this play.
    ++state.PlayMessageCount;
    table::CloseDeclarations(t, state);
    rules::EndOwnTurn(state);
    const std::uint8_t own = rules::OwnSeatBit(state);
    const int p = rules::ScreenPosition(play->seat, own);
    deal_log::OnPlay(client, p, *play);
    const std::uint8_t subCode = play->subCode;
    const std::size_t cardCount = play->cards.size();
    // When the sub-code opens a trick, the cards still shown from the current trick at all four
    // positions are hidden.
    if (wire::play_sub::OpensTrick(subCode))
        for (int q = 0; q < 4; ++q)
            HideCards(client, q, state.CurrentTrickCards[static_cast<std::size_t>(q)]);
    const rules::PositionCards& mine = state.CurrentTrickCards[static_cast<std::size_t>(p)];
    // A pass hides the passing position's earlier cards when it holds 1 to 6 of them.
    if (cardCount == 0 && mine.count >= 1 && mine.count <= 6)
        HideCards(client, p, mine);
    state.MustLead = false;

    const std::uint8_t next = play->next;
    if (next == own) {
        MoveOwnPlayToPrevious(client);
        // Sub-codes at or above kNewTrickNoButtons hand over the local turn without operation
        // buttons.
        if (subCode < wire::play_sub::kNewTrickNoButtons)
            ShowOperationButtons(client, subCode);
    }
    state.TimeoutWatch = false;
    const int q = rules::ScreenPosition(next, own);
    // The clock moves to the next player's position; only when that is the local position does the
    // own play turn begin.
    table::PlaceClock(client, q);
    if (q == 0)
        rules::BeginOwnPlayTurn(state);

    // Cards leave the local hand before ShowPlay draws them. A pass by another position shows a
    // bubble; a local pass shows nothing.
    if (cardCount > 0 && p == 0)
        table::TakePlayedCardsFromHand(client, *play);
    if (cardCount > 0)
        table::ShowPlay(client, *play);
    else if (p != 0)
        ShowPassBubble(client, p);

    StartCountdown(client, play->seconds);
    if (q == 0)
        table::OnOwnTurnStarted(client);
    // Shown and counted, the play that closed its trick leaves nothing to beat.
    if (wire::play_sub::OpensTrick(subCode))
        rules::ClearPlayToBeat(state);
    table::MarkPlayTurn(client, next);
}

bool StepPlayCountdown(app::Client& client) {
    rules::TableState& state = client.tableState;
    // Returns false on ticks that do not complete a second, and while the login is not accepted or
    // the clock is off.
    if (!rules::PlaySecondPassed(state, kTicksPerSecond))
        return false;
    if (!client.protocol.loginAccepted || !state.PlayClockOn)
        return false;
    ui::TableWindow& t = client.tableWindow;
    if (state.TurnCountdown > 0) {
        rules::CountDownTurnSecond(state);
        // Once the count read after CountDownTurnSecond is 5 or less, the clock turns red and
        // ticks audibly.
        const bool hurry = state.TurnCountdown <= 5;
        table::SetClockSeconds(t, state.TurnCountdown, hurry ? ui::kRed : ui::kGreen);
        if (hurry)
            sound::PlayCountdownTick(client.sound, client.ports.sound);
        return true;
    }
    // At zero the buttons go, the local player acts only if TimeoutWatch is set, and then the
    // action, the clock and the turn are ended.
    for (int i = ui::OperationPlay; i <= ui::OperationPass; ++i)
        t.Operation[static_cast<std::size_t>(i)].visible = false;
    if (state.TimeoutWatch)
        ActAtTimeout(client);
    rules::EndOwnAction(state);
    table::HideClock(t);
    rules::EndPlayTurn(state);
    return true;
}

}  // namespace vantry::protocol
