#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QToolTip>

#include "fw/popups.h"
#include "fwcore/exceptions.h"
#include "testwindow.h"

using namespace fw;
using fwtesting::TestWindow;

TEST(PopupMenu, ChangeOnEveryAssignmentButNotOnRowEdits) {
    TestWindow w;
    auto* pop = w.Make<PopupMenu>("Pop");
    int changes = 0;
    pop->Change = [&] { ++changes; };

    pop->AddRow("a");
    pop->AddRow("b");
    EXPECT_EQ(pop->ListIndex(), -1);
    EXPECT_EQ(pop->Text(), "");
    EXPECT_EQ(changes, 0);

    pop->SetListIndex(1);
    pop->SetListIndex(1);
    pop->SetListIndex(-1);
    EXPECT_EQ(changes, 3);

    pop->SetListIndex(1);
    pop->InsertRow(0, "z");
    EXPECT_EQ(pop->ListIndex(), 2);
    EXPECT_EQ(pop->Text(), "b");
    pop->RemoveRow(2);
    EXPECT_EQ(pop->ListIndex(), -1);
    pop->SetListIndex(0);
    pop->AddRows({"c", "d"});
    EXPECT_EQ(pop->ListCount(), 4);
    EXPECT_EQ(pop->List(3), "d");
    EXPECT_EQ(pop->Text(), "z");
    pop->DeleteAllRows();
    EXPECT_EQ(changes, 5);
    EXPECT_THROW(pop->SetListIndex(0), OutOfBoundsException);
}

TEST(PopupMenu, TheUsersPickRaisesChange) {
    TestWindow w;
    auto* pop = w.Make<PopupMenu>("Pop");
    pop->AddRow("a");
    pop->AddRow("b");
    QString seen;
    pop->Change = [&] { seen = pop->Text(); };
    auto* combo = static_cast<QComboBox*>(pop->Widget());
    emit combo->activated(1);
    EXPECT_EQ(seen, "b");
}

TEST(PopupMenu, AnExceptionFromCodeReachesTheCaller) {
    TestWindow w;
    auto* pop = w.Make<PopupMenu>("Pop");
    pop->AddRow("a");
    pop->Change = [] { throw RuntimeException(); };
    EXPECT_THROW(pop->SetListIndex(0), RuntimeException);
    pop->Pick(0);  // the user's pick: dropped at the boundary
}

// A chosen row longer than the pop-up is wide shows cut, and whole when the pointer rests on it.
TEST(PopupMenu, ARowLongerThanThePopupShowsWholeOnHover) {
    TestWindow w;
    auto* pop = w.Make<PopupMenu>("Pop");
    pop->SetBounds(10, 10, 80, 22);
    pop->AddRows({"Ooze", "Monstrous Humanoid of the Far Southern Deserts"});
    w.Show();
    QWidget* combo = pop->Widget();
    const auto hoverText = [&] {
        QToolTip::hideText();
        QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), combo->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(combo, &hover);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    pop->SetListIndex(0);
    EXPECT_EQ(hoverText(), "");
    pop->SetListIndex(1);
    EXPECT_EQ(hoverText(), "Monstrous Humanoid of the Far Southern Deserts");
    QToolTip::hideText();
}
