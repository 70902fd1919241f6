// A window view does widget work only for what changed in the model since
// its last sync: an unchanged model repaints and restacks nothing, a change
// repaints only its control, and the player's edit of a text box is put
// back to the model's text.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "window_view.h"

namespace vantry::qt {
namespace {

// Counts the paints and restackings each widget receives.
class EventCounter : public QObject {
  public:
    std::map<QObject*, int> paints;
    std::map<QObject*, int> restacks;
    void Clear() {
        paints.clear();
        restacks.clear();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints[watched];
        if (e->type() == QEvent::ZOrderChange)
            ++restacks[watched];
        return false;
    }
};

void Settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

class WindowViewSync : public ::testing::Test {
  protected:
    void SetUp() override {
        window.caption = "Score";
        window.width = 300;
        window.height = 200;
        window.visible = true;
        for (int i = 0; i < 3; ++i) {
            ui::Control& c = controls[i];
            c.kind = ui::ControlKind::Label;
            c.Place(10, 10 + 40 * i, 200, 30);
            c.caption = "line " + std::to_string(i);
            c.transparent = false;
            view.Add("Label", i, c);
        }
        view.Sync();
        // The controls sit on the window's one surface, in the order added.
        const auto surfaces = view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(surfaces.size(), 1);
        for (QObject* child : surfaces[0]->children()) {
            widgets.push_back(static_cast<QWidget*>(child));
            child->installEventFilter(&counter);
        }
        ASSERT_EQ(widgets.size(), 3u);
        Settle();
        counter.Clear();
    }
    // The widget of control i (added in order).
    QObject* Widget(int i) { return widgets[static_cast<std::size_t>(i)]; }
    // The order of the control widgets on their surface, back to front.
    std::vector<QObject*> Stack() {
        std::vector<QObject*> order;
        for (QObject* child : widgets[0]->parent()->children())
            order.push_back(child);
        return order;
    }

