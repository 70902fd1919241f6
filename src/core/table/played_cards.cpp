/*
 * Draws the cards that move between the hands and the table for each screen position. Each
 * position's cards use images 0 to 5. The local seat's slots name the image of each card. For the
 * other seats, GivenUpCount marks the first image past the given-up cards, so ShowPlay and
 * RedrawTurnedUpHand draw from there on. ShowPlay turns a seat's current trick into its previous
 * trick before drawing the new cards. The seat with a face-up hand is tracked in RevealedCards,
 * whose cards become Gone as they are played or given up. Every change to the local hand ends in
 * LayOutHand, which repositions the cards still held.
 */
#include "table/played_cards.h"

#include <algorithm>
#include <cmath>

#include "rules/table_state.h"
#include "sound/sound.h"
#include "table/bubbles.h"
#include "table/hand.h"
#include "table/layout.h"
#include "wire/codes.h"

namespace vantry::table {
namespace {

using rules::CardCode;
using ui::Control;

rules::SeatDisplay& Seat(rules::TableState& state, int position) {
    return state.seats[static_cast<std::size_t>(position)];
}

Control& Image(ui::TableWindow& t, int position, int image) {
    return t.CardImages(position)[static_cast<std::size_t>(image)];
}

// Left of card k of a turned-up hand at a position (the hand row layout).
int HandRowLeft(const app::AppState& app, int position, int k, int w, bool firstTime,
                RedrawAfter after) {
    const double sx = app.ScaleX;
    const double offset = k * 0.2 * w;
    // Position 1 starts at 10 on the first draw and at 50 afterwards, position 2 at 400, and the
    // others at 800; each card steps 0.2 of its width, so with w 80, sx 1 and k 2, position 1 on
    // the first draw sits at 42.
    switch (position) {
        case 1:
            return static_cast<int>(std::lround((offset + (firstTime ? 10 : 50)) * sx));
        case 2:
            return static_cast<int>(std::lround((offset + 400) * sx));
        default:
            // On a first draw or after a give-up the base depends on the scale instead of being
            // scaled, 800 at sx 1 and 600 otherwise, and the sum is truncated rather than rounded.
            if (firstTime || after == RedrawAfter::GiveUp)
                return static_cast<int>(offset + (sx == 1.0 ? 800 : 600));
            return static_cast<int>(std::lround((offset + 800) * sx));
    }
}

// Position 2's row sits at 85 and every other row at 250, both scaled vertically.
int HandRowTop(const app::Client& client, int position) {
    return ScaledY(client.app, position == 2 ? 85 : 250);
}

void HideListed(app::Client& client, int position, const rules::PositionCards& cards) {
    // At most 27 entries are read, and entries outside images 0 to 5 are skipped.
    const int rows = std::clamp<int>(cards.count, 0, 27);
    for (int r = 0; r < rows; ++r) {
        const int i = cards.images[static_cast<std::size_t>(r)];
        if (i >= 0 && i <= 5)
            Image(client.tableWindow, position, i).visible = false;
    }
}

// Gives a seat that has just emptied its hand the next finishing place.
void GiveFinishingBadge(app::Client& client, int position) {
    rules::TableState& state = client.tableState;
    // After the third finishing place no further badge is given.
    if (state.FinishCount >= 3)
        return;
    Control& badge = client.tableWindow.first[static_cast<std::size_t>(position)];
    SetResourcePicture(badge,
                       client.pictures.finishingPlace[static_cast<std::size_t>(state.FinishCount)]);
    badge.visible = true;
    client.tableWindow.zorder.BringToFront(badge);
    ++state.FinishCount;
}

}  // namespace

void ShowFan(app::Client& client, int position) {
    // Only seats 1 to 3 have fans, at index position-1, and the picture follows the card count, so
    // a seat holding 4 cards gets fan picture 3.
    if (position < 1 || position > 3)
        return;
    Control& fan = client.tableWindow.shanImage[static_cast<std::size_t>(position - 1)];
    const int count = rules::HandCount(Seat(client.tableState, position));
    if (count < 1) {
        fan.visible = false;
        return;
    }
    SetResourcePicture(fan, client.pictures.fan[static_cast<std::size_t>(position - 1)]
                                               [static_cast<std::size_t>(count - 1)]);
    fan.stretch = false;
    // Sent to the back so the fan lies behind the seat's card images.
    client.tableWindow.zorder.SendToBack(fan);
    fan.visible = true;
}

void RedrawTurnedUpHand(app::Client& client, int position, RedrawAfter after) {
    rules::TableState& state = client.tableState;
    // Images below GivenUpCount hold given-up cards, so the face-up hand starts at the next image,
    // while k counts the drawn cards for the row position.
    int image = state.GivenUpCount[static_cast<std::size_t>(position)];
    int k = 0;
    for (const rules::RevealedCard& card : state.RevealedCards) {
        if (card.state != rules::RevealedCard::InHand)
            continue;
        // Once image 5 has been used, the remaining in-hand cards are not drawn.
        if (image < 0 || image > 5)
            return;
        Control& c = Image(client.tableWindow, position, image);
        c.stretch = false;
        // The picture code is rank+16·BitIndex(suit); rank 5 in a suit with bit index 2 gives 37.
        SetCardPicture(client, position, image, card.rank + 16 * rules::BitIndex(card.suit));
        c.Move(HandRowLeft(client.app, position, k, c.width, false, after),
               HandRowTop(client, position));
        c.visible = true;
        client.tableWindow.zorder.BringToFront(c);
        ++image;
        ++k;
    }
}

namespace {

void RemoveSlot(rules::SeatDisplay& hand, int s) {
    // Shifts the later slots down by one so that slot order stays hand order.
    for (int j = s; j + 1 < rules::HandCount(hand); ++j)
        hand.slots[static_cast<std::size_t>(j)] = hand.slots[static_cast<std::size_t>(j + 1)];
    --hand.count;
}

void LayOutHand(app::Client& client);

}  // namespace

void CloseUpHand(app::Client& client) {
    rules::SeatDisplay& hand = Seat(client.tableState, 0);
    int s = 0;
    while (s < rules::HandCount(hand)) {
        // After a removal the next card moves into slot s, so s advances only past the cards that
        // are kept.
        if (IsRaised(client, hand.slots[static_cast<std::size_t>(s)].image))
            RemoveSlot(hand, s);
        else
            ++s;
    }
    LayOutHand(client);
}

void TakePlayedCardsFromHand(app::Client& client, const wire::PlayBroadcast& play) {
    rules::SeatDisplay& hand = Seat(client.tableState, 0);
    bool taken = false;
    for (const wire::Card& card : play.cards) {
        // Each broadcast card removes the first slot with the same code and hides its image; a
        // card not in the hand, such as one removed when the local play was sent, is ignored.
        for (int s = 0; s < rules::HandCount(hand); ++s) {
            const rules::HandSlot slot = hand.slots[static_cast<std::size_t>(s)];
            if (slot.card != rules::CardCodeOf(card))
                continue;
            if (slot.image >= 0 && slot.image <= 5)
                Image(client.tableWindow, 0, slot.image).visible = false;
            RemoveSlot(hand, s);
            taken = true;
            break;
        }
    }
    if (taken)
        LayOutHand(client);
}

namespace {

void LayOutHand(app::Client& client) {
    const rules::SeatDisplay& hand = Seat(client.tableState, 0);
    // Cards step 0.22 of a card width at scale 1 and 0.3 otherwise; with sx 1 and a width of 90,
    // slot 2 sits at 400+2·0.22·90 = 439.6, rounded to 440.
    const double f = client.app.ScaleX == 1.0f ? 0.22 : 0.3;
    // The step of a card in the hand; image 0 may lie on the table at the
    // narrower size of a played card, so its current width is not used.
    const int width = ScaledX(client.app, 90);
    for (int i = 0; i < rules::HandCount(hand); ++i) {
        const int image = hand.slots[static_cast<std::size_t>(i)].image;
        if (image < 0 || image > 5)
            continue;
        Control& c = Image(client.tableWindow, 0, image);
        c.visible = false;
        // Only left changes; the top and size of each image are kept.
        c.left = static_cast<int>(std::lround((400 + i * f * width) * client.app.ScaleX));
        c.visible = true;
    }
}

}  // namespace

void ShowDealtHand(app::Client& client, const wire::DealStart& deal) {
    sound::PlayEffect(client.sound, client.ports.sound, sound::Effect::Deal);
    rules::SeatDisplay& hand = Seat(client.tableState, 0);
    for (const wire::Card& card : deal.cards) {
        // A negative count is treated as empty; dealt cards are appended after any cards already
        // held, stopping at kHandSlots.
        if (hand.count < 0)
            hand.count = 0;
        if (hand.count >= rules::kHandSlots)
            break;
        hand.slots[static_cast<std::size_t>(hand.count)].card = rules::CardCodeOf(card);
        ++hand.count;
    }
    DrawDealtHand(client);
    for (int p = 1; p < 4; ++p) {
        rules::SeatDisplay& seat = Seat(client.tableState, p);
        // Every other seat starts with six hidden cards whose slots point at images in order, and
        // with fan picture 5, the one ShowFan uses for a count of 6.
        seat.count = 6;
        for (int i = 0; i < rules::kHandSlots; ++i)
            seat.slots[static_cast<std::size_t>(i)].image = static_cast<std::int16_t>(i);
        Control& fan = client.tableWindow.shanImage[static_cast<std::size_t>(p - 1)];
        SetResourcePicture(fan, client.pictures.fan[static_cast<std::size_t>(p - 1)][5]);
        fan.stretch = false;
        client.tableWindow.zorder.BringToFront(fan);
        fan.visible = true;
    }
}

void ShowTurnedUpHand(app::Client& client, const wire::DealStart& hand, int position) {
    if (position < 1 || position > 3)
        return;
    rules::TableState& state = client.tableState;
    rules::SeatDisplay& seat = Seat(client.tableState, position);
    // Copies no more cards than RevealedCards can hold, and every copied card starts InHand.
    for (std::size_t i = 0; i < hand.cards.size() && i < state.RevealedCards.size(); ++i) {
        const wire::Card& card = hand.cards[i];
        seat.slots[i].card = rules::CardCodeOf(card);
        state.RevealedCards[i] = {card.rank, card.suit, card.id, rules::RevealedCard::InHand};
    }
    client.tableWindow.shanImage[static_cast<std::size_t>(position - 1)].visible = false;
    // Draws HandCount cards from image 0 with the first-time row layout; GivenUpCount is not read
    // here.
    for (int i = 0; i < rules::HandCount(seat); ++i) {
        seat.slots[static_cast<std::size_t>(i)].image = static_cast<std::int16_t>(i);
        Control& c = Image(client.tableWindow, position, i);
        c.stretch = false;
        SetCardPicture(client, position, i,
                       rules::PictureCode(seat.slots[static_cast<std::size_t>(i)].card));
        c.Move(HandRowLeft(client.app, position, i, c.width, true, RedrawAfter::Play),
               HandRowTop(client, position));
        c.visible = true;
        client.tableWindow.zorder.BringToFront(c);
    }
}

void ShowPlay(app::Client& client, const wire::PlayBroadcast& play) {
    rules::TableState& state = client.tableState;
    // The broadcasting seat's screen position relative to the local seat; 0 is the local player.
    const int p = rules::ScreenPosition(play.seat, rules::OwnSeatBit(state));
    const int n = static_cast<int>(play.cards.size());
    const std::size_t pi = static_cast<std::size_t>(p);

    sound::PlayEffect(client.sound, client.ports.sound, sound::Effect::PlayShown);
    if (p == 0)
        return;  // the local play is drawn when it is sent

    // The seat's last cards become its previous trick.
    if (p != state.RevealedSeat)
        HideListed(client, p, state.PreviousTrickCards[pi]);
    // The current trick becomes the previous one: its images 0 to 5 are hidden, and indices up to
    // 6 are copied over.
    rules::PositionCards& current = state.CurrentTrickCards[pi];
    rules::PositionCards& previous = state.PreviousTrickCards[pi];
    previous.count = current.count;
    const int rows = std::clamp<int>(current.count, 0, 27);
    for (int r = 0; r < rows; ++r) {
        const std::int16_t i = current.images[static_cast<std::size_t>(r)];
        if (i >= 0 && i <= 6) {
            if (i <= 5)
                Image(client.tableWindow, p, i).visible = false;
            previous.images[static_cast<std::size_t>(r)] = i;
        }
    }

    // The broadcast play becomes the one to beat: its size and its card count.
    state.LastPlayCount = play.size;
    state.LastPlayCardCount = static_cast<std::int16_t>(n);

    MoveBubbleTo(client.tableWindow, state, p);

    // New cards take images from GivenUpCount on; with g 2 and n 3 they use images 2, 3 and 4.
    const int g = state.GivenUpCount[pi];
    const double sx = client.app.ScaleX;
    const rules::Point16 origin = Seat(client.tableState, p).firstOrigin;
    const int w = client.tableWindow.CardImages(p)[0].width;
    for (int k = 0; k < n; ++k) {
        const int i = g + k;
        // When the images run out, the function returns here, before the current count, the seat
        // count and GivenUpCount below are updated.
        if (i < 0 || i >= 6)
            return;  // no image left: the rest of this play is not drawn
        const wire::Card& played = play.cards[static_cast<std::size_t>(k)];
        const int suit = played.suit;
        const int rank = played.rank;
        if (p == state.RevealedSeat) {
            for (rules::RevealedCard& card : state.RevealedCards)
                if (card.id == played.id)
                    card.state = rules::RevealedCard::Gone;
        }
        // LastPlayCards packs a card as suit+256·rank; rank 3 with suit 2 gives 770.
        state.LastPlayCards[static_cast<std::size_t>(k)] = suit + 256 * rank;
        Control& c = Image(client.tableWindow, p, i);
        SetCardPicture(client, p, i, rank + 16 * rules::BitIndex(suit));
        // The row starts 90·sx·(0.39+0.11n) right of the origin and steps 0.22·w·sx per card,
        // truncated; with n 2 at sx 1 it starts 54 right. w is image 0's width as it stands.
        c.Place(static_cast<int>(origin.x + 90 * sx * (0.39 + 0.11 * n) + 0.22 * k * w * sx),
                origin.y, ScaledX(client.app, 80), ScaledY(client.app, 108));
        c.visible = true;
        client.tableWindow.zorder.BringToFront(c);
        c.stretch = true;
        current.images[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(i);
    }

    current.count = static_cast<std::int16_t>(n);
    rules::SeatDisplay& seat = Seat(client.tableState, p);
    // The hand count never drops below 0, and GivenUpCount advances so the seat's next play uses
    // the following images.
    seat.count = static_cast<std::int16_t>(std::max(0, seat.count - n));
    state.GivenUpCount[pi] = static_cast<std::int16_t>(g + n);

    // A seat with cards left redraws its face-up hand or its fan; a seat with none gets the next
    // finishing badge and has its fan hidden.
    if (seat.count > 0) {
        if (p == state.RevealedSeat)
            RedrawTurnedUpHand(client, p, RedrawAfter::Play);
        else
            ShowFan(client, p);
        return;
    }
    GiveFinishingBadge(client, p);
    client.tableWindow.shanImage[pi - 1].visible = false;
}

void ShowGiveUp(app::Client& client, int p, const std::vector<wire::Card>& cards) {
    const int n = static_cast<int>(cards.size());
    rules::TableState& state = client.tableState;
    const auto pi = static_cast<std::size_t>(p);
    rules::SeatDisplay& seat = state.seats[pi];
    // A give-up fills images 0 to n-1, sets GivenUpCount to n so later plays draw after them, and
    // leaves the hand with kHandSlots-n cards.
    state.CurrentTrickCards[pi].count = static_cast<std::int16_t>(n);
    state.GivenUpCount[pi] = static_cast<std::int16_t>(n);
    seat.count = static_cast<std::int16_t>(rules::kHandSlots - n);
    const bool revealed = p == state.RevealedSeat;
    if (revealed) {
        for (int k = 0; k < n; ++k)
            for (rules::RevealedCard& card : state.RevealedCards)
                if (card.id == cards[static_cast<std::size_t>(k)].id)
                    card.state = rules::RevealedCard::Gone;
    }
    auto& images = client.tableWindow.CardImages(p);
    for (int k = 0; k < n; ++k) {
        const auto ki = static_cast<std::size_t>(k);
        state.CurrentTrickCards[pi].images[ki] = static_cast<std::int16_t>(k);
        const rules::CardCode card = rules::CardCodeOf(cards[ki]);
        // Stops at the first picture that cannot be set, so the remaining cards and the hand
        // redraw below are skipped.
        if (!SetCardPicture(client, p, k, rules::PictureCode(card)))
            return;
        ui::Control& c = images[ki];
        // Given-up cards fan rightward from the origin by 0.2 of the width each, rather than being
        // centred like a play.
        c.Place(static_cast<int>(seat.firstOrigin.x + k * 0.2 * c.width), seat.firstOrigin.y,
                ScaledX(client.app, 80), ScaledY(client.app, 108));
        c.visible = true;
        client.tableWindow.zorder.BringToFront(c);
        c.stretch = true;
    }
    BringDeclarationButtonsToFront(client.tableWindow);
    if (revealed)
        RedrawTurnedUpHand(client, p, RedrawAfter::GiveUp);
    else
        ShowFan(client, p);
}

void ShowOwnGiveUp(app::Client& client) {
    rules::TableState& state = client.tableState;
    rules::SeatDisplay& hand = Seat(client.tableState, 0);
    ui::TableWindow& t = client.tableWindow;
    int n = 0;
    // The first pass counts the raised cards so the centred row knows n before any card is placed.
    for (int s = 0; s < rules::HandCount(hand); ++s)
        if (IsRaised(client, hand.slots[static_cast<std::size_t>(s)].image))
            ++n;
    const double sx = client.app.ScaleX;
    const rules::Point16 origin = hand.firstOrigin;
    int k = 0;
    for (int s = 0; s < rules::HandCount(hand); ++s) {
        const rules::HandSlot& slot = hand.slots[static_cast<std::size_t>(s)];
        if (!IsRaised(client, slot.image))
            continue;
        Control& c = Image(client.tableWindow, 0, slot.image);
        c.visible = false;
        c.width = t.cardImage1[0].width;
        c.height = t.cardImage1[0].height;
        c.top = origin.y - 60;
        // Raised cards go 60 above the origin at the size of cardImage1[0], centred by
        // 90·sx·(0.11n+0.39), and each is recorded as current trick and last play in hand order.
        c.left = static_cast<int>(origin.x - 90 * sx * (0.11 * n + 0.39) + 0.22 * k * c.width * sx);
        c.visible = true;
        SetCardPicture(client, 0, slot.image, rules::PictureCode(slot.card));
        t.zorder.BringToFront(c);
        state.CurrentTrickCards[0].images[static_cast<std::size_t>(k)] = slot.image;
        state.LastPlayCards[static_cast<std::size_t>(k)] = rules::ShortCard(slot.card);
        ++k;
    }
    state.CurrentTrickCards[0].count = static_cast<std::int16_t>(n);
    CloseUpHand(client);
}

}  // namespace vantry::table
