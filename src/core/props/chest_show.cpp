/*
 * Runs the props plugin's end-of-deal show and turns the plugin's queued requests into chat text,
 * labels, sent frames or input actions, keeping its state in client.props. Each polling step waits
 * for the plugin's results (StepHeldBoard); with chests, seat 0 picks one of five, or the other
 * seats' groups are opened at random, under a five-second countdown (StepCountdown). The opened
 * chests glide to the centre, the Prop timer counts the bonuses up on a label (OnPropTimer), the
 * chests fly out to the seats and EndShow builds the held settlement board. Glides pump events, so
 * the show's state is checked again after each one.
 */
#include "props/chest_show.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "chat/chat_lines.h"
#include "net/send_frame.h"
#include "props/plugin_host.h"
#include "settle/settlement.h"
#include "settle/settlement_board.h"
#include "text/gbk.h"
#include "text/numbers.h"
#include "wire/messages.h"

namespace vantry::props {
namespace {

constexpr int kChestsPerGroup = 5;
constexpr int kCountdownSeconds = 5;
// StepCountdown counts this many calls as one second.
constexpr int kTicksPerSecond = 20;
// A glide is five steps of 37 ms, about 185 ms in all.
constexpr int kGlideSteps = 5;
constexpr double kGlideStepSeconds = 0.037;
// Label width per display column of text: a 12-column prompt makes a label 168 wide.
constexpr int kLabelCharWidth = 14;
// Requests taken from the plugin in one tick; the rest wait for the next.
constexpr int kMaxRequestsPerTick = 64;
constexpr ui::Color kYellow = 0xFFFF00;
constexpr const char* kCrLf = "\r\n";

// Request kinds as the plugin numbers them in PluginRequest::kind; ActOnRequest ignores any other
// value.
enum RequestKind : std::int16_t {
    kText = 0,
    kLabel = 1,
    kFrame = 2,
    kClick = 3,
    kKey = 4,
    kHover = 5
};

// The plugin's show ends with the settlement board held for it, unless it
// has been built meanwhile (a failing plugin builds it at once).
void BuildHeldBoard(app::Client& client) {
    if (client.props.ShowState == 1)
        settle::BuildSettlementBoard(client, client.settle.KeptRecord);
}

void EndShow(app::Client& client) {
    BuildHeldBoard(client);
    InitShowNext(client, false);
}

// A chest of a group of five, drawn as the show draws it: r x 4 for r in
// [0, 1), to the nearest whole number, ties to the even one.
int RandomChest(app::Client& client) {
    // Below(2^20) / 2^20 gives r in [0, 1) in steps of 2^-20; r = 0.625 gives 2.5, which rounds to
    // 2, and r just under 1 gives 4, so chests 0 and 4 each come out about half as often as 1, 2
    // or 3.
    constexpr int kResolution = 1 << 20;
    const double r = client.ports.random.Below(kResolution) / static_cast<double>(kResolution);
    return static_cast<int>(std::nearbyint(r * 4));
}

void BringToFront(app::Client& client, ui::Control& c) {
    client.tableWindow.zorder.BringToFront(c);
}

void HideAndDisable(ui::Control& c) {
    c.visible = false;
    c.enabled = false;
}

ui::Picture PluginPicture(const std::vector<std::uint8_t>& bytes) {
    ui::Picture picture;
    if (!bytes.empty())
        picture.data = std::make_shared<const std::vector<std::uint8_t>>(bytes);
    return picture;
}

// Chest k goes to its slot with the closed image; only the clickable group is enabled, so
// OnPropsMouse ignores the others.
void PlaceChest(app::Client& client, int k, bool enabled) {
    const ChestLayout& l = client.props.layout;
    ui::Control& chest = client.tableWindow.ImgProp[static_cast<std::size_t>(k)];
    chest.Place(l.chestPlaces[static_cast<std::size_t>(k)][0],
                l.chestPlaces[static_cast<std::size_t>(k)][1], l.closedChestSize[0],
                l.closedChestSize[1]);
    chest.picture = PluginPicture(l.closedChest);
    chest.visible = true;
    chest.enabled = enabled;
    BringToFront(client, chest);
}

// Moves an image in five steps, waiting 37 ms after each while the window
// goes on handling events.
bool GlideImage(app::Client& client, ui::Control& image, int x0, int y0, int x1, int y1) {
    // Each step moves a fifth of the way from the start, so step 5 lands on the target: a gap of
    // 100 gives x0 + 20, + 40, ... + 100.
    for (int i = 1; i <= kGlideSteps; ++i) {
        // Returns false as soon as the image is gone or the client has ended, since each pumped
        // wait can let either happen.
        if (!image.created || client.app.ended)
            return false;
        const float fifthX = static_cast<float>(x1 - x0) / kGlideSteps;
        const float fifthY = static_cast<float>(y1 - y0) / kGlideSteps;
        image.Move(static_cast<int>(x0 + i * fifthX), static_cast<int>(y0 + i * fifthY));
        client.ports.timers.PumpWait(kGlideStepSeconds);
    }
    return true;
}

void FlyToCentre(app::Client& client, int c) {
    const ChestLayout& l = client.props.layout;
    auto& chests = client.tableWindow.ImgProp;
    ui::Control& chest = chests[static_cast<std::size_t>(c)];
    chest.enabled = false;
    // The chest's group is the five indices from the multiple of 5 at or below it: chest 7 is in
    // 5..9, and its visible siblings are hidden.
    const int first = kChestsPerGroup * (c / kChestsPerGroup);
    for (int k = first; k < first + kChestsPerGroup; ++k)
        if (k != c && chests[static_cast<std::size_t>(k)].visible)
            HideAndDisable(chests[static_cast<std::size_t>(k)]);
    // The target centres the closed image on the layout's centre point.
    GlideImage(client, chest, chest.left, chest.top, l.centre[0] - l.closedChestSize[0] / 2,
               l.centre[1] - l.closedChestSize[1] / 2);
    chest.visible = false;
}

void FlyOut(app::Client& client, int c, int p) {
    const ChestLayout& l = client.props.layout;
    ui::Control& chest = client.tableWindow.ImgProp[static_cast<std::size_t>(c)];
    chest.Place(l.centre[0] - l.openedChestSize[0] / 2, l.centre[1] - l.openedChestSize[1] / 2,
                l.openedChestSize[0], l.openedChestSize[1]);
    chest.picture = PluginPicture(l.openedChest);
    chest.visible = true;
    BringToFront(client, chest);
    // targets holds the four x positions and then the four y positions, so seat p's point is
    // targets[p], targets[p + 4].
    GlideImage(client, chest, chest.left, chest.top, l.targets[static_cast<std::size_t>(p)],
               l.targets[static_cast<std::size_t>(p) + 4]);
}

// Splits at each '|', keeping empty parts: "a||b" gives a, an empty part and b, and an empty text
// gives one empty part.
std::vector<std::string> SplitLines(const std::string& lines) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = lines.find('|', from);
        parts.push_back(lines.substr(from, bar - from));
        if (bar == std::string::npos)
            return parts;
        from = bar + 1;
    }
}

