// The table client. The lobby starts it with one argument of fifteen
// '$'-terminated fields.

#include <QApplication>
#include <QScreen>
#include <string>

#include "first_paint_log.h"
#include "host.h"
#include "sound_output.h"

namespace {

int Run(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const vantry::qt::FirstPaintLog firstPaint;

    // The lobby passes one argument; anything after it is ignored.
    const std::string argument = argc > 1 ? argv[1] : "";
    const QSize screen = QGuiApplication::primaryScreen()->size();

    vantry::qt::Host host;
    if (!host.Start(argument, {screen.width(), screen.height()}))
        return 0;
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    // The host and the application are gone, and with them every file the
    // client writes, before the process ends.
    vantry::qt::EndProcess(Run(argc, argv));
}
