// Frames per second through the rings: SendFrame and the transmit step on the
// way out, data arrival and the receive step on the way in.

#include <benchmark/benchmark.h>

#include "app/client.h"
#include "app/events.h"
#include "app/main_loop.h"
#include "net/send_frame.h"
#include "props/prop_plugin.h"
#include "wire/messages.h"

namespace {

using namespace vantry;

// Counts the bytes it is handed instead of sending them, and always reports itself connected; the
// transmit benchmark hands that count to DoNotOptimize afterwards.
struct NullSocket final : platform::Socket {
    void Connect(const std::string&, std::uint16_t) override {}
    void Close() override {}
    platform::SocketState State() const override { return platform::SocketState::Connected; }
    void Send(std::span<const std::uint8_t> bytes) override { sent += bytes.size(); }
    std::size_t sent = 0;
};
// Timers that never run, with a clock fixed at 0 ms, so time never advances for the client during
// these benchmarks.
struct NullTimers final : platform::Timers {
    void Start(platform::TimerId, int) override {}
    void Stop(platform::TimerId) override {}
    bool IsRunning(platform::TimerId) const override { return false; }
    std::int64_t NowMs() const override { return 0; }
    platform::TimeOfDay LocalTime() const override { return {}; }
    void PumpWait(double) override {}
};
// Every window is reported present and every post reports success.
struct NullWindows final : platform::WindowSystem {
    bool WindowExists(std::string_view) override { return true; }
    bool Post(std::string_view, const platform::WindowMessage&) override { return true; }
    void Listen(std::string_view) override {}
    void StopListening() override {}
    void StartWindowDrag(std::string_view) override {}
};
struct NullBoxes final : platform::MessageBoxes {
    void Show(std::string_view, std::string_view) override {}
};
struct NullProcess final : platform::Process {
    bool AcquireInstanceLock() override { return true; }
    void Quit() override {}
    files::FileLocations Files() const override { return {}; }
    bool OpenAddress(const std::string&) override { return false; }
};
// A sound output whose device never opens and whose every play returns DeviceFailed.
struct NullSound final : platform::SoundOutput {
    bool Open() override { return false; }
    platform::SoundResult Play(const std::string&, bool) override {
        return platform::SoundResult::DeviceFailed;
    }
    bool Stop() override { return false; }
    void SetAttenuation(int) override {}
};

// The ports are declared before client, so C++ constructs them first and destroys them after it;
// the client's Ports are built from these members.
struct Bench {
    NullSocket socket;
    NullTimers timers;
    NullWindows windows;
    NullBoxes boxes;
    NullProcess process;
    struct NullRandom final : platform::Random {
        int Below(int) override { return 0; }
    } random;
    NullSound sound;
    struct NullPlugins final : platform::PluginLoader {
        std::unique_ptr<props::PropPlugin> Load(const std::string&) override { return nullptr; }
    } plugins;
    struct NullWeb final : platform::WebPanes {
        void Navigate(platform::WebPaneId, const std::string&) override {}
    } web;
    app::Client client{
        app::Ports{socket, timers, windows, boxes, process, random, sound, plugins, web}};
};

// Times one keep-alive frame through SendFrame and then the transmit step; the frame is built
// once, outside the loop.
void BM_SendFrameAndTransmitStep(benchmark::State& state) {
    Bench b;
    net::GameFrame frame = net::MakeFrame(net::MessageType::KeepAlive);
    for (auto _ : state) {
        net::SendFrame(b.client.net, frame);
        // Setting the counter before each step makes every iteration start the step from the same
        // value, whatever the previous step left in it.
        b.client.net.transmit.counter = 1;
        app::StepTransmit(b.client);
    }
    benchmark::DoNotOptimize(b.socket.sent);
    // One frame per iteration, so the reported item rate is frames per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendFrameAndTransmitStep);

// Feeds the same player-ready frame's bytes in on every iteration, then runs the receive step with
// its counter set to the same value each time.
void BM_ArrivalAndReceiveStep(benchmark::State& state) {
    Bench b;
    const net::GameFrame frame = net::MakeFrame(net::MessageType::PlayerReady);
    for (auto _ : state) {
        app::OnBytesArrived(b.client, frame.bytes);
        b.client.net.receive.counter = 2;
        app::StepReceive(b.client);
    }
    // Keeps the dispatch count observed after the loop.
    benchmark::DoNotOptimize(b.client.protocol.framesDispatched);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ArrivalAndReceiveStep);

// Unlike the keep-alive case, the chat frame is built inside the loop, so encoding its text is
// timed along with sending it.
void BM_ChatFrameThroughSendFrame(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        net::GameFrame frame = wire::BuildChat({.text = "大家好，这局我们一起加油！"});
        net::SendFrame(b.client.net, frame);
        b.client.net.transmit.counter = 1;
        app::StepTransmit(b.client);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChatFrameThroughSendFrame);

}  // namespace

BENCHMARK_MAIN();
