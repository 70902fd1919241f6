/*
 * Implements the recording fakes of the platform ports and the harness that wires a client to
 * them. The socket keeps every written byte and cuts whole frames out of them on request. The
 * timers keep a simulated clock and fire due timers through onFire in due order. Windows, message
 * posts and sound calls are logged for tests to read back. The harness sends each timer firing to
 * the client's timer handler; around the Bong firing it snapshots the windows and aborts the
 * process if a tick that called itself quiet changed them.
 */
#include "fakes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/startup.h"
#include "app/window_models.h"
#include "wire/messages.h"

namespace vantry::test {

void FakeSocket::Connect(const std::string& h, std::uint16_t p) {
    host = h;
    port = p;
    ++connectCount;
    // A test chooses through stateAfterConnect whether a connect is still pending, succeeds at
    // once or is refused.
    state = stateAfterConnect;
}

void FakeSocket::Close() {
    ++closeCount;
    state = platform::SocketState::Closed;
}

void FakeSocket::Send(std::span<const std::uint8_t> bytes) {
    sent.insert(sent.end(), bytes.begin(), bytes.end());
}

std::vector<net::GameFrame> FakeSocket::SentFrames() const {
    std::vector<net::GameFrame> frames;
    // Bytes past the last whole frame wait for more; with 272-byte frames, 600 bytes give two
    // frames and leave 56 unread.
    for (std::size_t at = 0; at + net::kFrameSize <= sent.size(); at += net::kFrameSize)
        frames.push_back(net::FrameFrom({sent.data() + at, net::kFrameSize}));
    return frames;
}

void FakeTimers::Start(platform::TimerId id, int intervalMs) {
    // Starting a timer that already runs restarts it: its next firing moves to a full interval
    // from now.
    running_[id] = Running{intervalMs, now + intervalMs};
}

void FakeTimers::Stop(platform::TimerId id) {
    running_.erase(id);
}

bool FakeTimers::IsRunning(platform::TimerId id) const {
    return running_.count(id) != 0;
}

void FakeTimers::Advance(std::int64_t ms) {
    const std::int64_t target = now + ms;
    for (;;) {
        // On equal due times the lowest id fires first, since the map iterates in id order and
        // min_element keeps the first minimum.
        auto next = std::min_element(running_.begin(), running_.end(),
                                     [](auto& a, auto& b) { return a.second.due < b.second.due; });
        // A timer due exactly at the target still fires.
        if (next == running_.end() || next->second.due > target)
            break;
        // The id is copied before the handler runs because the handler may stop the timer and
        // erase the entry behind `next`.
        const platform::TimerId id = next->first;
        now = next->second.due;
        // The next firing is scheduled before the handler runs, so a Stop or Start inside it wins;
        // a 50 ms timer started at 0 and advanced by 120 fires at 50 and 100 and leaves now at
        // 120.
        next->second.due = now + next->second.interval;
        if (onFire)
            onFire(id);
    }
    // A firing that waited (PumpWait) may have moved time past the target already.
    now = std::max(now, target);
}

// Only titles a test put in `windows` exist.
bool FakeWindows::WindowExists(std::string_view title) {
    return windows.count(std::string(title)) != 0;
}

bool FakeWindows::Post(std::string_view title, const platform::WindowMessage& message) {
    // A post to a missing window is not recorded.
    if (!WindowExists(title))
        return false;
    posts.emplace_back(std::string(title), message);
    return true;
}

std::vector<platform::WindowMessage> FakeWindows::PostsTo(const std::string& title) const {
    std::vector<platform::WindowMessage> out;
    for (const auto& [t, m] : posts)
        if (t == title)
            out.push_back(m);
    return out;
}

int FakeWindows::CountPosts(const std::string& title, std::uint32_t number) const {
    int n = 0;
    for (const auto& [t, m] : posts)
        n += (t == title && m.number == number) ? 1 : 0;
    return n;
}

bool FakeSound::Open() {
    calls.push_back("open");
    return deviceWorks;
}

platform::SoundResult FakeSound::Play(const std::string& path, bool looping) {
    calls.push_back("play " + path + (looping ? " loop" : " once"));
    // The channel is emptied before any check, so a failed play leaves nothing loaded and nothing
    // playing, and only successful plays reach `played`.
    channel.reset();
    playing = false;
    attenuation = 0;
    // A broken device is reported before a missing file.
    if (!deviceWorks)
        return platform::SoundResult::DeviceFailed;
    if (path.empty() || missingFiles.count(path) != 0)
        return platform::SoundResult::FileFailed;
    channel = Sound{path, looping};
    playing = true;
    played.push_back(*channel);
    return platform::SoundResult::Played;
}

bool FakeSound::Stop() {
    calls.push_back("stop");
    // Stopping keeps the sound loaded in the channel.
    playing = false;
    return deviceWorks;
}

void FakeSound::SetAttenuation(int hundredthsOfDecibel) {
    calls.push_back("attenuate " + std::to_string(hundredthsOfDecibel));
    attenuation = hundredthsOfDecibel;
}

std::vector<std::string> FakeSound::PlayedPaths() const {
    std::vector<std::string> paths;
    for (const Sound& s : played)
        paths.push_back(s.path);
    return paths;
}

namespace {

// What the windows show, named for a message: what a view compares with
// what it last applied.
struct Shown {
    // The models' own names, made into text only for a message: the check
    // runs at every tick of every test.
    struct Name {
        const char* window;
        const char* control;
        int index;
        std::string Text() const {
            return std::string(window) + "." + control + "(" + std::to_string(index) + ")";
        }
    };
    // names and controls stay parallel: entry i of each describes the same control.
    std::vector<Name> names;
    std::vector<ui::Window> windows;
    std::vector<ui::Control> controls;

