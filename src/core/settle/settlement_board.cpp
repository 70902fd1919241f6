/*
 * Turns the four settlement records and the table's inputs into the eight text lists of the
 * settlement board, the colours of lists 0..3 and one outcome per record. BuildBoard fills lists
 * 0..3 row by row, so rows line up across columns as long as each record pushes the same number of
 * rows. Plugin lines are split, stripped of their trailing colour field and padded to the longest
 * block. The records are then scanned twice: first for winners and the declarer, then to write
 * each player's rows and summary, which is also copied into list p + 4.
 */
#include "settle/settlement_board.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "settle/amounts.h"
#include "text/gbk.h"
#include "text/numbers.h"

namespace vantry::settle {
namespace {

// Negative values and values above this one give no colour.
constexpr std::uint32_t kMaxColor = 16777215;

// The last 8 characters of a plugin line part as a colour, when they are a number.
std::optional<std::uint32_t> ColorSuffix(const std::string& part) {
    // Counts and cuts with text::CharCount and text::FirstChars, so the tail is the last 8
    // characters: for a part of 10 characters skip is 2, and for 5 characters skip is 0 and the
    // tail is the whole part.
    const std::size_t chars = text::CharCount(part);
    const std::size_t skip = chars > 8 ? chars - 8 : 0;
    const std::string tail = part.substr(text::FirstChars(part, skip).size());
    std::string_view s = tail;
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    if (s.empty())
        return std::nullopt;
    double value = 0;
    // The whole trimmed tail must parse as one number, so "12ab" or an inner space gives no
    // colour; a fraction passes, and the cast below drops it, so "255.7" gives 255.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    if (value < 0 || value > kMaxColor)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Always yields at least one part: "" gives one empty part and "a||b" gives "a", "" and "b". Past
// the last separator, npos - start still exceeds what remains, so substr takes the rest.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// "舍3件：× 8": a multiplier line, left out when 2^n does not fit 16 bits.
void AddPowerLine(std::vector<std::string>& list, std::uint8_t n, const char* before,
                  const char* after) {
    // With n at 0 one empty row keeps the row count; n from 1 to 14 adds a row, where n 3 ends in
    // "× 8"; 15 and above add no row.
    if (n == 0) {
        list.emplace_back();
    } else if (n < 15) {
        list.push_back(std::string(before) + std::to_string(n) + after + "× " +
                       std::to_string(1 << n));
    }
}

}  // namespace

// Swaps the low and high bytes, keeps the middle byte and drops bits above 24: 0x0000FF gives
// 0xFF0000.
ui::Color ColorFromValue(std::uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

std::uint32_t ValueFromColor(ui::Color rgb) {
    // The byte swap is its own inverse, so the same function converts back.
    return ColorFromValue(rgb);
}

Board BuildBoard(const std::array<wire::Settlement, 4>& records, const BoardInputs& in) {
    Board b;
    auto& State = b.State;

    // Every list 0..3 opens with the same three rows: the starting coins, a blank and the room
    // stake, which is read from the fourth record only.
    for (int p = 0; p < 4; ++p) {
        State[p].push_back("初始：" + in.startCoinCaptions[p]);
        State[p].emplace_back();
    }
    const std::string baseStake = std::to_string(records[3].baseStake);
    for (int p = 0; p < 4; ++p)
        State[p].push_back("房间底金：" + baseStake + "金币");

    std::array<double, 4> bonus{};
    std::array<std::size_t, 4> lines{};
    std::size_t maxLines = 0;
    for (int p = 0; p < 4; ++p) {
        // Stays black unless a part ends in a colour; when several parts do, the last one wins.
        b.stateColor[p] = ui::kBlack;
        if (!in.propsLines[p].empty()) {
            const std::vector<std::string> parts = Split(in.propsLines[p], '|');
            for (const std::string& part : parts) {
                if (const auto color = ColorSuffix(part))
                    b.stateColor[p] = ColorFromValue(*color);
                const std::size_t chars = text::CharCount(part);
                // A part of 8 or more characters loses its last 8, so a part of exactly 8 becomes
                // an empty row; shorter parts are shown whole.
                State[p].push_back(chars >= 8 ? text::FirstChars(part, chars - 8) : part);
            }
            lines[p] = parts.size() + 1;
            State[p].emplace_back();
            bonus[p] = in.propsBonus[p];
        }
        maxLines = std::max(maxLines, lines[p]);
    }
    // Pads with blank rows up to the longest plugin block: with 3 parts at one position (4 rows)
    // and none at another, the second list gets 4 blank rows.
    for (int p = 0; p < 4; ++p)
        State[p].resize(State[p].size() + (maxLines - lines[p]));

    int winners = 0;
    int mode = 0;
    int declarer = -1;
    // When several records qualify, the last one in record order sets mode and declarer; mode 1
    // comes from place 1, mode 2 from place 4.
    for (const wire::Settlement& r : records) {
        winners += r.winner ? 1 : 0;
        // A declarer says so with a 1; byte 77 shows its line for any value
        // above 0 but only a 1 makes a declarer.
        const bool declared = r.declared || r.spread || r.reported || r.spreadReported == 1;
        if (declared && r.place == 1) {
            mode = 1;
            // A record with seat 0 is placed as if its seat bits were 1.
            declarer = in.positionOf(r.seat ? r.seat : 1);
        } else if (declared && r.place == 4) {
            mode = 2;
            declarer = in.positionOf(r.seat ? r.seat : 1);
        }
    }
    // No winner, or all four winners, is handled like two winners, which shows tribute labels
    // instead of places.
    if (winners == 0 || winners == 4)
        winners = 2;

    const double wealth = LeadingValue(in.dealWealthText);
    const bool multiplierActive = wealth != 0 && in.wealthMultiplier != 0;

    for (std::size_t i = 0; i < records.size(); ++i) {
        const wire::Settlement& r = records[i];
        const int p = in.positionOf(r.seat ? r.seat : 1);
        std::vector<std::string>& list = State[static_cast<std::size_t>(p)];

        if (winners == 2) {
            static constexpr std::array<const char*, 5> kTribute = {nullptr, "贡", "非贡", "非留家",
                                                                    "留家"};
            // A place outside 1..4 adds neither row, leaving this list two rows shorter than the
            // others.
            if (r.place >= 1 && r.place <= 4) {
                list.push_back(kTribute[r.place]);
                list.emplace_back();
            }
        } else {
            list.push_back(mode == 2 && p == declarer ? "被打在泥里： × 2"
                                                      : "第 " + std::to_string(r.place) + "名");
            list.emplace_back();
        }
        // From here each record pushes a fixed sequence of rows, with empty strings for flags that
        // are off, so a given row holds the same item in every column.
        list.push_back(r.lostLead ? "丢失出牌权" : "");
        list.push_back(r.findFriend ? (!r.friendDrawn ? "找朋友： × 2" : "找朋友(平局)") : " ");
        list.push_back(r.friendSeat > 0
                           ? "朋友：" +
                                 in.nicknames[static_cast<std::size_t>(in.positionOf(r.friendSeat))]
                           : "");
        list.push_back(r.showedRedAce ? "亮红A × 2" : "");
        list.push_back(r.tookSubsidy ? "吃补助" : "");
        list.push_back(r.declared ? "宣： × 2" : "");
        list.push_back(r.spread ? "摊： × 4" : "");
        list.push_back(r.reported ? "报：  × 4" : "");
        list.push_back(r.spreadReported > 0 ? "摊报： × 8" : "");
        AddPowerLine(list, r.givenUp, "舍", "件：");
        AddPowerLine(list, r.holds, "揣", "次：");
        AddPowerLine(list, r.counterHolds, "反揣", "次：");

        const double S = static_cast<double>(r.subtotal);
        const std::string subtotal = text::PlainNumber(S);
        if (multiplierActive) {
            list.push_back(std::string(21, '-'));
            // The minus comes from the winner flag, not from the sign of S, and a zero never gets
            // one.
            if (r.winner)
                list.push_back("小计： " + subtotal + "金币");
            else
                list.push_back(S == 0 ? "小计：" + subtotal + "金币"
                                      : "小计：- " + subtotal + "金币");
            list.push_back("财富加倍 ×" + in.dealWealthText);
        }
        // With S 150 and a wealth value of 2, T is 300: a winner reads "总分：300金币", a loser "总分：-
        // 300金币".
        const double T = S * wealth;
        const std::string total = text::PlainNumber(T);
        if (r.winner)
            list.push_back("总分：" + total + "金币");
        else
            list.push_back(T == 0 ? "总分： " + total + "金币" : "总分：- " + total + "金币");
        list.push_back(std::string(11, '-'));
        list.push_back(r.capped && in.wealthMultiplier != 0 ? "  金币封顶" : "");

        // The plugin bonus is added before the amount is shown or stored: a final amount of 500
        // with a bonus of 20 gives F 520.
        const double F = static_cast<double>(r.finalAmount) + bonus[static_cast<std::size_t>(p)];
        const std::string amount = text::PlainNumber(F);
        // Outcomes are stored by record order i; position p tells which column they belong to.
        PlayerOutcome& out = b.outcomes[i];
        out.position = p;
        out.finalAmount = F;
        out.coinResult = r.coinResult;
        // Both branches add four rows ending in the total, so the total sits on the same row in
        // every column.
        if (r.coinResult == 1) {
            list.emplace_back();
            list.push_back(in.feeLabelOnly ? in.feeLabel
                                           : in.feeLabel + std::to_string(r.feePercent) + "%");
            list.emplace_back();
            list.push_back("总分：" + amount + "金币");
            out.summary = "最终分：" + amount + "金币";
            out.heroEntry = amount;
        } else {
            list.insert(list.end(), 3, std::string());
            out.summary = F == 0 ? "总分： " + amount + "金币" : "总分：- " + amount + "金币";
            list.push_back(out.summary);
            out.heroEntry = F == 0 ? amount : "-" + amount;
        }
        State[static_cast<std::size_t>(p) + 4].push_back(out.summary);
    }
    return b;
}

}  // namespace vantry::settle
