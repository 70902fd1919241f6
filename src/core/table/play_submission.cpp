/*
 * Turns the local player's raised cards into a play or a pass and sends it to the server.
 * SubmitPlay gathers the raised cards of the local hand. It has the rules classify them and test
 * them against the last play. It then ends the turn on screen, orders the cards as the
 * classification gives them, sends them and moves them onto the table as the new last play and the
 * seat's current trick. An illegal play only shows the centred ChuPai notice, which a sent play
 * hides again. SendPass sends a pass frame that carries no cards.
 */
#include "table/play_submission.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "net/send_frame.h"
#include "rules/cards.h"
#include "rules/play_rules.h"
#include "table/clock.h"
#include "table/hand.h"
#include "table/layout.h"
#include "table/pictures.h"
#include "table/played_cards.h"

namespace vantry::table {
namespace {

// One raised card of the local hand: its code, the index of the image that shows it, and whether
// the ordering pass in SubmitPlay has already taken it.
struct RaisedCard {
    rules::CardCode card = 0;
    int image = 0;
    bool used = false;
};

// Ends both the play turn and the seat's own turn in the table state, hides the clock, and hides
// and disables every operation button from OperationPlay through OperationPass.
void EndTurnOnScreen(app::Client& client) {
    rules::TableState& state = client.tableState;
    rules::EndPlayTurn(state);
    rules::EndOwnTurn(state);
    ui::TableWindow& t = client.tableWindow;
    HideClock(t);
    for (int i = ui::OperationPlay; i <= ui::OperationPass; ++i) {
        t.Operation[static_cast<std::size_t>(i)].visible = false;
        t.Operation[static_cast<std::size_t>(i)].enabled = false;
    }
}

// The played card k on the table, left to right around the first origin.
void PlaceOnTable(app::Client& client, int k, int n, const RaisedCard& played) {
    ui::Control& image = client.tableWindow.CardImages(0)[static_cast<std::size_t>(played.image)];
    const rules::SeatDisplay& seat = client.tableState.seats[0];
    const float sx = client.app.ScaleX;
    image.visible = false;
    image.width = ScaledX(client.app, 80);
    image.height = ScaledY(client.app, 108);
    image.top = seat.firstOrigin.y;
    // The row starts 90·sx·(0.11n+0.39) left of the origin and steps 0.22 of the new width per
    // card, so the width must be set first; with sx 1 and n 3 the first card lies 64.8, rounded to
    // 65, left of firstOrigin.x.
    image.left = static_cast<int>(std::lround(seat.firstOrigin.x - 90 * sx * (0.11 * n + 0.39) +
                                              0.22 * k * image.width * sx));
    image.visible = true;
    SetCardPicture(client, 0, played.image, rules::PictureCode(played.card));
    client.tableWindow.zorder.BringToFront(image);
}

}  // namespace

void SendPass(app::Client& client) {
    net::GameFrame pass = wire::BuildLocalPlay(
        {rules::OwnSeatBit(client.tableState), wire::local_play::kPass, 0, {}});
    net::SendFrame(client.net, pass);
}

// Centres the notice over the table window; with a main width of 800 and a notice width of 300,
// left is main.left+250.
void ShowIllegalPlayNotice(app::Client& client) {
    ui::Window& notice = client.ChuPai;
    const ui::Window& main = client.tableWindow.window;
    notice.left = main.left + (main.width - notice.width) / 2;
    notice.top = main.top + (main.height - notice.height) / 2;
    notice.topmost = true;
    notice.visible = true;
}

void SubmitPlay(app::Client& client) {
    rules::TableState& state = client.tableState;
    const rules::SeatDisplay& hand = state.seats[0];
    std::vector<RaisedCard> raised;
    std::vector<rules::CardCode> cards;
    for (int s = 0; s < rules::HandCount(hand); ++s) {
        const rules::HandSlot& slot = hand.slots[static_cast<std::size_t>(s)];
        // Only images 0 to 5 can be raised cards; slots outside that range are skipped.
        if (slot.image < 0 || slot.image > 5 || !IsRaised(client, slot.image))
            continue;
        raised.push_back({slot.card, slot.image});
        cards.push_back(slot.card);
    }
    if (raised.empty())
        return;

    // ClassifyPlay returns the play's size, 0 when the cards form no valid combination, and fills
    // state.selection with the cards in its own order.
    const int size = rules::ClassifyPlay(cards, state.selection);
    const int onTable = std::clamp<int>(state.LastPlayCardCount, 0, 27);
    const bool beats = rules::Beats(
        cards, size, std::span<const std::int32_t>(state.LastPlayCards.data(), onTable),
        state.LastPlayCount);
    // A LastPlayCount of 0 means nothing lies on the table to beat, so any valid combination may
    // lead.
    if (size == 0 || (state.LastPlayCount != 0 && !beats))
        return ShowIllegalPlayNotice(client);

    EndTurnOnScreen(client);
    const int n = static_cast<int>(raised.size());
    wire::LocalPlay play{
        rules::OwnSeatBit(state), wire::local_play::kPlay, static_cast<std::uint8_t>(size), {}};
    // The cards in the order the classification gives them, each raised card used once.
    std::vector<RaisedCard> ordered;
    // Each classified card takes the first unused raised card with the same rank and suit flag, so
    // duplicates map to separate images; unmatched raised cards then follow in hand order, giving
    // one id per raised card.
    for (int k = 0; k < n; ++k) {
        const rules::CardCode wanted = state.selection.cards[static_cast<std::size_t>(k)];
        for (RaisedCard& r : raised) {
            if (r.used || rules::RankValue(r.card) != rules::RankValue(wanted) ||
                rules::SuitFlag(r.card) != rules::SuitFlag(wanted))
                continue;
            r.used = true;
            ordered.push_back(r);
            break;
        }
    }
    for (const RaisedCard& r : raised)
        if (!r.used)
            ordered.push_back(r);
    for (int k = 0; k < n; ++k)
        play.ids.push_back(
            static_cast<std::uint8_t>(rules::CardId(ordered[static_cast<std::size_t>(k)].card)));

    // Without an owed action the play stops here: nothing is sent, recorded or moved off the hand.
    if (!state.ActionOwed)
        return;
    rules::EndOwnAction(state);
    net::GameFrame frame = wire::BuildLocalPlay(play);
    net::SendFrame(client.net, frame);

    // The sent play becomes the play others must beat, with its cards in the order sent.
    state.LastPlayCount = static_cast<std::int16_t>(size);
    state.LastPlayCardCount = static_cast<std::int16_t>(n);
    for (int k = 0; k < n; ++k) {
        const RaisedCard& played = ordered[static_cast<std::size_t>(k)];
        PlaceOnTable(client, k, n, played);
        state.CurrentTrickCards[0].images[static_cast<std::size_t>(k)] =
            static_cast<std::int16_t>(played.image);
        state.LastPlayCards[static_cast<std::size_t>(k)] = rules::ShortCard(played.card);
    }
    state.CurrentTrickCards[0].count = static_cast<std::int16_t>(n);
    // CloseUpHand drops the raised slots, so an empty hand after it means this play used the last
    // cards.
    CloseUpHand(client);

    // Only three finishing places are given; FinishCount picks the place picture and then advances
    // for the next seat that empties.
    if (rules::HandCount(state.seats[0]) == 0 && state.FinishCount < 3) {
        ui::Control& badge = client.tableWindow.first[0];
        SetResourcePicture(
            badge, client.pictures.finishingPlace[static_cast<std::size_t>(state.FinishCount)]);
        badge.visible = true;
        client.tableWindow.zorder.BringToFront(badge);
        ++state.FinishCount;
    }
    client.ChuPai.visible = false;
}

}  // namespace vantry::table