    EventCounter counter;
    ui::Window window;
    ui::Control controls[3];
    ui::ZOrder zorder;
    PictureCache pictures;
    MouseSink mouse = [](const ui::ControlRef&, const ui::MouseEvent&) {};
    KeySink keys = [](const ui::ControlRef&, const ui::KeyEvent&) {};
    WindowSink changes = [](const std::string&, ui::WindowChange) {};
    WindowView view{
        WindowView::Kind::Tool, "Score", window, nullptr, pictures, mouse, keys, changes};
    std::vector<QWidget*> widgets;
};

TEST_F(WindowViewSync, AnUnchangedModelRepaintsAndRestacksNothing) {
    for (int tick = 0; tick < 20; ++tick) {
        view.Sync();
        Settle();
    }
    EXPECT_TRUE(counter.paints.empty());
    EXPECT_TRUE(counter.restacks.empty());
}

TEST_F(WindowViewSync, AChangedControlIsTheOnlyOneRepainted) {
    controls[1].caption = "line 1 changed";
    view.Sync();
    Settle();
    EXPECT_GE(counter.paints[Widget(1)], 1);
    EXPECT_EQ(counter.paints.count(Widget(0)), 0u);
    EXPECT_EQ(counter.paints.count(Widget(2)), 0u);
    EXPECT_TRUE(counter.restacks.empty());
}

TEST_F(WindowViewSync, ControlsAreRestackedOnlyWhenAStampChanges) {
    zorder.BringToFront(controls[0]);
    view.Sync();
    Settle();
    EXPECT_EQ(Stack().back(), Widget(0));
    EXPECT_FALSE(counter.restacks.empty());

    counter.Clear();
    view.Sync();
    Settle();
    EXPECT_TRUE(counter.restacks.empty());

    zorder.SendToBack(controls[0]);
    zorder.BringToFront(controls[1]);
    view.Sync();
    EXPECT_EQ(Stack().front(), Widget(0));
    EXPECT_EQ(Stack().back(), Widget(1));
}

TEST_F(WindowViewSync, ANewStampThatKeepsTheOrderMovesNothing) {
    zorder.BringToFront(controls[2]);  // already in front
    view.Sync();
    Settle();
    EXPECT_TRUE(counter.restacks.empty());
    EXPECT_TRUE(counter.paints.empty());

    // Bringing the back one forward moves that one only.
    zorder.BringToFront(controls[0]);
    view.Sync();
    Settle();
    EXPECT_EQ(counter.restacks.size(), 1u);
    EXPECT_EQ(counter.restacks.count(Widget(0)), 1u);
}

// Each case: the stack before and after (letters back to front) and how many
// widgets must move at least.
TEST(Restack, ReachesTheNewOrderMovingOnlyWidgetsOutOfTheirOrder) {
    struct Case {
        const char* before;
        const char* after;
        int moves;
    };
    const Case cases[] = {
        {"abcdef", "abcdef", 0},  // unchanged
        {"abcdef", "bcdefa", 1},  // the back one to the front
        {"abcdef", "fabcde", 1},  // the front one to the back
        {"abcdef", "abdcef", 1},  // two neighbours swap
        {"abcdef", "fedcba", 5},  // reversed
        {"abcdef", "cafbde", 2},  // a, b, d and e keep their order {"", "abc", 3},  // the first
                                  // stacking places every widget
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        QWidget parent;
        std::map<char, QWidget*> widgets;
        Stacking before, after;
        EventCounter counter;
        for (char name : std::string("abcdef")) {
            widgets[name] = new QWidget(&parent);
            widgets[name]->setObjectName(QString(QChar(name)));
        }
        for (const char* p = c.before; *p; ++p) {
            widgets[*p]->raise();
            before.push_back(widgets[*p]);
        }
        for (const char* p = c.after; *p; ++p)
            after.push_back(widgets[*p]);
        for (auto& [name, widget] : widgets)
            widget->installEventFilter(&counter);

        Restack(before, after);

        std::string stacked;
        for (QObject* child : parent.children())
            if (std::string(c.after).find(child->objectName().toStdString()) != std::string::npos)
                stacked += child->objectName().toStdString();
        EXPECT_EQ(stacked, c.after);
        EXPECT_EQ(static_cast<int>(counter.restacks.size()), c.moves);
    }
}

TEST_F(WindowViewSync, AHiddenControlIsNotPaintedAndShowsItsLatestLookWhenShown) {
    controls[2].visible = false;
    view.Sync();
    Settle();
    counter.Clear();
    controls[2].caption = "changed while hidden";
    view.Sync();
    Settle();
    EXPECT_EQ(counter.paints.count(Widget(2)), 0u);

    controls[2].visible = true;
    view.Sync();
    Settle();
    EXPECT_FALSE(widgets[2]->isHidden());
    EXPECT_GE(counter.paints[Widget(2)], 1);
}

TEST_F(WindowViewSync, AWindowShownAgainShowsWhatChangedWhileItWasHidden) {
    window.visible = false;
    view.Sync();
    EXPECT_TRUE(view.isHidden());
    controls[0].Place(20, 100, 60, 20);
    controls[1].visible = false;
    zorder.BringToFront(controls[0]);
    view.Sync();

    window.visible = true;
    view.Sync();
    EXPECT_FALSE(view.isHidden());
    EXPECT_EQ(widgets[0]->geometry(), QRect(20, 100, 60, 20));
    EXPECT_TRUE(widgets[1]->isHidden());
    EXPECT_EQ(Stack().back(), Widget(0));
}

// A closed dialog's pictures are let go at the next trim (after another
// megabyte was decoded), and decoded again when it opens.
TEST_F(WindowViewSync, AClosedWindowLetsGoOfItsPictures) {
    controls[0].picture.bitmap = "dialog-score";  // 1.2 MB decoded
    controls[1].picture.bitmap = "dialog-hero";
    view.Sync();
    view.grab();
    pictures.Trim();
    EXPECT_EQ(pictures.Pictures(), 2u);

    window.visible = false;
    view.Sync();
    ui::Picture table;
    table.bitmap = "table";
    pictures.Get(table);
    pictures.Trim();
    EXPECT_EQ(pictures.Pictures(), 0u);

    window.visible = true;
    view.Sync();
    view.grab();
    EXPECT_EQ(pictures.Pictures(), 2u);
    EXPECT_EQ(pictures.Decodes(), 5u);
}

TEST_F(WindowViewSync, GeometryAndVisibilityFollowTheModel) {
    controls[0].Place(5, 150, 80, 20);
    controls[1].visible = false;
    window.width = 320;
    view.Sync();
    EXPECT_EQ(widgets[0]->geometry(), QRect(5, 150, 80, 20));
    EXPECT_TRUE(widgets[1]->isHidden());
    EXPECT_EQ(view.width(), 320);
    // A control not loaded yet stays hidden whatever its visible flag says.
    controls[1].visible = true;
    controls[1].created = false;
    view.Sync();
    EXPECT_TRUE(widgets[1]->isHidden());
}

TEST(TextBoxSync, ThePlayersEditIsPutBackWhenTheModelDidNotTakeIt) {
    QWidget parent;
    PictureCache pictures;
    MouseSink mouse = [](const ui::ControlRef&, const ui::MouseEvent&) {};
    ControlWidget widget(&parent, pictures, ui::ControlRef{"Talk", "Text2", 0}, mouse);
    widget.AttachTextBox(NoTextSinks());
    ui::Control box;
    box.kind = ui::ControlKind::TextBox;
    box.Place(0, 0, 200, 20);
    box.caption = "你好";
    box.caret = 2;
    widget.Sync(box);
    auto* editor = widget.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QString::fromUtf8("你好"));

