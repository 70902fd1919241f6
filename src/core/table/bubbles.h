#pragma once
// The speech bubbles `Speak` beside the seats. At most one stands at a time,
// at `BubblePosition`: a seat that speaks takes the bubble from the seat that
// spoke before. A declaration's bubble goes again after about a second.

#include "rules/table_state.h"
#include "ui/table_window.h"

namespace vantry::table {

// The bubble moves to this seat: another seat's bubble goes.
void MoveBubbleTo(ui::TableWindow& t, rules::TableState& state, int position);

// Shows the seat's bubble, with the picture it was given, in front.
void ShowBubble(ui::TableWindow& t, int position);

// A declaration's bubble: moved to the seat, shown, and timed.
void ShowDeclarationBubble(ui::TableWindow& t, rules::TableState& state, int position);

// A step of the main-loop tick: once a declaration's bubble has been shown,
// every second takes away the bubble that stands then. True when it did.
bool StepBubbleTimeout(ui::TableWindow& t, rules::TableState& state);

// The table is left: no bubble is timed any more.
void StopBubbleTimeout(rules::TableState& state);

void HideBubble(ui::TableWindow& t, int position);

}  // namespace vantry::table
