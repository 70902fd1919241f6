#pragma once
// What the props plugin puts on the table: its texts and timed label, the
// requests it makes on each main-loop tick, and the end-of-deal show (chests
// to open, the bonus count-up) that runs before the settlement board.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/client.h"
#include "ui/input.h"

namespace vantry::props {

// Deal start: the chests and the label leave the table, the plugin is told,
// and the last deal's plugin lines and bonuses are forgotten.
void ResetPluginShow(app::Client& client);
// Removes the created chest images and hides the design one.
void RemoveChestImages(app::Client& client);

// A click, pointer move or key the plugin asks the table to act on as the
// person's own: avatar Tou(number), or key code `number` on the table.
struct PluginInput {
    enum Kind { Click, Hover, Key } kind = Click;
    int number = 0;
};

// The first half of the plugin's share of a main-loop tick: its waiting
// requests, each acted on before the next is taken. Texts, labels and frames
// are acted on here; the input it asks for goes to `act`, in its place among
// the others. True when the plugin asked for something (or failed on being asked).
using PluginInputAction = std::function<void(const PluginInput&)>;
bool TakePluginRequests(app::Client& client, const PluginInputAction& act);
// The second half: the board held for the show and the chest countdown.
// True while either runs.
bool StepPluginShow(app::Client& client);
// A TimerProp tick: the timed label or the bonus count-up.
void OnPropTimer(app::Client& client);
// Clicks on the chests and on the Bank button; true when handled.
bool OnPropsMouse(app::Client& client, const ui::ControlRef& control, const ui::MouseEvent& event);

// A text from the plugin (GBK) in UTF-8; false when it is not valid GBK.
bool FromPluginText(std::string_view gbk, std::string& utf8);
// The width of a text in GBK columns: 1 per single-byte, 2 per double-byte character.
std::size_t DisplayWidth(std::string_view utf8);

}  // namespace vantry::props