// Pads on the left up to width characters as CharCount counts them; a longer text is kept whole.
std::string PadLeft(std::string s, std::size_t width) {
    const std::size_t n = text::CharCount(s);
    if (n < width)
        s.insert(0, width - n, ' ');
    return s;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        if (!out.empty())
            out += kCrLf;
        out += line;
    }
    return out;
}

// Sizes and shows the tally label before counting; tally.total must already be set, since each
// seat's increment divides its bonus by it.
void PrepareTally(app::Client& client) {
    PropsState& props = client.props;
    BonusTally& t = props.tally;
    t.headingWidth = 0;
    std::size_t lineCount = 0;
    std::size_t widest = 0;
    double largest = props.PropsBonus[0];
    for (std::size_t p = 0; p < 4; ++p) {
        t.headings[p] = props.ChestTexts[p].heading;
        t.headingWidth = std::max(t.headingWidth, DisplayWidth(t.headings[p]));
        t.running[p] = 0;
        t.increment[p] = 0;
        largest = std::max(largest, props.PropsBonus[p]);
        if (props.PropsBonus[p] > 0) {
            // A layout with no steps counts up in one, never through a division by 0.
            t.increment[p] = static_cast<float>(props.PropsBonus[p] / std::max(t.total, 1));
            // Each seat with a bonus takes two lines of height, and each '|' part of its text one
            // more.
            lineCount += 2;
        }
        if (!props.ChestTexts[p].lines.empty()) {
            for (const std::string& part : SplitLines(props.ChestTexts[p].lines)) {
                ++lineCount;
                widest = std::max(widest, DisplayWidth(part));
            }
        }
    }
    t.digits = text::PlainNumber(largest).size();
    const std::size_t d = t.digits + t.headingWidth;
    // Two lines or fewer get a label 50 high, more get 30 per line: 5 lines give 150.
    const int height = lineCount <= 2 ? 50 : 30 * static_cast<int>(lineCount);
    // Width is 14 per column of the wider of heading plus number and the widest text line, plus 4
    // columns: 10 and 8 give 14 × 14 = 196.
    const int width = kLabelCharWidth * static_cast<int>(d > widest ? d + 4 : widest + 4);
    ui::Control& label = client.tableWindow.LbProp;
    label.caption.clear();
    label.Place(props.layout.labelAnchor[0] - width / 2, props.layout.labelAnchor[1], width,
                height);
    label.alignment = ui::Alignment::Centre;
    label.foreColor = kYellow;
    label.visible = true;
    BringToFront(client, label);
}

