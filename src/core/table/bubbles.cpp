/*
 * Keeps a single speech bubble on the table. MoveBubbleTo hides the bubble of the seat that spoke
 * before. StepBubbleTimeout, called from the tick, hides a declaration's bubble after 20 ticks.
 */
#include "table/bubbles.h"

#include <cstddef>

namespace vantry::table {
namespace {

constexpr int kBubbleTicks = 20;  // 20 x 50 ms: a bubble stays one second

bool OnTable(int position) {
    return position >= 0 && position < rules::kPositions;
}

}  // namespace

void MoveBubbleTo(ui::TableWindow& t, rules::TableState& state, int position) {
    // Nothing is hidden when the stored position is off the table or is this same seat.
    if (OnTable(state.BubblePosition) && state.BubblePosition != position)
        HideBubble(t, state.BubblePosition);
    state.BubblePosition = static_cast<std::int16_t>(position);
}

void ShowBubble(ui::TableWindow& t, int position) {
    ui::Control& bubble = t.Speak[static_cast<std::size_t>(position)];
    bubble.visible = true;
    t.zorder.BringToFront(bubble);
}

void ShowDeclarationBubble(ui::TableWindow& t, rules::TableState& state, int position) {
    MoveBubbleTo(t, state, position);
    state.BubbleTicks = 0;
    state.BubbleShown = true;
    ShowBubble(t, position);
}

bool StepBubbleTimeout(ui::TableWindow& t, rules::TableState& state) {
    ++state.BubbleTicks;
    // Ticks count on every step. Only with BubbleShown set does the 20th step, and every 20th step
    // after it, hide the standing bubble and restart the count at 0.
    if (state.BubbleTicks < kBubbleTicks || !state.BubbleShown)
        return false;
    if (OnTable(state.BubblePosition))
        HideBubble(t, state.BubblePosition);
    state.BubbleTicks = 0;
    return true;
}

void StopBubbleTimeout(rules::TableState& state) {
    state.BubbleShown = false;
}

void HideBubble(ui::TableWindow& t, int position) {
    t.Speak[static_cast<std::size_t>(position)].visible = false;
}

}  // namespace vantry::table
