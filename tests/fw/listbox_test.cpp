#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

#include "fw/listbox.h"
#include "fw/text.h"
#include "testwindow.h"

using namespace fw;
using fwtesting::TestWindow;

TEST(Listbox, ChangeFollowsTheSelection) {
    TestWindow w;
    auto* list = w.Make<Listbox>("List", 2);
    int changes = 0;
    list->Change = [&] { ++changes; };
    list->AddRow({"a", "1"});
    list->AddRow({"b", "2"});
    EXPECT_EQ(changes, 0);
    list->SetListIndex(1);
    list->SetListIndex(1);
    EXPECT_EQ(changes, 1);
    list->InsertRow(0, "first");
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_EQ(changes, 1);
    list->RemoveRow(2);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(changes, 2);
    list->SetListIndex(0);
    list->DeleteAllRows();
    EXPECT_EQ(changes, 4);
}

TEST(Listbox, FoldersAddTheirChildrenWhenExpanded) {
    TestWindow w;
    auto* list = w.Make<Listbox>("List", 1);
    list->AddFolder("Knowledge");
    list->AddRow("Hide");
    list->ExpandRow = [&](int row) {
        list->AddRow(list->List(row) + "(Arcana)");
        list->AddRow(list->List(row) + "(Local)");
    };
    list->SetExpanded(0, true);
    ASSERT_EQ(list->ListCount(), 4);
    EXPECT_EQ(list->List(1), "Knowledge(Arcana)");
    EXPECT_EQ(list->List(2), "Knowledge(Local)");
    EXPECT_EQ(list->RowDepth(2), 1);
    EXPECT_EQ(list->List(3), "Hide");

    int changes = 0;
    list->Change = [&] { ++changes; };
    list->SetListIndex(2);
    list->SetExpanded(0, false);  // the selected child goes with its folder
    EXPECT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(changes, 2);

    // The user's expansion goes the same way.
    auto* tree = static_cast<QTreeWidget*>(list->Widget());
    tree->topLevelItem(0)->setExpanded(true);
    EXPECT_EQ(list->ListCount(), 4);
    EXPECT_TRUE(list->Expanded(0));
}

TEST(Listbox, HeadingClicksSortAndChildrenStayBeneathTheirFolder) {
    TestWindow w;
    auto* list = w.Make<Listbox>("List", 2);
    list->AddRow({"b", "+10"});
    list->AddFolder("c");
    list->AddRow({"a", "-2"});
    list->SetCell(1, 1, "+3");
    list->ExpandRow = [&](int) {
        list->AddRow({"c2", "1"});
        list->AddRow({"c1", "2"});
    };
    list->SetExpanded(1, true);
    list->SetListIndex(0);  // "b" stays selected through the sorts
    int changes = 0;
    list->Change = [&] { ++changes; };

    list->Sort();  // no sort column yet: nothing moves
    EXPECT_EQ(list->List(0), "b");

    list->CompareRows = [&](int r1, int r2, int column, int& result) {
        if (column == 0) return false;
        const double a = Val(list->Cell(r1, column)), b = Val(list->Cell(r2, column));
        result = a > b ? 1 : a < b ? -1 : 0;
        return true;
    };
    list->ClickHeading(1);
    QStringList order;
    for (int r = 0; r < list->ListCount(); ++r) order << list->List(r);
    EXPECT_EQ(order, (QStringList{"a", "c", "c2", "c1", "b"}));

    list->ClickHeading(0);
    list->ClickHeading(0);  // descending by name
    order.clear();
    for (int r = 0; r < list->ListCount(); ++r) order << list->List(r);
    EXPECT_EQ(order, (QStringList{"c", "c2", "c1", "b", "a"}));
    EXPECT_EQ(list->List(list->ListIndex()), "b");
    EXPECT_EQ(changes, 0);

    list->SetHeadingSortEnabled(false);
    auto* tree = static_cast<QTreeWidget*>(list->Widget());
    emit tree->header()->sectionClicked(1);
    list->ClickHeading(1);
    EXPECT_EQ(list->SortedColumn(), 0);
    EXPECT_FALSE(list->SortAscending());
}