void ShowTallyStep(app::Client& client) {
    PropsState& props = client.props;
    BonusTally& t = props.tally;
    std::vector<std::string> lines;
    for (std::size_t p = 0; p < 4; ++p) {
        if (props.PropsBonus[p] == 0)
            continue;
        // The line shows the count before this step's increment, so the first step shows 0.
        lines.push_back(t.headings[p] +
                        PadLeft(text::PlainNumber(std::nearbyint(t.running[p])), t.digits) +
                        "金币");
        t.running[p] += t.increment[p];
    }
    client.tableWindow.LbProp.caption = Joined(lines);
    BringToFront(client, client.tableWindow.LbProp);
}

// Shows the exact bonuses in place of the running counts, and puts each line in the chat history
// as well as in the ticker and the label.
void ShowFinalTally(app::Client& client) {
    PropsState& props = client.props;
    BonusTally& t = props.tally;
    std::vector<std::string> lines;
    auto add = [&](const std::string& line) {
        chat::AddToHistory(client.Talk.Text1, line);
        lines.push_back(line);
    };
    for (std::size_t p = 0; p < 4; ++p) {
        if (props.PropsBonus[p] != 0)
            add(t.headings[p] + PadLeft(text::PlainNumber(props.PropsBonus[p]), t.digits) + "金币");
        if (!props.ChestTexts[p].lines.empty())
            for (const std::string& part : SplitLines(props.ChestTexts[p].lines))
                add(part);
    }
    const std::string all = Joined(lines);
    chat::ShowInTicker(client.tableWindow.Sysmsg[0], client.tableWindow.Sysmsg[1], all);
    client.tableWindow.LbProp.caption = all;
    BringToFront(client, client.tableWindow.LbProp);
}

void OpenChests(app::Client& client, int k) {
    PropsState& props = client.props;
    // k = -1 opens the other seats' random chests; any other k is the chest clicked for seat 0 and
    // is recorded as its choice.
    if (k == -1) {
        for (std::size_t j = 1; j < 4; ++j)
            if (props.OpenedChests[j] >= 0)
                FlyToCentre(client, props.OpenedChests[j]);
    } else {
        props.OpenedChests[0] = k;
        FlyToCentre(client, k);
    }
    // The glides let other events run: a show ended meanwhile stays ended.
    if (props.ShowState != 1 || client.app.ended)
        return;
    // The chests are already invisible after the glide; this also disables them so no later click
    // reaches them.
    for (int c : props.OpenedChests)
        if (c >= 0)
            HideAndDisable(client.tableWindow.ImgProp[static_cast<std::size_t>(c)]);
    // With the chest plugin, when the ShowGif call through CallPlugin returns false the step ends
    // without starting the tally.
    if (props.Prop_GameDllState == kPluginChests &&
        !CallPlugin(client, [](PropPlugin& p) { p.ShowGif(1, true); }))
        return;
    // layout.tally[0] is the Prop timer interval in milliseconds and tally[1] the number of steps
    // OnPropTimer counts to.
    props.propTimerMs = props.layout.tally[0];
    props.tally.step = 0;
    props.tally.on = true;
    props.labelTimerOn = false;
    props.tally.total = props.layout.tally[1];
    PrepareTally(client);
    client.ports.timers.Start(platform::TimerId::Prop, props.propTimerMs);
}

