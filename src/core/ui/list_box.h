#pragma once
// List boxes as a person sees them: rows of one height for the box's font, as
// many whole rows as fit, and a top row that the wheel and the scroll bar move.
// The renderer draws and hit-tests with these same numbers, so a row the logic
// names is the row on screen.

#include <algorithm>

#include "ui/control.h"

namespace vantry::ui {

// One row: the font's line at 96 dots per inch and four pixels of spacing; a
// box lower than that (a one-line ticker) has a row as high as the box.
inline int ListRowHeight(const Control& list) {
    const int line = (list.fontSize * 4 + 2) / 3 + 4;
    return std::clamp(line, 1, std::max(1, list.height));
}

// The whole rows that fit in the box (at least one).
inline int VisibleListRows(const Control& list) {
    return std::max(1, list.height / ListRowHeight(list));
}

// More rows than fit: the box shows its scroll bar.
inline bool ListOverflows(const Control& list) {
    return static_cast<int>(list.rows.size()) > VisibleListRows(list);
}

// The greatest top row: the last row stands at the bottom of the box.
inline int LastTopRow(const Control& list) {
    return std::max(0, static_cast<int>(list.rows.size()) - VisibleListRows(list));
}

// The top row as shown; a top row left beyond the rows is taken back.
inline int ShownTopRow(const Control& list) {
    return std::clamp(list.topRow, 0, LastTopRow(list));
}

// Scrolls so that `row` is the top row, as far as the rows allow.
inline void ScrollListTo(Control& list, int row) {
    list.topRow = std::clamp(row, 0, LastTopRow(list));
}

inline void ScrollListToEnd(Control& list) {
    list.topRow = LastTopRow(list);
}

// The row at `y` pixels from the top of the box; -1 where there is none.
inline int ListRowAt(const Control& list, int y) {
    if (y < 0)
        return -1;
    const int row = ShownTopRow(list) + y / ListRowHeight(list);
    return row < static_cast<int>(list.rows.size()) ? row : -1;
}

// Empties the list: no rows, no selection, back at the top.
inline void ClearList(Control& list) {
    list.rows.clear();
    list.selectedRow = -1;
    list.topRow = 0;
}

}  // namespace vantry::ui
