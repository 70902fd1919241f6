// The table window that scales to fill: its controls are drawn where the
// scale puts them, clicks on them reach them in design pixels, the letterbox
// reaches nothing, and without the option the window is the design's.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <vector>

#include "window_view.h"

namespace vantry::qt {
namespace {

struct Heard {
    ui::ControlRef control;
    ui::MouseEvent event;
};

class ScaledView : public ::testing::Test {
  protected:
    void SetUp() override {
        window.caption = "Vantry";
        window.width = 1040;
        window.height = 796;
        window.visible = true;
        area.Place(8, 20, 1024, 768);
        button.kind = ui::ControlKind::Button;
        button.Place(573, 730, 50, 30);
        button.caption = "发送";
        view.Add("Pic1", 0, area);
        view.Add("AnNiu", 0, button);
    }

    // A press and release at a window point, as the window system delivers
    // them: to the widget under the point.
    void ClickAt(QPoint at) {
        QWidget* target = view.childAt(at);
        if (!target)
            target = &view;
        const QPointF local = target->mapFrom(&view, QPointF(at));
        const QPointF global = view.mapToGlobal(QPointF(at));
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }

    QWidget* ButtonWidget() { return view.Find("AnNiu", 0); }

    std::vector<Heard> heard;
    ui::Window window;
    ui::Control area;
    ui::Control button;
    PictureCache pictures;
    MouseSink mouse = [this](const ui::ControlRef& c, const ui::MouseEvent& e) {
        heard.push_back({c, e});
    };
    KeySink keys = [](const ui::ControlRef&, const ui::KeyEvent&) {};
    WindowSink changes = [](const std::string&, ui::WindowChange) {};
    WindowView view{
        WindowView::Kind::Main, "MainForm", window, &area, pictures, mouse, keys, changes};
};

TEST_F(ScaledView, WithoutTheOptionTheControlsSitAtTheirDesignPixels) {
    view.SetFillWindow(false, nullptr, nullptr);
    view.Sync();
    view.resize(2072, 1564);
    view.Sync();
    // The table area keeps its place in the window; the button its place on it.
    EXPECT_EQ(ButtonWidget()->geometry(), QRect(573, 730, 50, 30));
    EXPECT_EQ(ButtonWidget()->mapTo(&view, QPoint(0, 0)), QPoint(8 + 573, 20 + 730));
}

TEST_F(ScaledView, AClickAtTheScaledPlaceReachesTheControlInDesignPixels) {
    view.SetFillWindow(true, nullptr, nullptr);
    view.Sync();
    // Room for the table twice over: 2056 x 1536 inside the frame's margins,
    // the table 2048 x 1536 centred in it (4 pixels of letterbox each side).
    view.resize(2072, 1564);
    view.Sync();
    EXPECT_DOUBLE_EQ(view.DesignScale().scale, 2.0);
    EXPECT_EQ(ButtonWidget()->size(), QSize(100, 60));
    EXPECT_EQ(ButtonWidget()->mapTo(&view, QPoint(0, 0)), QPoint(12 + 2 * 573, 20 + 2 * 730));

    // Near the button's bottom-right corner on screen: its design pixel (49, 29).
    ClickAt(QPoint(12 + 2 * 573 + 99, 20 + 2 * 730 + 59));
    ASSERT_FALSE(heard.empty());
    bool clicked = false;
    for (const Heard& h : heard) {
        EXPECT_TRUE(h.control.Is("MainForm", "AnNiu", 0));
        if (h.event.action == ui::MouseAction::Click) {
            clicked = true;
            EXPECT_EQ(h.event.x, 49);
            EXPECT_EQ(h.event.y, 29);
        }
    }
    EXPECT_TRUE(clicked);
}

TEST_F(ScaledView, TheLetterboxReachesNothing) {
    view.SetFillWindow(true, nullptr, nullptr);
    view.Sync();
    view.resize(2072, 1564);
    view.Sync();
    // Left of the table, inside the room the frame leaves it.
    ClickAt(QPoint(10, 700));
    for (const Heard& h : heard)
        EXPECT_NE(h.event.action, ui::MouseAction::Down) << h.control.name;
    // Just inside the table is the table area.
    heard.clear();
    ClickAt(QPoint(12, 700));
    ASSERT_FALSE(heard.empty());
    EXPECT_TRUE(heard.front().control.Is("MainForm", "Pic1", 0));
    EXPECT_EQ(heard.front().event.x, 0);
    EXPECT_EQ(heard.front().event.y, (700 - 20) / 2);
}

TEST_F(ScaledView, AResizeRescalesTheControlsWithoutTheModelChanging) {
    view.SetFillWindow(true, nullptr, nullptr);
    view.Sync();
    view.resize(2072, 1564);
    view.Sync();
    const ui::Control before = button;
    view.resize(1040, 796);
    // The resize alone places the controls again; the model is untouched.
    EXPECT_DOUBLE_EQ(view.DesignScale().scale, 1.0);
    EXPECT_EQ(ButtonWidget()->geometry(), QRect(573, 730, 50, 30));
    EXPECT_EQ(button, before);
}

// Maximised is the window system's state: the view asks for it and for its
// end, keeps the size it is given, and reports what the window manager did
// of its own accord.
TEST_F(ScaledView, MaximisedIsAskedOfTheWindowSystemAndItsOwnChangesAreReported) {
    std::vector<ui::WindowChange> reported;
    changes = [&](const std::string&, ui::WindowChange c) { reported.push_back(c); };
    WindowView table(WindowView::Kind::Main, "MainForm", window, &area, pictures, mouse, keys,
                     changes);
    table.Add("Pic1", 0, area);
    table.SetFillWindow(true, nullptr, nullptr);
    window.maximized = true;
    table.Sync();
    QApplication::processEvents();
    EXPECT_TRUE(table.isMaximized());
    EXPECT_EQ(table.geometry(), table.screen()->availableGeometry());
    EXPECT_TRUE(reported.empty()) << "its own request is not news";

    // The window manager takes it back to a size of its choosing, later on:
    // the size stays through the next sync, and the core hears of it.
    QEventLoop later;  // past the time in which a change is taken for an echo
    QTimer::singleShot(600, &later, &QEventLoop::quit);
    later.exec();
    table.setWindowState(Qt::WindowNoState);
    table.setGeometry(30, 40, 900, 700);
    QApplication::processEvents();
    EXPECT_EQ(reported, std::vector<ui::WindowChange>{ui::WindowChange::NormalSize});
    window.maximized = false;
    window.caption = "Vantry 2";
    table.Sync();
    QApplication::processEvents();
    EXPECT_EQ(table.geometry(), QRect(30, 40, 900, 700));
}

// PNG bytes of a picture whose left half is `left` and right half `right`.
std::shared_ptr<const std::vector<std::uint8_t>> TwoColourPicture(QColor left, QColor right) {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(right);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            image.setPixelColor(x, y, left);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray& bytes = buffer.data();
    return std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
}

TEST_F(ScaledView, APictureIsDrawnAtItsScaledPlaceAndFollowsItsChanges) {
    ui::Control picture;
    picture.Place(100, 100, 20, 10);
    picture.picture.data = TwoColourPicture(Qt::red, Qt::blue);
    view.Add("Pic", 0, picture);
    view.SetFillWindow(true, nullptr, nullptr);
    view.Sync();
    view.resize(2072, 1564);
    view.Sync();
    // At scale 2 the picture covers 40 x 40 window pixels from (12 + 200, 20 + 200).
    const QPoint origin(12 + 200, 20 + 200);
    auto colourAt = [this, origin](int x, int y) {
        return view.grab(QRect(origin + QPoint(x, y), QSize(1, 1))).toImage().pixelColor(0, 0);
    };
    EXPECT_EQ(colourAt(2, 10), QColor(Qt::red));
    EXPECT_EQ(colourAt(17, 10), QColor(Qt::red));
    EXPECT_EQ(colourAt(22, 10), QColor(Qt::blue));
    EXPECT_EQ(colourAt(38, 18), QColor(Qt::blue));

    // A repaint of a few pieces (a card moved) draws the picture in each piece.
    QImage pieces(view.size(), QImage::Format_RGB32);
    pieces.fill(Qt::black);
    const QRegion moved = QRegion(origin.x() + 1, origin.y() + 1, 4, 4) +
                          QRegion(origin.x() + 30, origin.y() + 12, 6, 6);
    view.render(&pieces, moved.boundingRect().topLeft(), moved);
    EXPECT_EQ(pieces.pixelColor(origin + QPoint(2, 2)), QColor(Qt::red));
    EXPECT_EQ(pieces.pixelColor(origin + QPoint(35, 17)), QColor(Qt::blue));
    EXPECT_EQ(pieces.pixelColor(origin + QPoint(20, 10)), QColor(Qt::black));

    // A new picture of the same size is drawn, not the one scaled before it.
    picture.picture.data = TwoColourPicture(Qt::green, Qt::yellow);
    view.Sync();
    EXPECT_EQ(colourAt(2, 10), QColor(Qt::green));
    EXPECT_EQ(colourAt(38, 18), QColor(Qt::yellow));

    // And at the design's size again after a resize.
    view.resize(1040, 796);
    view.Sync();
    EXPECT_EQ(view.grab(QRect(8 + 100 + 15, 20 + 100 + 5, 1, 1)).toImage().pixelColor(0, 0),
              QColor(Qt::yellow));
}

// A control drawn scaled holds its picture at that size: the cache may let
// go of the design-size picture, and repaints do not decode it again.
TEST_F(ScaledView, AScaledPictureIsDecodedOnceThoughTheCacheLetsGoOfIt) {
    ui::Control picture;
    picture.Place(0, 0, 1024, 768);
    picture.picture.bitmap = "table";
    view.Add("Pic", 0, picture);
    view.SetFillWindow(true, nullptr, nullptr);
    view.Sync();
    view.resize(2072, 1564);
    view.Sync();
    view.grab();
    ASSERT_EQ(pictures.Decodes(), 1u);
    for (int repaint = 0; repaint < 3; ++repaint) {
        pictures.Trim();
        EXPECT_EQ(pictures.Pictures(), 0u);
        view.Find("Pic", 0)->repaint();
        view.grab();
    }
    EXPECT_EQ(pictures.Decodes(), 1u);
}

}  // namespace
}  // namespace vantry::qt
