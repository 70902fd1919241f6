// The list box on screen: a scroll bar when the rows overflow, the wheel and
// the scroll bar ask the logic for a new top row, and a row clicked after
// scrolling is reported as the row it shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <vector>

#include "control_widget.h"
#include "ui/list_box.h"

namespace vantry::qt {
namespace {

class ListBoxWidget : public ::testing::Test {
  protected:
    void SetUp() override {
        // A column of the records board: 310 pixels of 18-pixel rows show 17.
        list.kind = ui::ControlKind::List;
        list.Place(0, 0, 121, 310);
        list.fontSize = 10;
        for (int deal = 1; deal <= 30; ++deal)
            list.rows.push_back(std::to_string(deal));
        widget.Sync(list);
    }
    QScrollBar* ScrollBar() { return widget.findChild<QScrollBar*>(); }
    // What the logic does with a scroll request.
    void Apply(const ui::MouseEvent& e) {
        ASSERT_EQ(e.action, ui::MouseAction::Scroll);
        ui::ScrollListTo(list, e.scrollTo);
        widget.Sync(list);
    }
    void Wheel(int eighthsOfADegree) {
        QWheelEvent e(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, eighthsOfADegree),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&widget, &e);
    }
    void DoubleClick(int y) {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(20, y), QPointF(20, y), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &e);
    }

    ui::Control list;
    std::vector<ui::MouseEvent> reported;
    MouseSink sink = [this](const ui::ControlRef&, const ui::MouseEvent& e) {
        reported.push_back(e);
    };
    QWidget window;
    PictureCache pictures;
    ControlWidget widget{&window, pictures, ui::ControlRef{"Hero", "Num", 0}, sink};
};

TEST_F(ListBoxWidget, OverflowingRowsGetAScrollBarOverTheRowsThatCanBeShown) {
    ASSERT_NE(ScrollBar(), nullptr);
    EXPECT_FALSE(ScrollBar()->isHidden());
    EXPECT_EQ(ScrollBar()->maximum(), 30 - 17);
    EXPECT_EQ(ScrollBar()->pageStep(), 17);
    EXPECT_EQ(ScrollBar()->geometry().right(), 120);  // along the right edge

    list.rows.resize(17);  // exactly full
    widget.Sync(list);
    EXPECT_TRUE(ScrollBar()->isHidden());
    Wheel(-120);
    EXPECT_TRUE(reported.empty());
}

TEST_F(ListBoxWidget, TheWheelAndTheScrollBarAskForANewTopRow) {
    Wheel(-120);  // one step down: the desktop's wheel lines
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].scrollTo, QApplication::wheelScrollLines());
    Apply(reported[0]);
    EXPECT_EQ(ScrollBar()->value(), list.topRow);

    Wheel(-60);  // half a step (a fine wheel): nothing yet
    EXPECT_EQ(reported.size(), 1u);
    Wheel(-60);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[1].scrollTo, 2 * QApplication::wheelScrollLines());

    ScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[2].scrollTo, 13);
    Apply(reported[2]);
    EXPECT_EQ(reported.size(), 3u);  // bringing the bar in line reports nothing
}

TEST_F(ListBoxWidget, ADoubleClickOnARowScrolledIntoViewReportsThatRow) {
    list.topRow = 13;  // deals 14..30 shown
    widget.Sync(list);
    DoubleClick(12 * 18 + 5);  // the thirteenth row shown
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].action, ui::MouseAction::DoubleClick);
    EXPECT_EQ(reported[0].row, 25);
    EXPECT_EQ(list.rows[25], "26");
}

}  // namespace
}  // namespace vantry::qt

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
