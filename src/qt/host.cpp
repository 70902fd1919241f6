#include "host.h"

#include <QWindow>

#include "app/events.h"
#include "app/startup.h"
#include "app/window_models.h"

namespace vantry::qt {

Host::Host()
    : socket_(
          [this](std::span<const std::uint8_t> bytes) {
              Deliver([&] { app::OnBytesArrived(client_, bytes); });
          },
          [this] { Deliver([&] { app::OnSocketClosedByPeer(client_); }); }),
      timers_([this](platform::TimerId id) {
          // Most main-loop ticks only count towards their steps' next turns:
          // the windows are compared with the model only after one that did more.
          Deliver([&] { app::OnTimer(client_, id); }, id == platform::TimerId::Bong);
      }),
      windows_([this](const platform::WindowMessage& m) {
          Deliver([&] { app::OnWindowMessage(client_, m); });
      }),
      web_([this](platform::WebPaneId pane, platform::WebPaneEvent event) {
          Deliver([&] { app::OnWebPaneEvent(client_, pane, event); });
      }),
      client_(app::Ports{socket_, timers_, windows_, messageBoxes_, process_, random_, sound_,
                         plugins_, web_}) {}

// The web helper's windows are in the table window and the tool windows are
// its children: they go before it.
Host::~Host() {
    web_.End();
    rules_.reset();
    while (!views_.empty())
        views_.pop_back();
}

template <typename Handler>
void Host::Deliver(Handler&& handler, bool mayBeQuiet) {
    if (client_.app.ended)
        return;
    handler();
    if (!client_.app.ended && !(mayBeQuiet && client_.app.quietTick))
        SyncViews();
}

void Host::SyncViews() {
    for (auto& view : views_)
        view->Sync();
    if (rules_)
        rules_->Sync();
    pictures_.Trim();
}

void Host::CreateViews() {
    const MouseSink mouse = [this](const ui::ControlRef& control, const ui::MouseEvent& event) {
        Deliver([&] { app::OnMouse(client_, control, event); });
    };
    const KeySink keys = [this](const ui::ControlRef& focus, const ui::KeyEvent& event) {
        Deliver([&] { app::OnKey(client_, focus, event); });
    };
    const WindowSink changes = [this](const std::string& window, ui::WindowChange change) {
        Deliver([&] { app::OnWindowChange(client_, window, change); });
    };
    texts_.keys = keys;
    texts_.edited = [this](const ui::ControlRef& box, const std::string& text, std::size_t caret) {
        Deliver([&] { app::OnTextEdited(client_, box, text, caret); });
    };
    texts_.focus = [this](const ui::ControlRef& box, bool hasFocus) {
        Deliver([&] { app::OnFocusChange(client_, box, hasFocus); });
    };
    app::ForEachWindowModel(
        std::as_const(client_), [&](const char* name, const ui::Window& window, const auto& model) {
            // The table is the main window, its picture the area the others sit on.
            // Every other window belongs to it (transient for it), so that a
            // window manager keeps them above the table and a click on the
            // felt does not bury them.
            const bool main = views_.empty();
            auto view = std::make_unique<WindowView>(
                main ? WindowView::Kind::Main : WindowView::Kind::Tool, name, window,
                main ? &client_.tableWindow.Pic1 : nullptr, pictures_, mouse, keys, changes, texts_,
                main ? nullptr : views_.front().get());
            model.ForEachControl([&](const char* control, int index, const ui::Control& c) {
                view->Add(control, index, c);
            });
            views_.push_back(std::move(view));
        });
    views_.front()->SetFrame(client_.tableWindow.frame);
    rules_ = std::make_unique<RulesView>(client_.rulesWindow, changes, views_.front().get());
    web_.SetHosts(views_.front()->Find("WebBrowser1"), views_.front()->Find("WebBrowser2"));
}

bool Host::Start(const std::string& argument, app::ScreenSize screen) {
    CreateViews();
    windows_.onStartDrag = [this](std::string_view name) {
        for (auto& view : views_)
            if (view->Name() == name)
                drag_.Arm(view.get());
    };
    app::Startup(client_, argument, screen);
    if (client_.app.ended)
        return false;
    const ResizeSink resized = [this](const std::string& window, int width, int height) {
        Deliver([&] { app::OnWindowResized(client_, window, width, height); });
    };
    for (auto& view : views_)
        view->SetFillWindow(client_.app.options.fillWindow,
                            view == views_.front() ? nullptr : views_.front().get(), resized);
    views_.front()->SetTableTakesKeyboard(client_.app.options.keyboard);
    SyncViews();
    return true;
}

}  // namespace vantry::qt