// Ends the show at once when no seat has chest text. When seat 0 has text it gets only its five
// clickable chests; otherwise each later seat with text gets its own disabled group of five in
// turn with a random chest recorded: seats 1 and 3 get chests 0-4 and 5-9.
void StartChestShow(app::Client& client) {
    PropsState& props = client.props;
    ui::Control& label = client.tableWindow.LbProp;
    label.caption.clear();
    props.OpenedChests = {-1, -1, -1, -1};
    std::size_t first = 0;
    while (first < 4 && props.ChestTexts[first].Empty())
        ++first;
    if (first == 4) {
        EndShow(client);
        return;
    }
    std::string text;
    if (first == 0) {
        for (int k = 0; k < kChestsPerGroup; ++k)
            PlaceChest(client, k, true);
        text = "请选择一个宝箱打开";
    } else {
        int group = 0;
        for (std::size_t j = 1; j < 4; ++j) {
            if (props.ChestTexts[j].Empty())
                continue;
            for (int k = 0; k < kChestsPerGroup; ++k)
                PlaceChest(client, kChestsPerGroup * group + k, false);
            props.OpenedChests[j] = kChestsPerGroup * group + RandomChest(client);
            ++group;
        }
        text = "请等待其他玩家打开宝箱";
    }
    // Width is 14 per display column of the prompt, as DisplayWidth measures its GBK form.
    const int width = kLabelCharWidth * static_cast<int>(DisplayWidth(text));
    label.alignment = ui::Alignment::Centre;
    label.Place(props.layout.labelAnchor[0] - width / 2, props.layout.labelAnchor[1], width, 50);
    // The second line starts at 5; StepCountdown rewrites it on every call.
    label.caption = text + kCrLf + std::to_string(kCountdownSeconds);
    label.foreColor = ui::kRed;
    label.visible = true;
    BringToFront(client, label);
    props.labelTimerOn = false;
    props.countdownOn = true;
    props.countdownSeconds = kCountdownSeconds;
    props.countdownTicks = 0;
}

// The whole number a request's text stands for, as the plugin writes it.
std::optional<int> RequestNumber(const std::string& text) {
    // strtod reads a leading number and ignores the rest, so "2abc" gives 2 and text with no
    // number gives 0; values beyond a million or not finite give nothing, and 2.5 rounds to 2.
    const double value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value) || std::abs(value) > 1e6)
        return std::nullopt;
    return static_cast<int>(std::nearbyint(value));
}

