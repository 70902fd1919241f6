#pragma once
// Mouse input on the settlement board and the records board.

#include "app/client.h"
#include "ui/input.h"

namespace vantry::settle {

// The info file beside the executable.
std::string InfoFilePath(const app::Client& client);

inline constexpr const char* kInfoFileSetAside =
    "战绩记录文件过大，已改名为 info.qv.too-large，重新记录。";

// An info file grown past what the client reads is renamed out of the way
// (the player is told in the status lines), so that the records start afresh
// instead of every deal reading and writing the whole of it.
void SetAsideOversizedInfoFile(app::Client& client);

// Handles input on the `Score` and `Hero` windows; false for other windows.
bool OnBoardMouse(app::Client& client, const ui::ControlRef& control, const ui::MouseEvent& event);

// Centres a tool window on the table window, shows it and brings it to the front.
void ShowCentred(const ui::Window& main, ui::Window& board);

// Fills the settlement board with deal n from the info file (deal 0 leaves it
// as it is), then centres and shows it.
void ShowRecordedDeal(app::Client& client, int n);

}  // namespace vantry::settle
