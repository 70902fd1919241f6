#include "chat/chat_lines.h"

#include <algorithm>

#include "text/gbk.h"

namespace vantry::chat {
namespace {

// The five names of the filter are supplied by whoever configures the build.
constexpr const char* kBuildTimeNames[] = {
#include "chat_filter_names.inc"
    nullptr};

constexpr const char* kFixedWords[] = {"他妈的", "她妈的", "它妈的", "婊子养的", "婊子",
                                       "淫",     "色情",   "黄色",   "shit",     "fuck"};

// The history keeps at most this many lines; the oldest go first. The chat
// box empties it at a key press once it holds more than 100 lines, but a
// player who only reads would otherwise see it grow for the whole sitting.
constexpr std::size_t kHistoryMaxLines = 1000;

void RemoveAll(std::string& text, const std::string& word) {
    std::size_t at = 0;
    while ((at = text.find(word, at)) != std::string::npos)
        text.erase(at, word.size());
}

}  // namespace

const std::vector<std::string>& FilteredWords() {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> all;
        for (const char* name : kBuildTimeNames)
            if (name && *name)
                all.emplace_back(name);
        for (const char* word : kFixedWords)
            all.emplace_back(word);
        return all;
    }();
    return words;
}

std::string FilterChat(std::string_view text) {
    std::string out(text);
    for (const std::string& word : FilteredWords())
        RemoveAll(out, word);
    return out;
}

std::vector<std::string> WrapLines(std::string_view text, std::size_t width) {
    std::vector<text::GbkChar> chars = text::GbkChars(text.substr(0, text.find('\0')));
    const std::size_t n = chars.size();
    std::vector<std::string> lines;
    auto join = [&](std::size_t from, std::size_t to) {  // 1-based, inclusive
        std::string line;
        for (std::size_t k = from; k <= to; ++k)
            line += chars[k - 1].utf8;
        return line;
    };
    // A line closes when the columns counted so far reach the width. The
    // first line takes the character that closes it; later lines leave it
    // for the next line and end with a space.
    std::size_t start = 1;
    std::size_t col = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        if (i == n || col >= width) {
            if (lines.empty()) {
                lines.push_back(join(start, i));
                start = i + 1;
            } else if (i == n) {
                lines.push_back(join(start, n) + " ");
            } else {
                lines.push_back(join(start, i - 1) + " ");
                start = i;
            }
            col = 0;
        }
        col += chars[i - 1].bytes.size() == 1 ? 1 : 2;
    }
    return lines;
}

void AddWrapped(ui::Control& list, std::string_view text, std::size_t width) {
    for (std::string& line : WrapLines(text, width))
        list.rows.push_back(std::move(line));
    if (list.rows.size() > kHistoryMaxLines)
        list.rows.erase(list.rows.begin(),
                        list.rows.end() - static_cast<std::ptrdiff_t>(kHistoryMaxLines));
}

void ScrollToEnd(ui::Control& list) {
    list.topRow = std::max(0, static_cast<int>(list.rows.size()) - 1);
}

void AddToHistory(ui::Control& history, std::string_view text) {
    AddWrapped(history, text, kHistoryWidth);
    ScrollToEnd(history);
}

void ShowInTicker(ui::Control& first, ui::Control& second, const std::string& line) {
    if (!second.rows.empty()) {
        first.rows.assign(1, second.rows.back());
        second.rows.assign(1, line);
    } else if (!first.rows.empty()) {
        second.rows.assign(1, line);
    } else {
        first.rows.assign(1, line);
    }
}

}  // namespace vantry::chat