// geometry is width, height, left and top; style is timer interval, tick count, font size, colour
// and alignment (0 left, 1 right, 2 centre).
void ShowPluginLabel(app::Client& client, const std::string& caption, const PluginRequest& r) {
    auto inRange = [](std::int32_t v, std::int32_t lo, std::int32_t hi) {
        return v >= lo && v <= hi;
    };
    const auto& g = r.geometry;
    const auto& s = r.style;
    if (s.size() != 5 || !inRange(g[0], 0, 4096) || !inRange(g[1], 0, 4096) ||
        !inRange(g[2], -4096, 4096) || !inRange(g[3], -4096, 4096) || !inRange(s[2], 1, 72) ||
        !inRange(s[4], 0, 2))
        return;  // a malformed label is left out
    PropsState& props = client.props;
    ui::Control& label = client.tableWindow.LbProp;
    label.visible = false;
    label.Place(g[2], g[3], g[0], g[1]);
    label.fontSize = s[2];
    label.foreColor = settle::ColorFromValue(static_cast<std::uint32_t>(s[3]));
    label.alignment = s[4] == 1   ? ui::Alignment::Right
                      : s[4] == 2 ? ui::Alignment::Centre
                                  : ui::Alignment::Left;
    label.caption = caption;
    label.visible = true;
    BringToFront(client, label);
    // With an interval and a tick count both positive the label hides after that many Prop timer
    // firings: 500 and 6 hide it after about three seconds.
    if (s[1] > 0 && s[0] > 0) {
        props.propTimerMs = s[0];
        props.labelTicks = 0;
        props.labelTickLimit = s[1];
        props.labelTimerOn = true;
        client.ports.timers.Start(platform::TimerId::Prop, props.propTimerMs);
    }
}

void ActOnRequest(app::Client& client, PluginRequest& r, const PluginInputAction& act) {
    std::string text;
    if (!FromPluginText(r.text, text))
        text.clear();  // not GBK: as if there were no text
    switch (r.kind) {
        case kText:
            if (!text.empty()) {
                chat::AddToHistory(client.Talk.Text1, text);
                chat::ShowInTicker(client.tableWindow.Sysmsg[0], client.tableWindow.Sysmsg[1],
                                   text::FirstChars(text, chat::kTickerChars));
            }
            break;
        case kLabel:
            // Four geometry values are needed before ShowPluginLabel checks their ranges.
            if (!text.empty() && r.geometry.size() == 4)
                ShowPluginLabel(client, text, r);
            break;
        case kFrame:
            if (r.frame.size() == net::kFrameSize) {
                net::GameFrame frame;
                std::copy(r.frame.begin(), r.frame.end(), frame.bytes.begin());
                // A plugin may leave the table with a leave frame of its own:
                // once it is written, the table goes back to the lobby.
                const std::optional<wire::TableRequest> request = wire::ReadTableRequest(frame);
                // A table request that is not a ready request counts as leaving the table.
                const bool leave = request && !request->ready;
                net::SendFrame(client.net, frame,
                               leave ? net::FrameIntent::LeaveTable : net::FrameIntent::Plain);
            }
            break;
        case kClick:
            // Clicks accept 1 to 3 and hovers 0 to 3; keys pass on any number RequestNumber
            // returns.
            if (auto n = RequestNumber(text); n && *n >= 1 && *n <= 3)
                act({PluginInput::Click, *n});
            break;
        case kKey:
            if (auto n = RequestNumber(text))
                act({PluginInput::Key, *n});
            break;
        case kHover:
            if (auto n = RequestNumber(text); n && *n >= 0 && *n <= 3)
                act({PluginInput::Hover, *n});
            break;
        default:
            break;
    }
}

// False when the plugin had nothing to ask.
bool TakeRequests(app::Client& client, const PluginInputAction& act) {
    // CheckSendBuff gives the number of requests waiting; at most 64 are handled per call and the
    // rest stay queued for the next. Acting on a request can unload the plugin or end the client,
    // so both are checked before each fetch.
    std::int16_t waiting = 0;
    if (!CallPlugin(client, [&](PropPlugin& p) { waiting = p.CheckSendBuff(); }))
        return true;
    if (waiting <= 0)
        return false;
    for (int i = 0; i < std::min<int>(waiting, kMaxRequestsPerTick); ++i) {
        if (!PluginLoaded(client) || client.app.ended)
            return true;
        PluginRequest request;
        // kind starts at -1 so a request the plugin leaves unfilled matches no case.
        request.kind = -1;
        if (!CallPlugin(client, [&](PropPlugin& p) { p.GetSendBuff(request); }))
            return true;
        ActOnRequest(client, request, act);
    }
    return true;
}

