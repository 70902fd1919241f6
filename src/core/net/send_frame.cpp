#include "net/send_frame.h"

#include "text/gbk.h"

namespace vantry::net {
namespace {

constexpr std::size_t kChatTextOffset = 16;
constexpr std::size_t kChatMaxChars = 100;

void WriteChatText(ConnectionState& net, GameFrame& frame) {
    const std::string text = text::FirstChars(net.pendingChatText, kChatMaxChars);
    std::size_t at = kChatTextOffset;
    for (const text::GbkChar& c : text::GbkChars(text)) {
        for (char b : c.bytes)
            frame[at++] = static_cast<std::uint8_t>(b);
    }
    // 100 double-byte characters end at byte 215, so the text never reaches
    // the length field; clearing up to 271 removes the length as well.
    for (; at < kFrameSize; ++at)
        frame[at] = 0;
    net.pendingChatText.clear();
}

}  // namespace

void SendFrame(ConnectionState& net, GameFrame& frame) {
    if (frame.IsChatFrame()) {
        if (net.pendingChatText.empty())
            return;
        WriteChatText(net, frame);
    }
    wire::SetLinkToken(frame, net.linkToken);
    net.transmit.Put(frame);
    net.transmit.pending = true;
    net.transmit.counter = 0;
}

bool CaptureHeldFrame(ConnectionState& net, const GameFrame& frame) {
    if (!frame.Is(MessageType::PluginData45))
        return false;
    const int kind = frame.U16Be(8) / 8;
    for (std::size_t i = 0; i < net.held.size(); ++i) {
        if (kind == kHeldFrameKinds[i] && net.held[i].hold) {
            net.held[i].frame = frame;
            net.held[i].hold = false;
            return true;
        }
    }
    return false;
}

}  // namespace vantry::net