    // Both snapshots must collect in the same order, because the check compares controls by
    // position.
    explicit Shown(const app::Client& client) {
        app::ForEachWindowModel(
            client, [&](const char* window, const ui::Window& w, const auto& model) {
                windows.push_back(w);
                model.ForEachControl([&](const char* name, int index, const ui::Control& c) {
                    names.push_back({window, name, index});
                    controls.push_back(c);
                });
            });
        client.tableWindow.frame.ForEachControl(
            [&](const char* name, int index, const ui::Control& c) {
                names.push_back({"frame", name, index});
                controls.push_back(c);
            });
        windows.push_back(client.rulesWindow);
        frameDrawn = client.tableWindow.frame.drawn;
    }
    bool frameDrawn = false;
};

// A main-loop tick that says it changed nothing lets the host skip comparing
// the windows with the model: if it did change something, the screen would
// not show it. Every test that runs the client checks it at every tick.
void CheckQuietTick(const Shown& before, const app::Client& client) {
    // Ticks that do not claim to be quiet are not checked.
    if (!client.app.quietTick)
        return;
    const Shown after(client);
    std::string changed;
    if (after.windows != before.windows)
        changed = "a window";
    // The first changed control found is the one reported.
    for (std::size_t i = 0; changed.empty() && i < before.controls.size(); ++i)
        if (!(before.controls[i] == after.controls[i]))
            changed = before.names[i].Text();
    // A change in whether the frame was drawn counts as a change too.
    if (changed.empty() && client.tableWindow.frame.drawn == before.frameDrawn)
        return;
    std::fprintf(stderr, "a main-loop tick said it changed nothing but changed %s\n",
                 changed.empty() ? "the frame" : changed.c_str());
    std::abort();
}

}  // namespace

Harness::Harness()
    : client(
          app::Ports{socket, timers, windows, messageBoxes, process, random, sound, plugins, web}) {
    // Only the Bong firing is checked; every other timer goes straight to the client.
    timers.onFire = [this](platform::TimerId id) {
        if (id != platform::TimerId::Bong)
            return app::OnTimer(client, id);
        const Shown before(client);
        app::OnTimer(client, id);
        CheckQuietTick(before, client);
    };
    // The lobby window exists from the start, so posts to it succeed.
    windows.windows.insert(kLobby);
}

void Harness::Start(const std::string& argument, app::ScreenSize screen) {
    app::Startup(client, argument, screen);
}

void Harness::LogIn(const std::string& argument) {
    Start(argument);
    // The fake never becomes connected on its own, so the state is set by hand after Startup.
    socket.state = platform::SocketState::Connected;
    Ticks(4);  // the login poll writes the login frame
    Receive(wire::BuildLoginResult({0, 0, wire::LoginOutcome::Accepted, ""}));
    // Dropping the login traffic leaves only what the client sends after login for the test to
    // see.
    socket.sent.clear();
}

std::string DirectArgument(int port, const std::string& account, const std::string& key) {
    // The fields are joined with '$': account, key, the loopback host, the port, then the
    // remaining fields.
    return account + "$" + key + "$127.0.0.1$" + std::to_string(port) + "$练习室$0$$0$$$0$$$0$0$";
}

}  // namespace vantry::test
