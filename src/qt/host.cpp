#include "host.h"

#include <QWindow>

#include "app/events.h"
#include "app/startup.h"

namespace vantry::qt {

Host::Host()
    : socket_(
          [this](std::span<const std::uint8_t> bytes) {
              Deliver([&] { app::OnBytesArrived(client_, bytes); });
          },
          [this] { Deliver([&] { app::OnSocketClosedByPeer(client_); }); }),
      timers_([this](platform::TimerId id) { Deliver([&] { app::OnTimer(client_, id); }); }),
      windows_([this](const platform::WindowMessage& m) {
          Deliver([&] { app::OnWindowMessage(client_, m); });
      }),
      web_([this](platform::WebPaneId pane, platform::WebPaneEvent event) {
          Deliver([&] { app::OnWebPaneEvent(client_, pane, event); });
      }),
      client_(app::Ports{socket_, timers_, windows_, messageBoxes_, process_, random_, sound_,
                         plugins_, web_}) {}

Host::~Host() = default;

template <typename Handler>
void Host::Deliver(Handler&& handler) {
    if (client_.app.ended)
        return;
    handler();
    if (!client_.app.ended)
        SyncViews();
}

void Host::SyncViews() {
    for (auto& view : views_)
        view->Sync();
    if (rules_)
        rules_->Sync();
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
    auto add = [&](WindowView::Kind kind, const char* name, const ui::Window& window,
                   const ui::Control* area, const auto& model) {
        auto view = std::make_unique<WindowView>(kind, name, window, area, pictures_, mouse, keys,
                                                 changes, texts_);
        model.ForEachControl([&](const char* control, int index, const ui::Control& c) {
            view->Add(control, index, c);
        });
        views_.push_back(std::move(view));
    };
    const ui::TableWindow& table = client_.table;
    add(WindowView::Kind::Main, "MainForm", table.window, &table.Pic1, table);
    views_.back()->SetFrame(table.frame);
    add(WindowView::Kind::Tool, "frmExit", client_.frmExit, nullptr, client_.frmExit);
    add(WindowView::Kind::Tool, "Score", client_.score.window, nullptr, client_.score);
    add(WindowView::Kind::Tool, "Hero", client_.hero.window, nullptr, client_.hero);
    add(WindowView::Kind::Tool, "frmOtherExit", client_.otherExit.window, nullptr,
        client_.otherExit);
    add(WindowView::Kind::Tool, "ChuPai", client_.ChuPai, nullptr, client_.ChuPai);
    add(WindowView::Kind::Tool, "Information", client_.information.window, nullptr,
        client_.information);
    add(WindowView::Kind::Tool, "Talk", client_.Talk, nullptr, client_.Talk);
    add(WindowView::Kind::Tool, "huifu", client_.huifu, nullptr, client_.huifu);
    add(WindowView::Kind::Tool, "VosSet", client_.VosSet, nullptr, client_.VosSet);
    add(WindowView::Kind::Tool, "dealLog", client_.dealLogWindow, nullptr, client_.dealLogWindow);
    rules_ = std::make_unique<RulesView>(client_.rules, changes);
    web_.SetHosts(views_.front()->Find("WebBrowser1"), views_.front()->Find("WebBrowser2"));
}

bool Host::Start(const std::string& argument, app::ScreenSize screen) {
    CreateViews();
    windows_.onStartDrag = [this](std::string_view name) {
        for (auto& view : views_)
            if (view->Name() == name && view->windowHandle())
                view->windowHandle()->startSystemMove();
    };
    app::Startup(client_, argument, screen);
    if (client_.app.ended)
        return false;
    SyncViews();
    return true;
}

}  // namespace vantry::qt