// The deal's results as the plugin gives them; texts that are not GBK and
// bonuses that are not numbers are left out.
void TakeResults(app::Client& client, std::array<std::string, 4>& lines,
                 std::array<double, 4>& bonus, std::array<ChestText, 4>& texts) {
    PropsState& props = client.props;
    for (std::size_t p = 0; p < 4; ++p) {
        if (!FromPluginText(lines[p], props.PropsLines[p]))
            props.PropsLines[p].clear();
        // A bonus that is NaN or infinite counts as 0.
        props.PropsBonus[p] = std::isfinite(bonus[p]) ? bonus[p] : 0;
        ChestText& mine = props.ChestTexts[p];
        if (!FromPluginText(texts[p].heading, mine.heading) ||
            !FromPluginText(texts[p].lines, mine.lines))
            mine = {};
    }
}

// Returns false when the polling step ends here.
bool StepHeldBoard(app::Client& client) {
    // Acts only while ShowPending. Without a loaded plugin the board is built at once and the step
    // ends; with no result seen the show ends; otherwise the plugin is asked each tick until
    // GetScoreInfo returns 1.
    PropsState& props = client.props;
    if (!props.ShowPending)
        return true;
    if (!PluginLoaded(client)) {
        props.ShowPending = false;
        BuildHeldBoard(client);
        return false;
    }
    if (!props.PropsResultSeen) {
        props.ShowPending = false;
        EndShow(client);
        return true;
    }
    std::array<std::string, 4> lines;
    std::array<double, 4> bonus{};
    std::array<ChestText, 4> texts;
    std::int16_t filled = 0;
    if (!CallPlugin(client, [&](PropPlugin& p) { filled = p.GetScoreInfo(lines, bonus, texts); }))
        return false;
    if (filled != 1)
        return true;  // asked again next tick
    TakeResults(client, lines, bonus, texts);
    // Clearing ShowPending stops further polling, and clearing ChestClicked lets the new show take
    // one click.
    props.PropsResultSeen = props.ShowPending = props.ChestClicked = false;
    if (props.Prop_GameDllState == kPluginChests)
        StartChestShow(client);
    else
        EndShow(client);
    return true;
}

void StepCountdown(app::Client& client) {
    PropsState& props = client.props;
    if (!props.countdownOn)
        return;
    // Every 20th call takes a second off the count that starts at 5, so seat 0 gets its random
    // chest about 100 calls in.
    if (++props.countdownTicks >= kTicksPerSecond) {
        props.countdownTicks = 0;
        --props.countdownSeconds;
    }
    // A click has already opened the chest through OnPropsMouse, so the countdown only stops.
    if (props.ChestClicked) {
        props.countdownOn = false;
        return;
    }
    ui::Control& label = client.tableWindow.LbProp;
    const std::string seconds = std::to_string(props.countdownSeconds);
    // Seat 0 has a result when it has a bonus or chest lines; otherwise the other seats' chests
    // open at 2, about 60 calls in.
    if (props.PropsBonus[0] > 0 || !props.ChestTexts[0].lines.empty()) {
        label.caption = std::string("请选择一个宝箱打开") + kCrLf + seconds;
        BringToFront(client, label);
        if (props.countdownSeconds <= 0) {
            props.countdownOn = false;
            OpenChests(client, RandomChest(client));
        }
    } else {
        label.caption = std::string("请等待玩家打开宝箱") + kCrLf + seconds;
        BringToFront(client, label);
        if (props.countdownSeconds <= 2) {
            props.countdownOn = false;
            OpenChests(client, -1);
        }
    }
}

// The chests fly out to their seats: seat 0's chosen chest to target 0, or each other seat's chest
// to its own target. The flights pump events, so the show ends only if the client has not ended
// meanwhile.
void EndTally(app::Client& client) {
    PropsState& props = client.props;
    props.tally.on = false;
    props.tally.step = 0;
    ShowFinalTally(client);
    CallPlugin(client, [](PropPlugin& p) { p.ShowGif(1, false); });
    if (props.OpenedChests[0] == -1) {
        for (std::size_t j = 1; j < 4; ++j)
            if (props.OpenedChests[j] >= 0)
                FlyOut(client, props.OpenedChests[j], static_cast<int>(j));
    } else {
        FlyOut(client, props.OpenedChests[0], 0);
    }
    if (client.app.ended)
        return;
    EndShow(client);
}

}  // namespace

