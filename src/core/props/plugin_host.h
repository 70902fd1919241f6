#pragma once
// The props plugin host: loading, closing and every call into the plugin.
// A plugin call goes through CallPlugin, which runs it only while the plugin
// is loaded and shuts the plugin down when it throws, so a faulty plugin
// costs the table its props and nothing else.

#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

#include "app/client.h"
#include "props/prop_plugin.h"

namespace vantry::props {

// True while Prop_GameDllState is above 0.
bool PluginLoaded(const app::Client& client);

// Loads and initialises the plugin at a player's join; false when the table
// goes on without it.
bool LoadPlugin(app::Client& client);
// Makes the plugin object from the plugin file (files::FileLocations);
// nothing when the library or its factory is missing.
std::unique_ptr<PropPlugin> CreatePluginObject(app::Client& client);
// Tells a loaded plugin that it is closed (reason 1: the client's window is
// closing) and takes its show off the table; the next join loads it again.
void ClosePlugin(app::Client& client, std::int16_t reason);
// The table closed for the local player: a loaded plugin is closed now or,
// while the board waits for the chest show, once the board is out.
void CloseWhenTableClosed(app::Client& client);

// A plugin call failed: the plugin is shut down without being called again,
// with a line in the ticker, and a board held for its show is built.
void PluginFailed(app::Client& client, std::string_view what);

// Runs fn(plugin) while the plugin is loaded. False when it is not loaded or
// the call threw (the plugin is then shut down).
template <typename Fn>
bool CallPlugin(app::Client& client, Fn&& fn) {
    if (!PluginLoaded(client))
        return false;
    try {
        fn(*client.props.plugin);
        return true;
    } catch (const std::exception& e) {
        PluginFailed(client, e.what());
    } catch (...) {
        PluginFailed(client, "unknown exception");
    }
    return false;
}

// The calls the rest of the table makes; each does nothing without a loaded plugin.
// Tells the plugin's storage panel to change state (0: Bank clicked, 2: Escape
// or a table window opened over it).
void SetBankState(app::Client& client, std::int16_t state);
// Passes a function key (112..117, F1..F6) to the plugin.
void SetKeyDown(app::Client& client, std::int16_t keyCode);
void ClearUser(app::Client& client, int position);
// Introduces the player at a position; a refusal shuts the plugin down for
// this connection.
void SetUserinfo(app::Client& client, int position);
// Tells the plugin that a sound switch changed (kind 1), passing the flag it
// may change.
void RecState(app::Client& client, std::int16_t kind, bool& flag);
// Tells the plugin of the connection (rec_state 3): up when the login or the
// reconnect frame went out or a reconnection was accepted, down at every link
// check that finds the connection lost.
void RecConnection(app::Client& client, bool up);
void FixBuffPos(app::Client& client);
// Before leaving the table: the plugin stores the player's props (the client
// then gives it a quarter of a second).
void UpdataMyProp(app::Client& client);
void InitShowEnd(app::Client& client);
void InitShowNext(app::Client& client, bool dealStart);

}  // namespace vantry::props
