#pragma once
// What the demos that show the client's windows on a virtual X server share:
// the window views of a client's models, letting the screen settle, and
// writing the screen to a PNG.

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/events.h"
#include "fakes.h"
#include "window_view.h"

namespace vantry::demo {

// Views that draw the models and ignore the mouse. Keys and typed text reach
// the client once `TakeTyping` has been called.
class Views {
  public:
    void TakeTyping(app::Client& client) {
        keys_ = [this, &client](const ui::ControlRef& focus, const ui::KeyEvent& event) {
            app::OnKey(client, focus, event);
            Sync();
        };
        texts_.keys = keys_;
        texts_.edited = [this, &client](const ui::ControlRef& box, const std::string& text,
                                        std::size_t caret) {
            app::OnTextEdited(client, box, text, caret);
            Sync();
        };
        texts_.focus = [&client](const ui::ControlRef& box, bool hasFocus) {
            app::OnFocusChange(client, box, hasFocus);
        };
    }

    template <typename Model>
    qt::WindowView& Add(qt::WindowView::Kind kind, const char* name, const ui::Window& window,
                        const ui::Control* area, const Model& model) {
        auto view = std::make_unique<qt::WindowView>(kind, name, window, area, pictures_, mouse_,
                                                     keys_, changes_, texts_);
        model.ForEachControl([&](const char* control, int index, const ui::Control& c) {
            view->Add(control, index, c);
        });
        views_.push_back(std::move(view));
        return *views_.back();
    }
    void Sync() {
        for (auto& view : views_)
            view->Sync();
    }

  private:
    qt::PictureCache pictures_;
    qt::MouseSink mouse_ = [](const ui::ControlRef&, const ui::MouseEvent&) {};
    qt::KeySink keys_ = [](const ui::ControlRef&, const ui::KeyEvent&) {};
    qt::WindowSink changes_ = [](const std::string&, ui::WindowChange) {};
    qt::TextSinks texts_ = qt::NoTextSinks();
    std::vector<std::unique_ptr<qt::WindowView>> views_;
};

// Starts the client on the fakes at the size of the screen; false when the
// startup ended it.
inline bool StartOnScreen(test::Harness& h) {
    const QRect screen = QApplication::primaryScreen()->geometry();
    h.Start(test::DirectArgument(6000, "alice", "k"), {screen.width(), screen.height()});
    if (h.client.app.ended) {
        std::fprintf(stderr, "startup ended the client\n");
        return false;
    }
    return true;
}

// Lets the window system show what was synced.
inline void Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

inline bool SaveScreen(const std::string& path) {
    const QPixmap shot = QApplication::primaryScreen()->grabWindow(0);
    if (!shot.save(QString::fromStdString(path), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s (%dx%d)\n", path.c_str(), shot.width(), shot.height());
    return true;
}

}  // namespace vantry::demo
