#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <vector>

#include "fw/listbox.h"
#include "fwcore/text.h"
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
    // Where each row came from, for a window that keeps something of its own beside each row.
    std::vector<std::vector<int>> sorts;
    list->Sorted = [&](const std::vector<int>& from) { sorts.push_back(from); };

    list->Sort();  // no sort column yet: nothing moves
    EXPECT_EQ(list->List(0), "b");
    EXPECT_TRUE(sorts.empty());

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
    EXPECT_EQ(sorts, (std::vector<std::vector<int>>{{4, 1, 2, 3, 0}}));
    list->Sort();  // sorted already: nothing moves
    EXPECT_EQ(sorts.size(), 1u);

    list->ClickHeading(0);
    list->ClickHeading(0);  // descending by name
    order.clear();
    for (int r = 0; r < list->ListCount(); ++r) order << list->List(r);
    EXPECT_EQ(order, (QStringList{"c", "c2", "c1", "b", "a"}));
    EXPECT_EQ(list->List(list->ListIndex()), "b");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(sorts.size(), 3u);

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

TEST(Listbox, ACheckCellTogglesOnAnyClickInItAfterCellClickAndNotByKey) {
    TestWindow w;
    w.Show();
    auto* list = w.Make<Listbox>("List", 2);
    list->SetBounds(10, 10, 200, 120);
    list->SetColumnWidths("75%, *");
    list->AddRow("Alertness");
    list->SetCellCheck(0, 1, false);
    std::vector<bool> before;
    int actions = 0;
    bool stop = false;
    list->CellClick = [&](int row, int column, int, int) {
        before.push_back(list->CellCheck(row, column));
        return stop;
    };
    list->CellAction = [&](int, int) { ++actions; };
    auto* tree = static_cast<QTreeWidget*>(list->Widget());
    // Near the cell's right edge, well away from the box itself.
    const QPoint at(tree->header()->sectionViewportPosition(1) + tree->header()->sectionSize(1) - 4,
                    tree->visualItemRect(tree->topLevelItem(0)).center().y());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(list->CellCheck(0, 1));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(list->CellCheck(0, 1));
    stop = true;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(list->CellCheck(0, 1));
    EXPECT_EQ(before, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(actions, 2);

    // The keyboard toggles nothing behind CellClick's back, the box's cell being current.
    tree->setCurrentItem(tree->topLevelItem(0), 1);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_FALSE(list->CellCheck(0, 1));
}

TEST(Listbox, MouseMoveTellsTheRowUnderThePointer) {
    TestWindow w;
    w.Show();
    auto* list = w.Make<Listbox>("List", 1);
    list->SetBounds(10, 10, 200, 150);
    list->AddRow("Artist");
    list->AddRow("Mercantile Background");
    std::vector<int> rows;
    list->MouseMove = [&](int row, int, int) { rows.push_back(row); };
    auto* tree = static_cast<QTreeWidget*>(list->Widget());
    auto move = [&](const QPoint& pos) {
        QMouseEvent event(QEvent::MouseMove, pos, tree->viewport()->mapToGlobal(pos), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &event);
    };
    move(tree->visualItemRect(tree->topLevelItem(1)).center());
    move(QPoint(5, tree->viewport()->height() - 2));  // below the last row
    list->MovePointer(0);
    EXPECT_EQ(rows, (std::vector<int>{1, -1, 0}));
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

TEST(Listbox, ToggleSelectionChangesOnlyByClicksOnRows) {
    TestWindow w;
    w.Show();
    auto* list = w.Make<Listbox>("List", 1);
    list->SetBounds(10, 10, 200, 200);
    list->SetToggleSelection(true);
    for (const char* name : {"Appraise", "Balance", "Bluff", "Climb"}) list->AddRow(name);
    int changes = 0;
    list->Change = [&] { ++changes; };
    auto* tree = static_cast<QTreeWidget*>(list->Widget());
    auto click = [&](int row, Qt::KeyboardModifiers mods = {}) {
        const QRect rect = tree->visualItemRect(tree->topLevelItem(row));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, mods, rect.center());
    };
    auto selection = [&] {
        std::vector<bool> s;
        for (int r = 0; r < list->ListCount(); ++r) s.push_back(list->Selected(r));
        return s;
    };

    // Each click toggles its own row, whatever keys are held.
    click(0);
    click(2, Qt::ShiftModifier);
    click(3, Qt::ControlModifier);
    click(3);
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(changes, 4);
    list->ClickCell(1, 0);  // as a click, from code
    EXPECT_EQ(selection(), (std::vector<bool>{true, true, true, false}));

    // Keys, a drag and a click below the rows select nothing.
    tree->setFocus();
    for (const auto& [key, mods] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_Down, {}},
             {Qt::Key_Up, Qt::ShiftModifier},
             {Qt::Key_Space, {}},
             {Qt::Key_Space, Qt::ControlModifier},
             {Qt::Key_A, Qt::ControlModifier},
             {Qt::Key_End, Qt::ShiftModifier}}) {
        QTest::keyClick(tree, key, mods);
    }
    const QRect last = tree->visualItemRect(tree->topLevelItem(3));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, last.center() + QPoint(0, 60));
    const QPoint from = tree->visualItemRect(tree->topLevelItem(0)).center();
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(last.center()),
                     tree->viewport()->mapToGlobal(last.center()), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(tree->viewport(), &move);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, last.center());
    // The press on row 0 was a click and toggled it; nothing else moved.
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(changes, 6);

    // A handler that takes the click leaves the selection to itself.
    list->CellClick = [](int, int, int, int) { return true; };
    click(3);
    EXPECT_FALSE(list->Selected(3));
}

