#pragma once
// For the start-up benchmark: with VANTRY_FIRST_PAINT_LOG=<file> in the
// environment, the moment the first window paints is appended to the file as
// "<ms since boot>" (CLOCK_BOOTTIME, the clock of the process start times in
// /proc), and the watch goes.

#include <time.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace vantry::qt {

class FirstPaintLog final : public QObject {
  public:
    FirstPaintLog() {
        if (const char* path = std::getenv("VANTRY_FIRST_PAINT_LOG"); path && *path) {
            path_ = path;
            QCoreApplication::instance()->installEventFilter(this);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            timespec t{};
            clock_gettime(CLOCK_BOOTTIME, &t);
            if (std::FILE* f = std::fopen(path_, "a")) {
                std::fprintf(f, "%lld\n",
                             static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
                std::fclose(f);
            }
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return false;
    }

  private:
    const char* path_ = nullptr;
};

}  // namespace vantry::qt
