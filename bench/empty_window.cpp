// An empty Qt window of 1024 x 768 with a 50 ms timer, the yardstick the
// client's CPU and memory are compared with (client_cost_bench,
// pane_memory.py): the least any table window costs.

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1024, 768);
    window.show();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(50);
    return QApplication::exec();
}
