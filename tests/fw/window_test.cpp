#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "fw/application.h"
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
