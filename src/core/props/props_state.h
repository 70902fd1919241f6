#pragma once
// What the client keeps about the props plugin between calls.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "props/prop_plugin.h"

namespace vantry::props {

// Prop_GameDllState values.
inline constexpr std::int16_t kPluginUndecided = 0;  // also after a failed Initdll or a close
inline constexpr std::int16_t kPluginNever = -1;     // no plugin for this connection
inline constexpr std::int16_t kPluginActive = 1;     // loaded, no chest show
inline constexpr std::int16_t kPluginChests = 2;     // loaded, chest show on

// The bonus count-up in LbProp after the chests open.
struct BonusTally {
    bool on = false;
    int step = 0;
    int total = 0;
    std::array<std::string, 4> headings;
    std::array<double, 4> running{};
    std::array<float, 4> increment{};
    std::size_t headingWidth = 0;  // the widest heading
    std::size_t digits = 0;        // characters of the largest bonus
};

struct PropsState {
    std::int16_t Prop_GameDllState = kPluginUndecided;
    // Made once and kept after a close: the next join initialises it again.
    std::unique_ptr<PropPlugin> plugin;
    bool PluginPolling = false;
    ChestLayout layout;

    int ChestRecordCount = 0;      // settlement records counted while the plugin runs
    int ShowState = 0;             // 1: the board waits for the chest show; 2: shown
    bool ShowPending = false;      // the board is held until the plugin's results arrive
    bool PropsResultSeen = false;  // the deal's props results (type 46) have arrived
    bool CloseAfterBoard = false;  // shut the plugin down once the board is built

    std::array<double, 4> PropsBonus{};
    std::array<std::string, 4> PropsLines;  // "text|text..." per position
    std::array<ChestText, 4> ChestTexts;    // in UTF-8

    std::array<int, 4> OpenedChests{-1, -1, -1, -1};
    bool ChestClicked = false;
    bool countdownOn = false;
    int countdownSeconds = 0;
    int countdownTicks = 0;

    int propTimerMs = 0;  // TimerProp's interval

    // The plugin's timed label.
    bool labelTimerOn = false;
    int labelTicks = 0;
    int labelTickLimit = 0;

    BonusTally tally;
};

// The plugin's lines, bonuses and chest texts of a deal are let go: the
// settlement board used them, or the next chest show begins. A bonus the
// board did not show is let go too, so that no later board takes it.
inline void ForgetDealLines(PropsState& props) {
    props.PropsBonus = {};
    props.PropsLines = {};
    props.ChestTexts = {};
}

}  // namespace vantry::props
