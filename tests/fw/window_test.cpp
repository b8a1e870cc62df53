#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <utility>

#include "fw/application.h"
#include "fw/buttons.h"
#include "fw/textcontrols.h"
#include "fw/window.h"

using namespace fw;

TEST(Window, WithoutACloseBoxOnlyCodeClosesIt) {
    Window w(WindowKind::Floating, "Drawer");
    w.SetCloseBox(false);
    w.Show();
    w.HandleCloseRequest();  // the user's close
    EXPECT_FALSE(w.IsClosed());
    EXPECT_TRUE(w.Visible());
    EXPECT_TRUE(w.Close());
    EXPECT_TRUE(w.IsClosed());
}

namespace {

// A window whose close asks first; while it asks, the user may try to close it again.
class AskingWindow : public Window {
public:
    AskingWindow() : Window(WindowKind::Document, "Asking") {}
    std::function<void()> whileAsking;
    int asked = 0;
    int closes = 0;

protected:
    bool Event_CancelClose(bool) override {
        ++asked;
        if (whileAsking) std::exchange(whileAsking, nullptr)();
        return false;
    }
    void Event_Close() override { ++closes; }
};

}  // namespace

TEST(Window, AWindowThatIsClosingIsNotClosedAgain) {
    AskingWindow w;
    w.Show();
    bool again = true;
    w.whileAsking = [&] {
        EXPECT_TRUE(w.IsClosing());
        again = w.Close();
        w.HandleCloseRequest();
    };
    EXPECT_TRUE(w.Close());
    EXPECT_FALSE(again);
    EXPECT_EQ(w.asked, 1);
    EXPECT_EQ(w.closes, 1);
    EXPECT_TRUE(w.IsClosed());
    EXPECT_FALSE(w.IsClosing());
}

TEST(Window, ShowBringsAWindowToTheFront) {
    Application app;
    Window a(WindowKind::Document, "A");
    Window b(WindowKind::Floating, "B");
    a.Show();
    b.Show();
    EXPECT_EQ(app.Windows().front(), &b);
    a.Show();
    EXPECT_EQ(app.Windows().front(), &a);
}

// A window laid out as designed grows by one ratio, that of the application's font to the one
// the layouts were drawn for: sizes, limits and places alike, locked controls still following
// a resize. At the standard font nothing moves.
TEST(Window, ALargerFontGrowsTheLayoutByOneRatio) {
    const QFont before = QApplication::font();
    for (const int points : {9, 12}) {
        SCOPED_TRACE(points);
        QApplication::setFont(QFont("DejaVu Sans", points));
        const double scale = LayoutScale();
        if (points == 9) {
            EXPECT_EQ(scale, 1.0);
        } else {
            EXPECT_NEAR(scale, 12.0 / 9.0, 0.05);
        }
        Window w(WindowKind::Document, "Designed");
        w.Resize(300, 200);
        auto* label = w.Make<StaticText>("Label", "Modified by");
        label->SetBounds(20, 14, 73, 20);
        auto* button = w.Make<PushButton>("Close", "Close");
        button->SetBounds(200, 160, 80, 20);
        button->SetLocks(LockRight | LockBottom);
        w.SetResizable(300, 200, 600, 400);
        w.ScaleLayout();
        EXPECT_EQ(QSize(w.Width(), w.Height()), QSize(Scaled(300), Scaled(200)));
        EXPECT_EQ(QRect(label->Left(), label->Top(), label->Width(), label->Height()),
                  QRect(Scaled(20), Scaled(14), Scaled(93) - Scaled(20), Scaled(34) - Scaled(14)));
        EXPECT_EQ(QPoint(button->Left(), button->Top()), QPoint(Scaled(200), Scaled(160)));
        w.Resize(w.Width() + 40, w.Height() + 10);
        EXPECT_EQ(QPoint(button->Left(), button->Top()),
                  QPoint(Scaled(200) + 40, Scaled(160) + 10));
        // The limits grew too.
        w.Resize(Scaled(600) + 100, Scaled(400) + 100);
        EXPECT_EQ(QSize(w.Width(), w.Height()), QSize(Scaled(600), Scaled(400)));
    }
    QApplication::setFont(before);
}
