// Frames that belong to the props plugin, passed on unread, and the two coin
// changes that props cause, which the table shows itself.

#include <algorithm>

#include "props/plugin_host.h"
#include "protocol/handlers.h"
#include "table/seat_players.h"
#include "wire/messages.h"

namespace vantry::protocol {
namespace {

using net::MessageType;

void ChangeCoins(app::Client& client, std::size_t p, const wire::CoinChange& change) {
    const double amount = static_cast<double>(change.amount);
    double& coins = client.players.records[p].coins;
    coins = std::max(0.0, coins + (change.subtract ? -amount : amount));
    table::ShowSeatCoins(client.tableWindow, static_cast<int>(p), coins, true);
}

void PassToPlugin(app::Client& client, const net::GameFrame& frame) {
    std::array<std::uint8_t, net::kFrameSize> bytes = frame.bytes;
    props::CallPlugin(client, [&](props::PropPlugin& p) { p.Rec_MSG(bytes); });
}

}  // namespace

void HandlePluginFrame(app::Client& client, const net::GameFrame& frame) {
    if (auto own = wire::ReadOwnCoinChange(frame)) {
        ChangeCoins(client, 0, *own);
        return;
    }
    if (auto other = wire::ReadCoinChange(frame)) {
        // Only the other players are named by account; the local player never is.
        for (std::size_t p = 1; p < 4; ++p)
            if (client.players.records[p].account == other->account)
                ChangeCoins(client, p, *other);
        return;
    }
    if (!props::PluginLoaded(client))
        return;
    if (frame.Is(MessageType::PluginData46))
        client.props.PropsResultSeen = true;
    PassToPlugin(client, frame);
}

}  // namespace vantry::protocol