TEST(Listbox, CellClickSeesTheStateBeforeTheClickAndCanStopIt) {
    TestWindow w;
    auto* list = w.Make<Listbox>("List", 2);
    list->AddRow({"Alertness", ""});
    list->SetCellType(0, 0, Listbox::CellType::CheckBox);
    std::vector<bool> before;
    int actions = 0;
    bool stop = false;
    list->CellClick = [&](int row, int column, int, int) {
        before.push_back(list->CellCheck(row, column));
        return stop;
    };
    list->CellAction = [&](int, int) { ++actions; };
    list->SetCellCheck(0, 0, true);  // from code: no click, no action
    EXPECT_EQ(actions, 0);

    list->ClickCell(0, 0);
    EXPECT_FALSE(list->CellCheck(0, 0));
    EXPECT_EQ(list->ListIndex(), 0);
    stop = true;
    list->SetListIndex(-1);
    list->ClickCell(0, 0);
    EXPECT_FALSE(list->CellCheck(0, 0));
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(before, (std::vector<bool>{true, false}));
    EXPECT_EQ(actions, 1);
}

TEST(Listbox, RealMouseClicksGoThroughCellClick) {
    TestWindow w;
    w.Show();
    auto* list = w.Make<Listbox>("List", 1);
    list->SetBounds(10, 10, 200, 200);
    list->SetMultipleSelection(true);
    for (const char* name : {"Appraise", "Balance", "Bluff"}) list->AddRow(name);
    // Toggle rows one by one, as the expert-skills list does.
    list->CellClick = [&](int row, int, int, int) {
        list->SetSelected(row, !list->Selected(row));
        return true;
    };
    auto* tree = static_cast<QTreeWidget*>(list->Widget());
    for (int r : {0, 2}) {
        const QRect rect = tree->visualItemRect(tree->topLevelItem(r));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    }
    EXPECT_TRUE(list->Selected(0));
    EXPECT_FALSE(list->Selected(1));
    EXPECT_TRUE(list->Selected(2));
    EXPECT_EQ(list->SelCount(), 2);
}

TEST(Listbox, ColumnWidthsFollowTheListsWidth) {
    TestWindow w;
    auto* list = w.Make<Listbox>("List", 3);
    list->SetBounds(10, 10, 200, 150);
    list->SetColumnWidths("50%, *");
    w.Show();
    auto* tree = static_cast<QTreeWidget*>(list->Widget());
    for (int width : {300, 180}) {
        list->SetBounds(10, 10, width, 150);
        QApplication::processEvents();
        const int total = tree->viewport()->width();
        EXPECT_EQ(tree->header()->sectionSize(0), total / 2) << width;
        EXPECT_EQ(tree->header()->sectionSize(1), (total - total / 2) / 2) << width;
    }
}

TEST(Listbox, AddRowsFillsTheListInOneGoAsAddRowWould) {
    TestWindow w;
    auto* list = w.Make<Listbox>("List", 2);
    int changes = 0;
    list->Change = [&] { ++changes; };
    list->AddRow({"first", "9"});
    list->SetColumnAlignment(1, Qt::AlignHCenter);
    EXPECT_EQ(list->AddRows({{"b", "+10"}, {"a", "-2"}, {"c"}}), 1);
    ASSERT_EQ(list->ListCount(), 4);
    EXPECT_EQ(list->Cell(2, 1), "-2");
    EXPECT_EQ(list->Cell(3, 1), "");
    EXPECT_EQ(changes, 0);
    auto* tree = static_cast<QTreeWidget*>(list->Widget());
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->topLevelItem(1)->text(1), "+10");
    EXPECT_EQ(tree->topLevelItem(1)->textAlignment(1) & Qt::AlignHCenter, Qt::AlignHCenter);

    // A list already in order is left as it is; one out of order is sorted, view and all.
    list->SetListIndex(2);
    list->ClickHeading(0);
    QStringList order;
    for (int r = 0; r < tree->topLevelItemCount(); ++r) order << tree->topLevelItem(r)->text(0);
    EXPECT_EQ(order, (QStringList{"a", "b", "c", "first"}));
    EXPECT_EQ(list->List(list->ListIndex()), "a");
    EXPECT_TRUE(tree->topLevelItem(0)->isSelected());
    list->Sort();
    EXPECT_EQ(list->List(0), "a");
    EXPECT_EQ(changes, 1);
}
