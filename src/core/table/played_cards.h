#pragma once
// Cards leaving the hands, drawn on the table: the deal, a hand turned face
// up, another seat's play and the give-ups.

#include "app/client.h"
#include "wire/messages.h"

namespace vantry::table {

// The local six cards of a deal start, drawn and sorted; the other seats get
// their six-card fans.
void ShowDealtHand(app::Client& client, const wire::DealStart& deal);
// Another seat's six cards, turned face up for everyone.
void ShowTurnedUpHand(app::Client& client, const wire::DealStart& hand, int position);
// A play broadcast with at least one card.
void ShowPlay(app::Client& client, const wire::PlayBroadcast& play);
// The local player's valid give-up: the raised cards go to the table.
void ShowOwnGiveUp(app::Client& client);

// Another seat gives cards up (0..6): they lie fanned at its first origin and
// its hand (the fan, or the face-up cards) shrinks.
void ShowGiveUp(app::Client& client, int position, const std::vector<wire::Card>& cards);

// The fan of a seat for its card count, or hidden at 0; sent behind the cards.
void ShowFan(app::Client& client, int position);
// The remaining cards of the turned-up seat, redrawn from its next free image.
enum class RedrawAfter { Play, GiveUp };
void RedrawTurnedUpHand(app::Client& client, int position, RedrawAfter after);
// The local hand closes up over the cards that left it and is laid out again.
void CloseUpHand(app::Client& client);
// A play of the local seat that the client did not send (the server played
// for it while it was away, or in place of a refused play): its cards leave
// the hand. A play the client sent left the hand when it was sent, so its
// cards are no longer found there.
void TakePlayedCardsFromHand(app::Client& client, const wire::PlayBroadcast& play);

}  // namespace vantry::table