bool FromPluginText(std::string_view gbk, std::string& utf8) {
    utf8 = text::FromGbk(gbk);
    // The conversion marks every byte sequence that is not GBK.
    return utf8.find("\xEF\xBF\xBD") == std::string::npos;
}

std::size_t DisplayWidth(std::string_view utf8) {
    return text::GbkWidth(utf8);
}

// Chest 0 is only hidden; the others are also marked not created, which stops any glide of them
// still running.
void RemoveChestImages(app::Client& client) {
    auto& chests = client.tableWindow.ImgProp;
    HideAndDisable(chests[0]);
    for (std::size_t k = 1; k < chests.size(); ++k) {
        HideAndDisable(chests[k]);
        chests[k].created = false;
    }
}

void ResetPluginShow(app::Client& client) {
    for (ui::Control& chest : client.tableWindow.ImgProp)
        if (chest.visible || chest.enabled)
            HideAndDisable(chest);
    ui::Control& label = client.tableWindow.LbProp;
    if (label.visible) {
        label.caption.clear();
        label.visible = false;
    }
    InitShowNext(client, true);
    client.props.PropsLines = {};
    client.props.PropsBonus = {};
}

// Polls only while PluginPolling is on and the plugin is loaded; false means there was nothing to
// take.
bool TakePluginRequests(app::Client& client, const PluginInputAction& act) {
    return client.props.PluginPolling && PluginLoaded(client) && TakeRequests(client, act);
}

// running is read before the step, so the call that ends the show still reports it as running.
bool StepPluginShow(app::Client& client) {
    const PropsState& props = client.props;
    if (!props.PluginPolling || client.app.ended)
        return false;
    const bool running = props.ShowPending || props.countdownOn;
    if (StepHeldBoard(client) && !client.app.ended)
        StepCountdown(client);
    return running;
}

void OnPropTimer(app::Client& client) {
    PropsState& props = client.props;
    platform::Timers& timers = client.ports.timers;
    // Each firing stops the timer and restarts it only when more firings are needed, so it runs as
    // a chain of single firings.
    timers.Stop(platform::TimerId::Prop);
    if (!props.tally.on) {
        if (!props.labelTimerOn)
            return;  // nothing counts: the timer rests until a label or a tally needs it
        if (++props.labelTicks >= props.labelTickLimit) {
            client.tableWindow.LbProp.caption.clear();
            client.tableWindow.LbProp.visible = false;
            props.labelTimerOn = false;
            props.labelTicks = 0;
        } else {
            timers.Start(platform::TimerId::Prop, props.propTimerMs);
        }
        return;
    }
    // Steps 1 to total - 1 show counting values and the firing that reaches total ends the tally:
    // a total of 10 gives nine counting steps.
    if (++props.tally.step < props.tally.total) {
        ShowTallyStep(client);
        timers.Start(platform::TimerId::Prop, props.propTimerMs);
        return;
    }
    EndTally(client);
}

bool OnPropsMouse(app::Client& client, const ui::ControlRef& control, const ui::MouseEvent& event) {
    if (control.window != "MainForm" || event.action != ui::MouseAction::Click)
        return false;
    if (control.name == "Bank") {
        SetBankState(client, 0);
        return true;
    }
    // Chest indices run 0 to 14, three groups of five.
    if (control.name != "ImgProp" || control.index < 0 || control.index >= 15)
        return false;
    const ui::Control& chest = client.tableWindow.ImgProp[static_cast<std::size_t>(control.index)];
    // A hidden or disabled chest takes the click without acting on it.
    if (!chest.visible || !chest.enabled)
        return true;
    PropsState& props = client.props;
    // Without the chest plugin a click clears the chest images; with it only the first click opens
    // a chest, since ChestClicked stays set until the next result is taken.
    if (props.Prop_GameDllState != kPluginChests) {
        RemoveChestImages(client);
    } else if (!props.ChestClicked) {
        props.ChestClicked = true;
        OpenChests(client, control.index);
    }
    return true;
}

}  // namespace vantry::props
