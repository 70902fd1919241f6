#pragma once
// The lines chat leaves on the table: the word filter, the wrapped lines of
// the chat history and the two-line message ticker.

#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace vantry::chat {

// Width of the history in GBK columns, and how much of a line the ticker shows.
inline constexpr std::size_t kHistoryWidth = 44;
inline constexpr std::size_t kTickerChars = 45;

// Removes every occurrence of each filtered word, in list order: the names
// given at build time (VANTRY_CHAT_FILTER_NAMES), then the fixed words.
std::string FilterChat(std::string_view text);
// The filtered words in the order they are removed.
const std::vector<std::string>& FilteredWords();

// The lines a text is wrapped into at `width` GBK columns (double-byte
// characters count two). The text ends at its first NUL; the lines after
// the first carry a trailing space.
std::vector<std::string> WrapLines(std::string_view text, std::size_t width);
// Adds the wrapped lines of a text to a list.
void AddWrapped(ui::Control& list, std::string_view text, std::size_t width);

// Adds a text to the chat history and scrolls to its last line.
void AddToHistory(ui::Control& history, std::string_view text);
// Scrolls a list so that its last line shows.
void ScrollToEnd(ui::Control& list);

// Puts a line into the ticker: the first line while it is empty, else the
// second, moving the second up when both are taken. Each list shows one line.
void ShowInTicker(ui::Control& first, ui::Control& second, const std::string& line);

}  // namespace vantry::chat