TEST(Listbox, EditableCellsAreEditedInPlace) {
    TestWindow w;
    w.Show();
    auto* list = w.Make<Listbox>("List", 2);
    list->SetBounds(10, 10, 200, 150);
    list->AddRow({"Alchemy", "1"});
    list->AddRow({"Bowmaking", "2"});
    list->SetColumnEditable(0, true);
    std::vector<std::pair<int, int>> changes;
    list->CellTextChange = [&](int row, int column) { changes.emplace_back(row, column); };

    list->TypeInCell(1, 0, "Glassblowing");
    EXPECT_EQ(list->Cell(1, 0), "Glassblowing");
    list->TypeInCell(1, 0, "Glassblowing");  // unchanged: no event
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 0}}));

    // A row added later is editable too.
    list->AddRow({"Carving", "3"});
    list->TypeInCell(2, 0, "Woodcarving");
    EXPECT_EQ(list->Cell(2, 0), "Woodcarving");
    EXPECT_EQ(changes.size(), 2u);

    list->SetColumnEditable(0, false);
    list->TypeInCell(0, 0, "Glass");
    EXPECT_EQ(list->Cell(0, 0), "Alchemy");
    EXPECT_EQ(changes.size(), 2u);
}

TEST(Listbox, TheColumnsFitTheListSoNoClickScrollsItSideways) {
    TestWindow w;
    w.Show();
    auto* list = w.Make<Listbox>("List", 2);
    list->SetBounds(20, 14, 260, 150);
    list->SetColumnWidths("75%, *");
    auto* tree = static_cast<QTreeWidget*>(list->Widget());
    // Enough rows for a vertical scroll bar, which narrows the rows.
    for (int i = 0; i < 30; ++i) list->SetCellCheck(list->AddRow(QString::number(i)), 1, false);
    QApplication::processEvents();
    EXPECT_EQ(tree->header()->length(), tree->viewport()->width());
    const QPoint at(tree->viewport()->width() - 4,
                    tree->visualItemRect(tree->topLevelItem(2)).center().y());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(tree->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(list->CellCheck(2, 1));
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

// ReplaceAllRows keeps rows it can use again, but the list must end as DeleteAllRows then
// AddRows leave it: the same cells in the list and the view, nothing selected, at the top.
TEST(Listbox, ReplaceAllRowsEndsAsEmptyingAndFillingAgain) {
    auto rowsOf = [](const QString& names) {
        std::vector<QStringList> rows;
        for (const QString& n : names.split(' ', Qt::SkipEmptyParts))
            rows.push_back({n, n == "c" ? "changed" : "1", "+" + n});
        return rows;
    };
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"a b c d e f", "a b c d e f"},  // nothing moved; one cell changed
        {"a b c d e f", "a e b c d f"},  // one row moved up
        {"a b c d e f", "a c d e b f"},  // one row moved down
        {"a b c d e f", "f e d c b a"},  // every row moved
        {"a b c d e f", "a b x d e f"},  // one row replaced
        {"a b c d", "a b c d e f"},      // rows added
        {"a b c d e f", "b d"},          // rows removed
        {"a a b", "b a a"},              // a name twice
        {"", "a b"},
        {"a b", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.before) + " -> " + k.after);
        TestWindow w;
        auto* list = w.Make<Listbox>("List", 3);
        list->AddRows(rowsOf(k.before));
        int changes = 0;
        list->Change = [&] { ++changes; };
        if (list->ListCount() > 1) list->SetListIndex(1);
        const int before = changes;
        const std::vector<QStringList> after = rowsOf(k.after);
        list->ReplaceAllRows(after);
        auto* tree = static_cast<QTreeWidget*>(list->Widget());
        ASSERT_EQ(list->ListCount(), static_cast<int>(after.size()));
        ASSERT_EQ(tree->topLevelItemCount(), list->ListCount());
        for (int r = 0; r < list->ListCount(); ++r) {
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(list->Cell(r, c), after[static_cast<size_t>(r)][c]);
                EXPECT_EQ(tree->topLevelItem(r)->text(c), after[static_cast<size_t>(r)][c]);
            }
        }
        EXPECT_EQ(list->ListIndex(), -1);
        EXPECT_EQ(tree->selectedItems().size(), 0);
        EXPECT_EQ(tree->currentItem(), nullptr);
        EXPECT_EQ(changes - before, before > 0 ? 1 : 0);
    }
}

