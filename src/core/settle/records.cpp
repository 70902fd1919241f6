/*
 * Keeps the records board (the Hero window) of the deals played at a seating and stores each
 * settlement board (the Score window) as a section of an INI-style info file. At settlement,
 * AddDealResult adds each position's amount and running total, and FinishDealRow then appends the
 * deal number and scrolls every column to its end. SaveDealRecord next writes the board under the
 * section of that same number, and LoadDealRecord reads it back. SelectHeroRow keeps the five Hero
 * lists on one row, and EmptyBoards resets both boards, the totals and the file together.
 */
#include "settle/records.h"

#include <cmath>
#include <cstdio>

#include "settle/amounts.h"
#include "settle/settlement_board.h"
#include "text/numbers.h"
#include "ui/list_box.h"

namespace vantry::settle {
namespace {

// Deal numbers are padded to this width so they line up right-aligned in the Num list.
constexpr int kNumWidth = 12;

std::string NameKey(int p) {
    return "name( " + std::to_string(p) + " )";
}
std::string PictureKey(int p) {
    return "PicIndex( " + std::to_string(p) + " )";
}
std::string CountKey(int i) {
    return "count( " + std::to_string(i) + " )";
}
std::string LineKey(int i, int j) {
    return CountKey(i) + "( " + std::to_string(j) + " )";
}
std::string ColorKey(int p) {
    return CountKey(p) + " ForeColor";
}

}  // namespace

void AddDealResult(ui::HeroWindow& hero, RecordsState& records, int p, double finalAmount,
                   bool won) {
    // p & 3 keeps any position within the four columns; for example, 5 maps to 1.
    const std::size_t at = static_cast<std::size_t>(p & 3);
    // The amount arrives unsigned and won decides the sign.
    const std::string amount = text::PlainNumber(finalAmount);
    if (won) {
        hero.Grade[at].rows.push_back(amount);
        records.HeroTotals[at] += finalAmount;
    } else {
        // A loss of 120 is listed as -120 and subtracted from the total. A zero loss shows as a
        // plain 0 with no minus.
        hero.Grade[at].rows.push_back(finalAmount == 0 ? amount : "-" + amount);
        records.HeroTotals[at] -= finalAmount;
    }
    // The total caption is rewritten from the running sum on every deal, not recomputed from the
    // list.
    hero.sunScore[at].caption = text::PlainNumber(records.HeroTotals[at]);
}

void FinishDealRow(ui::HeroWindow& hero, RecordsState& records) {
    // The count goes up first, so the first deal of a seating is 1. It matches both the row just
    // added and the section number SaveBoard writes next.
    ++records.DealNumber;
    std::string number = std::to_string(records.DealNumber);
    // For example, deal 7 becomes eleven spaces followed by 7.
    if (number.size() < kNumWidth)
        number.insert(0, kNumWidth - number.size(), ' ');
    hero.Num.rows.push_back(number);
    // The board shows its latest deals: every column scrolled to its last row.
    for (ui::Control* list :
         {&hero.Num, &hero.Grade[0], &hero.Grade[1], &hero.Grade[2], &hero.Grade[3]})
        ui::ScrollListToEnd(*list);
}

std::string DealSection(int n) {
    return "juNum:" + std::to_string(n);
}

void SaveDealRecord(files::classIniFile& file, const ui::ScoreWindow& score, int n,
                    const std::array<SeatIdentity, 4>& seats) {
    // The whole deal goes into the file in one write.
    files::IniDocument doc = files::IniDocument::Read(file.INIFileName);
    const std::string section = DealSection(n);
    for (int p = 0; p < 4; ++p) {
        const SeatIdentity& seat = seats[static_cast<std::size_t>(p)];
        doc.Set(section, NameKey(p), seat.name);
        // A missing avatar (-1) is written as an empty value, and LoadDealRecord skips an empty
        // picture.
        doc.Set(section, PictureKey(p),
                seat.pictureIndex >= 0 ? std::to_string(seat.pictureIndex) : "");
    }
    for (int i = 0; i < 8; ++i) {
        const auto& rows = score.State[static_cast<std::size_t>(i)].rows;
        doc.Set(section, CountKey(i), std::to_string(rows.size()));
        for (std::size_t j = 0; j < rows.size(); ++j)
            doc.Set(section, LineKey(i, static_cast<int>(j)), rows[j]);
    }
    // Only the first four lists have their colour stored, as the number ValueFromColor gives.
    for (int p = 0; p < 4; ++p) {
        const ui::Color c = score.State[static_cast<std::size_t>(p)].foreColor;
        doc.Set(section, ColorKey(p), std::to_string(ValueFromColor(c)));
    }
    doc.Write(file.INIFileName);
}

void LoadDealRecord(const files::classIniFile& file, ui::ScoreWindow& score, int n,
                    int (*avatarPicture)(int index)) {
    if (n == 0)
        return;
    const files::IniDocument doc = files::IniDocument::Read(file.INIFileName);
    const std::string section = DealSection(n);
    for (int p = 0; p < 4; ++p) {
        const std::size_t at = static_cast<std::size_t>(p);
        // A name is overwritten even when it is missing (an empty caption). A picture is replaced
        // only when one was stored and maps to an id above 0, so a missing avatar leaves the
        // picture already shown.
        score.ID[at].caption = doc.Get(section, NameKey(p));
        const std::string picture = doc.Get(section, PictureKey(p));
        if (!picture.empty()) {
            const int index = static_cast<int>(LeadingValue(picture));
            if (const int id = avatarPicture(index); id > 0)
                score.Tou[at].picture = {id, {}, {}};
        }
    }
    for (int i = 0; i < 8; ++i) {
        const std::string count = doc.Get(section, CountKey(i));
        // The first missing count ends the whole load, leaving the later lists and all four
        // colours as they were.
        if (count.empty())
            return;
        // A count damaged by hand is read as far as it is a number, within reason.
        const double wanted = std::floor(LeadingValue(count));
        // For example, a count of 3.7 gives 3 lines, -2 gives 0 and 10000 is capped at 4096.
        const std::size_t lines = wanted < 0 ? 0 : wanted > 4096 ? 4096 : std::size_t(wanted);
        auto& rows = score.State[static_cast<std::size_t>(i)].rows;
        // After the resize the list has exactly lines rows. New rows start as a single space, and
        // a missing or empty stored line also becomes a space.
        rows.resize(lines, " ");
        for (std::size_t j = 0; j < lines; ++j) {
            const std::string line = doc.Get(section, LineKey(i, static_cast<int>(j)));
            rows[j] = line.empty() ? " " : line;
        }
    }
    for (int p = 0; p < 4; ++p) {
        const double value = LeadingValue(doc.Get(section, ColorKey(p)));
        // Any value outside 0..16777215, the 24-bit range, becomes colour value 0.
        const auto bgr = value >= 0 && value <= 16777215 ? static_cast<std::uint32_t>(value) : 0u;
        score.State[static_cast<std::size_t>(p)].foreColor = ColorFromValue(bgr);
    }
}

void SelectHeroRow(ui::HeroWindow& hero, int row, int topRow) {
    // The length of Num bounds the row for all five lists.
    if (row < 0 || row >= static_cast<int>(hero.Num.rows.size()))
        return;
    for (ui::Control* list :
         {&hero.Num, &hero.Grade[0], &hero.Grade[1], &hero.Grade[2], &hero.Grade[3]}) {
        list->selectedRow = row;
        list->topRow = topRow;
    }
}

void EmptyBoards(ui::ScoreWindow& score, ui::HeroWindow& hero, RecordsState& records,
                 const std::string& infoFile) {
    for (std::size_t p = 0; p < 4; ++p) {
        score.ID[p].caption.clear();
        score.Tou[p].picture = {};
        hero.ID[p].caption.clear();
        hero.Tou[p].picture = {};
        hero.sunScore[p].caption.clear();
    }
    for (auto& list : score.State)
        ui::ClearList(list);
    for (ui::Control* list :
         {&hero.Num, &hero.Grade[0], &hero.Grade[1], &hero.Grade[2], &hero.Grade[3]})
        ui::ClearList(*list);
    score.window.visible = false;
    hero.window.visible = false;
    // Resetting the records puts the deal number back to 0, so the next seating's first deal is
    // again 1 and reuses section juNum:1.
    records = {};
    // The result of std::remove is not checked; a file that does not exist leaves nothing to
    // delete.
    std::remove(infoFile.c_str());
}

}  // namespace vantry::settle
