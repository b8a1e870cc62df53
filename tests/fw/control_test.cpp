/*
 * Checks behaviour common to all controls, each test in a fresh TestWindow. A ControlArray of
 * EditFields shares one handler body, and each field is told apart by Index. A layout font size of
 * 12 maps to the application font, while 10 and 14 scale below and above it. Lock flags move or
 * stretch controls when the window is resized.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "fw/buttons.h"
#include "fw/listbox.h"
#include "fw/textcontrols.h"
#include "testwindow.h"

using namespace fw;
using fwtesting::TestWindow;

TEST(ControlArray, MembersShareOneHandler) {
    TestWindow w;
    ControlArray<EditField> fields;
    std::vector<int> indices;
    for (int i = 0; i < 3; ++i) {
        auto* f = w.Make<EditField>("StatEdit", "10", i);
        // f is captured by value, so each handler reports its own field's index rather than the
        // last one made.
        f->TextChange = [&indices, f] { indices.push_back(f->Index()); };
        fields.Add(f);
    }
    // Each text differs from the initial "10", so each call fires TextChange once, recording index
    // 2 and then index 0.
    fields(2)->SetText("11");
    fields(0)->SetText("9");
    EXPECT_EQ(indices, (std::vector<int>{2, 0}));
    // The lowercase name still finds "StatEdit", and the second argument picks the member. An
    // index past the array's end gives null.
    EXPECT_EQ(w.FindControl("statedit", 1), fields(1));
    EXPECT_EQ(fields(5), nullptr);
}

TEST(Control, LayoutFontSizesScaleFromTheStandardSize) {
    TestWindow w;
    auto* normal = w.Make<StaticText>("Normal", "Type");
    auto* small = w.Make<StaticText>("Small", "Int");
    auto* large = w.Make<StaticText>("Large", "Skill Points");
    normal->SetLayoutFontSize(12);
    small->SetLayoutFontSize(10);
    large->SetLayoutFontSize(14);
    const double standard = QApplication::font().pointSizeF();
    EXPECT_DOUBLE_EQ(normal->Widget()->font().pointSizeF(), standard);
    EXPECT_LT(small->Widget()->font().pointSizeF(), standard);
    EXPECT_GT(large->Widget()->font().pointSizeF(), standard);
}

TEST(Window, LockedControlsFollowAResize) {
    TestWindow w;
    auto* list = w.Make<Listbox>("List", 1);
    list->SetBounds(20, 10, 300, 200);
    list->SetLocks(LockLeft | LockTop | LockRight | LockBottom);
    auto* button = w.Make<PushButton>("Zero", "Zero");
    button->SetBounds(300, 260, 69, 20);
    button->SetLocks(LockRight | LockBottom);
    auto* label = w.Make<StaticText>("Label", "Class");
    label->SetBounds(20, 260, 40, 20);
    label->SetLocks(LockLeft | LockBottom);

    // The expected values show 50 pixels of growth on each axis. A control locked on opposite
    // sides stretches by that amount, from 300x200 to 350x250. A control locked only right and
    // bottom keeps its size and shifts from 300,260 to 350,310. The left-bottom label keeps its
    // left edge and moves down.
    w.SetResizable(245, 250);
    w.Resize(450, 350);
    EXPECT_EQ(w.Width(), 450);
    EXPECT_EQ(w.Height(), 350);
    EXPECT_EQ(list->Width(), 350);
    EXPECT_EQ(list->Height(), 250);
    EXPECT_EQ(button->Left(), 350);
    EXPECT_EQ(button->Top(), 310);
    EXPECT_EQ(label->Left(), 20);
    EXPECT_EQ(label->Top(), 310);
}
