#pragma once
// Whose turn it is and which side each seat is on, drawn over the design's
// table: a frame around the avatar of the seat to act, "庄" beside the
// declarer and "友" beside the friend once they are known, and the
// declarations of the deal in order with the deal's multiplier.
//
// The client is told whose turn it is only for play turns (every play
// broadcast names the next player) and for its own declaration turns; a
// declaration turn of another seat is marked only if the server names it.
// The sides come from the declarations: a contract (宣, 摊, 报, 摊报) makes
// its seat the declarer, alone against three; 找朋友 makes its seat the
// declarer of a two-against-two deal whose friend is known once the friend
// shows (跟亮). The multiplier counts as the practice server does.

#include <cstdint>
#include <string>

#include "app/client.h"
#include "table/marks_state.h"
#include "wire/messages.h"

namespace vantry::table {

// The deal's multiplier stops here.
inline constexpr int kMaxDealMultiplier = 256;

// The sides after one more declaration (no client needed: the cases are
// tested one by one). An unknown code changes nothing and is not kept.
void RecordDeclaration(DealSides& sides, const DeclarationEntry& entry);
// The contract's factor doubled once for every doubling, at most 256.
int DealMultiplier(const DealSides& sides);
// One row of the declaration list: "宣　北风", "舍2张　北风".
std::string DeclarationRow(const DeclarationEntry& entry);

// The hooks, one call each from the handlers.
// A declaration turn (type 2), for whichever seat it names.
void MarkDeclarationTurn(app::Client& client, std::uint8_t seatByte);
// A declaration broadcast (type 3) that names one seat.
void MarkDeclaration(app::Client& client, const wire::Declaration& declaration);
// A play broadcast (type 6): `next` acts now; a byte naming no seat ends the turns.
void MarkPlayTurn(app::Client& client, std::uint8_t next);
// The table is cleared: every mark goes, the keyboard focus too.
void ClearMarks(app::Client& client);

// Brings the marks and the keyboard focus in line with the table (every
// main-loop tick and after each hook). Nothing is shown with the options off.
// True when a mark changed.
bool RefreshMarks(app::Client& client);

}  // namespace vantry::table
