#include <gtest/gtest.h>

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
