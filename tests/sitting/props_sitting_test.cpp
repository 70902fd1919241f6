// A sitting with the demo props plugin against the practice server with
// props on: the chest show runs before the settlement board, the bonuses
// count up in LbProp, and the board carries the plugin's lines.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <set>

#include "props/props_state.h"
#include "sitting.h"

namespace vantry::test {
namespace {

// The demo plugin through its exported factory, as the client's loader makes it.
std::unique_ptr<props::PropPlugin> LoadDemoPlugin() {
    void* library = dlopen(VANTRY_DEMO_PLUGIN, RTLD_NOW | RTLD_LOCAL);  // kept for the process
    if (library == nullptr)
        return nullptr;
    auto create = reinterpret_cast<props::CreatePropPlugin>(dlsym(library, props::kFactoryName));
    return std::unique_ptr<props::PropPlugin>(create ? create() : nullptr);
}

server::TableConfig PropsTable() {
    server::TableConfig config = QuickTable();
    config.props = true;
    return config;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(PropsSitting, TheChestShowCountsUpTheBonusesBeforeTheBoardShowsThePluginLines) {
    Sitting s(PropsTable());
    s.h.plugins.make = LoadDemoPlugin;
    // The lobby's switch for the plugin is the fourteenth field.
    const std::string plain = s.launchArgument;
    s.launchArgument = plain.substr(0, plain.size() - 4) + "1$0$";
    s.SitDown();
    app::Client& c = s.h.client;
    ASSERT_EQ(c.props.Prop_GameDllState, props::kPluginChests);

    bool chestsBeforeBoard = false;
    std::set<std::string> tallyCaptions;
    s.observers.push_back([&] {
        bool chests = false;
        for (const ui::Control& chest : c.tableWindow.ImgProp)
            chests = chests || chest.visible;
        const bool board = c.scoreWindow.window.visible;
        chestsBeforeBoard = chestsBeforeBoard || (chests && !board);
        if (c.tableWindow.LbProp.visible && !board &&
            Contains(c.tableWindow.LbProp.caption, "金币"))
            tallyCaptions.insert(c.tableWindow.LbProp.caption);
    });

    // A deal may bring nobody a bonus; within a few deals somebody gets one.
    bool boardLines = false;
    for (int deal = 0; deal < 4 && !boardLines; ++deal) {
        ASSERT_TRUE(s.PlayToSettlement()) << "deal " << deal;
        ASSERT_TRUE(c.scoreWindow.window.visible);
        for (const ui::Control& list : c.scoreWindow.State)
            for (const std::string& row : list.rows)
                boardLines = boardLines || Contains(row, "幸运宝箱 +");
        s.ClickContinue();
    }
    EXPECT_TRUE(boardLines);
    EXPECT_TRUE(chestsBeforeBoard);
    // The count-up shows several amounts on its way to the final ones.
    EXPECT_GE(tallyCaptions.size(), 3u);
    // The server's table took every frame the client sent.
    EXPECT_TRUE(s.Complaints().empty()) << s.Complaints().front();
}

}  // namespace
}  // namespace vantry::test
