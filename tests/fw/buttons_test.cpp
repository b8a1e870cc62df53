/*
 * Checks fw button controls through both code calls and simulated mouse clicks in a TestWindow.
 * The check box and disclosure triangle tests pin down when Action fires. A check box reports a
 * code change to a new value but not a repeat of the same value. The triangle stays silent on
 * SetValue and fires only on Click or a real click. The arrows test gives the control tiny bounds
 * and expects it to grow to its minimum size before probing its two halves.
 */
#include <gtest/gtest.h>

#include <QLayout>
#include <QTest>

#include "fw/buttons.h"
#include "testwindow.h"

using namespace fw;
using fwtesting::TestWindow;

TEST(CheckBoxAndTriangle, CodeAndClicks) {
    TestWindow w;
    auto* box = w.Make<CheckBox>("Box", "Use");
    std::vector<bool> boxSeen;
    box->Action = [&] { boxSeen.push_back(box->Value()); };
    box->SetValue(true);
    box->SetValue(true);
    EXPECT_EQ(boxSeen, std::vector<bool>{true});
    // A real click at x 5 and mid-height toggles the value from true to false and fires Action a
    // second time.
    QTest::mouseClick(box->Widget(), Qt::LeftButton, {}, QPoint(5, box->Height() / 2));
    EXPECT_EQ(boxSeen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(box->Value());

    auto* tri = w.Make<DisclosureTriangle>("Tri");
    std::vector<bool> seen;
    tri->Action = [&] { seen.push_back(tri->Value()); };
    tri->SetValue(true);
    EXPECT_TRUE(seen.empty());
    tri->Click();
    QTest::mouseClick(tri->Widget(), Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(LittleArrows, GrowToAUsableSizeAndStepWithRealClicks) {
    TestWindow w;
    auto* arrows = w.Make<LittleArrows>("Arrows");
    arrows->SetBounds(137, 485, 13, 23);  // the size of the old layouts
    w.Show();
    EXPECT_EQ(QRect(arrows->Left(), arrows->Top(), arrows->Width(), arrows->Height()),
              QRect(137, 485, LittleArrows::kMinWidth, LittleArrows::kMinHeight));
    QStringList seen;
    arrows->Up = [&] { seen << "up"; };
    arrows->Down = [&] { seen << "down"; };
    arrows->Widget()->layout()->activate();
    // These points sit a quarter and three quarters of the way down. childAt must find two
    // distinct child widgets there, the targets for up and down.
    const QPoint upper(arrows->Width() / 2, arrows->Height() / 4);
    const QPoint lower(arrows->Width() / 2, arrows->Height() * 3 / 4);
    QWidget* up = arrows->Widget()->childAt(upper);
    QWidget* down = arrows->Widget()->childAt(lower);
    ASSERT_TRUE(up && down && up != down);
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(down, Qt::LeftButton);
    arrows->ClickUp();
    EXPECT_EQ(seen, (QStringList{"up", "down", "up"}));

    // Once the control is disabled, neither a real click nor ClickDown reaches the handlers, so
    // the list keeps its three entries.
    arrows->SetEnabled(false);
    QTest::mouseClick(up, Qt::LeftButton);
    arrows->ClickDown();
    EXPECT_EQ(seen.size(), 3);
}