// A row with a look of its own (bold, a check box) is never used again for another's cells.
TEST(Listbox, ReplaceAllRowsMakesStyledRowsAfresh) {
    TestWindow w;
    auto* list = w.Make<Listbox>("List", 2);
    list->AddRows({{"a", "1"}, {"b", "2"}});
    list->SetCellBold(0, 0, true);
    list->SetCellBold(0, 0, false);
    list->SetCellType(1, 1, Listbox::CellType::CheckBox);
    list->ReplaceAllRows({{"a", "1"}, {"b", "3"}});
    EXPECT_EQ(list->CellTypeOf(1, 1), Listbox::CellType::Normal);
    auto* tree = static_cast<QTreeWidget*>(list->Widget());
    EXPECT_FALSE(tree->topLevelItem(0)->data(0, Qt::FontRole).isValid());
    EXPECT_FALSE(tree->topLevelItem(1)->data(1, Qt::CheckStateRole).isValid());
    EXPECT_EQ(list->Cell(1, 1), "3");
}

TEST(Listbox, TheViewLearnsOfChangedCellsBeforeItPaints) {
    TestWindow w;
    auto* list = w.Make<Listbox>("List", 2);
    std::vector<QStringList> rows;
    for (int i = 0; i < 200; ++i) rows.push_back({QString::number(i), "0"});
    list->AddRows(rows);
    auto* tree = static_cast<QTreeWidget*>(list->Widget());
    std::vector<std::pair<QModelIndex, QModelIndex>> told;
    QObject::connect(tree->model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& a, const QModelIndex& b) { told.emplace_back(a, b); });
    // A few changes: each row as it changes.
    list->SetCell(1, 1, "20");
    list->SetCellBold(2, 0, true);
    EXPECT_EQ(tree->topLevelItem(1)->text(1), "20");
    EXPECT_TRUE(tree->topLevelItem(2)->font(0).bold());
    QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].first, tree->model()->index(1, 1));
    EXPECT_EQ(told[1].first, tree->model()->index(2, 0));
    // A relist of every row: the first ones as they change, the rest all at once.
    told.clear();
    for (int i = 0; i < 200; ++i) list->SetCell(i, 1, "1");
    EXPECT_EQ(tree->topLevelItem(199)->text(1), "1");
    QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 65u);
    EXPECT_EQ(told.back().first, tree->model()->index(0, 0));
    EXPECT_EQ(told.back().second, tree->model()->index(199, 1));
}
