#pragma once
// Every window of the client with its model, in the order their views are
// made (the table first): one list for the host that shows them and for
// whatever needs to look at all of them.

#include "app/client.h"

namespace vantry::app {

// Calls fn(name, window, model) for each window: `window` is its ui::Window
// (the model itself where it is one), `model` has ForEachControl.
template <typename C, typename Fn>
void ForEachWindowModel(C& client, Fn&& fn) {
    fn("MainForm", client.tableWindow.window, client.tableWindow);
    fn("frmExit", client.frmExit, client.frmExit);
    fn("Score", client.scoreWindow.window, client.scoreWindow);
    fn("Hero", client.heroWindow.window, client.heroWindow);
    fn("frmOtherExit", client.otherExitWindow.window, client.otherExitWindow);
    fn("ChuPai", client.ChuPai, client.ChuPai);
    fn("Information", client.informationWindow.window, client.informationWindow);
    fn("Talk", client.Talk, client.Talk);
    fn("huifu", client.huifu, client.huifu);
    fn("VosSet", client.VosSet, client.VosSet);
    fn("dealLog", client.dealLogWindow, client.dealLogWindow);
}

}  // namespace vantry::app
