/*
 * Handles clicks on the table window's start button and its row of Operation buttons.
 * OnActionButton takes only clicks on MainForm: the start button goes to StartOrContinue, and each
 * Operation index in range goes to OperationClick. That function requires an accepted login, and
 * for play, hint and pass also an owed action, before it submits a play, gives a hint, passes,
 * sorts the hand, shows the previous trick or lowers raised cards. OfferContinue frees the start
 * button and sets its bottom-bar picture.
 */
#include "table/action_buttons.h"

#include "rules/hints.h"
#include "rules/table_state.h"
#include "seats/players.h"
#include "settle/settlement.h"
#include "sound/sound.h"
#include "table/clock.h"
#include "table/hand.h"
#include "table/hover.h"
#include "table/layout.h"
#include "table/pictures.h"
#include "table/play_submission.h"

namespace vantry::table {
namespace {

void HidePlayButtons(ui::TableWindow& t) {
    // The play buttons are every Operation index from OperationPlay through OperationPass; each is
    // both hidden and disabled.
    for (int i = ui::OperationPlay; i <= ui::OperationPass; ++i) {
        ui::Control& b = t.Operation[static_cast<std::size_t>(i)];
        b.visible = b.enabled = false;
    }
}

void StartOrContinue(app::Client& client) {
    // A disabled start button or a login not yet accepted makes the click do nothing.
    if (client.buttons.startDisabled || !client.protocol.loginAccepted)
        return;
    settle::ContinueToNextDeal(client, settle::NextDealBy::Player);
}

void Hint(app::Client& client) {
    rules::TableState& state = client.tableState;
    sound::PlayEffect(client.sound, client.ports.sound, sound::Effect::Hint);
    LowerRaisedCards(client);
    const rules::HintOutcome outcome =
        state.LastPlayCount == 0 ? rules::HintLead(state) : rules::HintFollow(state);
    state.HintGiven = true;
    // When the hint finds no play, the pass is sent at once and the play buttons are hidden; no
    // cards are raised.
    if (outcome.passed) {
        SendPass(client);
        return HidePlayButtons(client.tableWindow);
    }
    const rules::SeatDisplay& hand = state.seats[0];
    auto& images = client.tableWindow.CardImages(0);
    // Each slot the hint marks is raised by moving its card image to 20 above handTop; images
    // outside 0..5 are skipped. Example: handTop 400 puts a hinted card's top at 380.
    for (int s = 0; s < rules::HandCount(hand); ++s) {
        const int image = hand.slots[static_cast<std::size_t>(s)].image;
        if (outcome.raise[static_cast<std::size_t>(s)] && image >= 0 && image < 6)
            images[static_cast<std::size_t>(image)].top = client.tableView.handTop - 20;
    }
}

void Pass(app::Client& client) {
    rules::TableState& state = client.tableState;
    sound::PlayEffect(client.sound, client.ports.sound, sound::Effect::Pass);
    SendPass(client);
    rules::StopPlayClock(state);
    HideClock(client.tableWindow);
    rules::EndOwnTurn(state);
    HidePlayButtons(client.tableWindow);
    LowerRaisedCards(client);
    // The buttons come back at the next turn looking untouched, whatever the
    // mouse was over when the player passed.
    for (int i = ui::OperationPlay; i <= ui::OperationPass; ++i)
        ShowOperationNormal(client, i);
}

void OperationClick(app::Client& client, int i) {
    rules::TableState& state = client.tableState;
    if (!client.protocol.loginAccepted)
        return;
    // The pass click ends the play turn and hides the clock before the owed-action check, so these
    // run even when no action is owed.
    if (i == ui::OperationPass) {
        rules::EndPlayTurn(state);
        HideClock(client.tableWindow);
    }
    client.ChuPai.visible = false;
    // Indices up to OperationPass need an owed action; such a click also resets the count of
    // time-outs in a row to 0.
    if (i <= ui::OperationPass) {
        if (!state.ActionOwed)
            return;
        client.tableView.timeoutsInARow = 0;
    }
    switch (i) {
        case ui::OperationPlay:
            return SubmitPlay(client);
        case ui::OperationHint:
            return Hint(client);
        case ui::OperationPass:
            return Pass(client);
        case ui::OperationSort:
            // Sorting only works during a deal and alternates between plain and point order: with
            // pointSortNext false the hand is sorted plainly and the flag is set, so the next
            // click sorts by points.
            if (!client.protocol.dealInProgress)
                return;
            if (client.tableView.pointSortNext) {
                client.tableView.pointSortNext = false;
                SortAndShowPoints(client, 0, rules::HandCount(state.seats[0]), 0);
            } else {
                client.tableView.pointSortNext = true;
                SortAndShowPlain(client, 0, rules::HandCount(state.seats[0]), 0);
            }
            return;
        case ui::OperationPreviousTrick:
            // The previous trick is shown only while a deal runs.
            if (client.protocol.dealInProgress)
                ShowPreviousTrick(client);
            return;
        case ui::OperationRestore:
            return LowerRaisedCards(client);
        default:
            return;
    }
}

}  // namespace

void OfferContinue(app::Client& client) {
    FreeStartButton(client.buttons);
    // BottomBarPair picks the button's picture pair, and 2 * pair is its even entry: pair 1 uses
    // bottomBar[2].
    const int pair = BottomBarPair(client, ui::AnNiuStart);
    SetResourcePicture(client.tableWindow.AnNiu[ui::AnNiuStart],
                       client.pictures.bottomBar[2 * pair]);
}

bool OnActionButton(app::Client& client, const ui::ControlRef& control,
                    const ui::MouseEvent& event) {
    // Events that are not clicks on MainForm return false, so other handlers can take them.
    if (control.window != "MainForm" || event.action != ui::MouseAction::Click)
        return false;
    // startNotPressed is cleared on every click, even when StartOrContinue then does nothing.
    if (control.Is("MainForm", "AnNiu", ui::AnNiuStart)) {
        client.buttons.startNotPressed = false;
        StartOrContinue(client);
        return true;
    }
    // The Operation index is checked against the array's size before it is used.
    if (control.Is("MainForm", "Operation") && control.index >= 0 &&
        control.index < static_cast<int>(client.tableWindow.Operation.size())) {
        OperationClick(client, control.index);
        return true;
    }
    return false;
}

}  // namespace vantry::table