    editor->setText(QStringLiteral("refused edit"));
    widget.Sync(box);  // the model is as it was at the last sync
    EXPECT_EQ(editor->text(), QString::fromUtf8("你好"));
    EXPECT_EQ(editor->cursorPosition(), 2);
}

// Keys typed into the chat box are the chat box's: none travels on to the
// table under it (an Escape there must not ask to leave, an F-key must not
// reach the table twice), and Tab reaches the core instead of moving the
// focus through the widgets.
TEST(TextBoxKeys, NoKeyOfTheChatBoxReachesTheTable) {
    std::vector<std::pair<std::string, int>> heard;
    TextSinks texts{[&](const ui::ControlRef& c, const ui::KeyEvent& e) {
                        heard.emplace_back(c.name, e.keyCode);
                    },
                    [](const ui::ControlRef&, const std::string&, std::size_t) {},
                    [](const ui::ControlRef&, bool) {}};
    const KeySink keys = texts.keys;
    ui::Window window;
    window.width = 400;
    window.height = 300;
    window.visible = true;
    ui::Control area;
    area.Place(0, 0, 400, 300);
    ui::Control chat;
    chat.kind = ui::ControlKind::TextBox;
    chat.Place(10, 250, 200, 20);
    PictureCache pictures;
    WindowView view(
        WindowView::Kind::Main, "MainForm", window, &area, pictures,
        [](const ui::ControlRef&, const ui::MouseEvent&) {}, keys,
        [](const std::string&, ui::WindowChange) {}, texts);
    view.Add("Pic1", 0, area);
    view.Add("Chat", 0, chat);
    view.Sync();
    auto* editor = view.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_F2, Qt::Key_Tab, Qt::Key_H, Qt::Key_Return}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                        key == Qt::Key_H ? QStringLiteral("h") : QString());
        QApplication::sendEvent(editor, &press);
    }
    const std::vector<std::pair<std::string, int>> expected = {
        {"Chat", 27}, {"Chat", 113}, {"Chat", 9}, {"Chat", 72}, {"Chat", 13}};
    EXPECT_EQ(heard, expected);
    // Keys on the window itself are the table's.
    heard.clear();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(&view, &tab);
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{"Pic1", 9}}));
}

// A table left open with the chat box focused would repaint the caret twice
// a second for hours: the caret rests (lit, not blinking) a while after the
// last key, and blinks again with the next one.
void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(TextBoxCaret, StopsBlinkingAfterTheLastKeyAndBlinksAgainWithTheNext) {
    const int desktop = QGuiApplication::styleHints()->cursorFlashTime();
    ASSERT_GT(desktop, 0);
    QWidget window;
    window.resize(200, 40);
    TextBox box(&window, ui::ControlRef{"MainForm", "Text1", 0}, NoTextSinks());
    box.SetCaretBlinkTimeout(100);
    window.show();
    QApplication::setActiveWindow(&window);
    box.setFocus();
    Settle();
    ASSERT_TRUE(box.hasFocus());
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), desktop);

    Wait(250);
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&box, &key);
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), desktop);
    EXPECT_EQ(box.text(), QStringLiteral("a"));
    Wait(250);
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &click);
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), desktop);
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
