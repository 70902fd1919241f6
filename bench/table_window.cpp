// The yardstick the client's CPU and memory are compared with
// (client_cost_bench): a Qt window of 1024 x 768 that draws what the table
// draws at rest, the client's table picture and a line of text in the
// client's CJK font, with a 50 ms timer like the client's main loop. What the
// client costs beyond this window is what its own work costs.

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "first_paint_log.h"

namespace {

class TableWindow final : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        // Decoded on the first paint, as the client does.
        if (table_.isNull())
            table_.load(QStringLiteral(":/table"));
        QPainter painter(this);
        painter.drawPixmap(0, 0, table_);
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(16, 24,
                         QStringLiteral("练习场 第1桌 托管 取消托管 对家 左家 右家 出牌 不出"));
    }

  private:
    QPixmap table_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const vantry::qt::FirstPaintLog firstPaint;
    TableWindow window;
    window.resize(1024, 768);
    window.show();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(50);
    return QApplication::exec();
}
