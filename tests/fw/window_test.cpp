#include <gtest/gtest.h>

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
