// The reference for client_cost_bench: an empty Qt Widgets window of
// 1024 x 768 with a 50 ms timer, the least any table window costs.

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
