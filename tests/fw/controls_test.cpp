/*
 * Exercises the fw control library's event rules against real Qt widgets. The tests check which
 * code changes fire Change, TextChange or Action and which stay silent. They also check that user
 * input reaches the same handlers, and how exceptions thrown by handlers travel. Each test builds
 * controls with Make on a local TestWindow, calls them in a set order, and checks indices, text
 * and event counts. Listbox tests cover folders whose children are added only on expansion,
 * heading sorts driven by CompareRows, and CellClick vetoes. Window tests cover resize locks and
 * close boxes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "fw/controls.h"
#include "fw/exceptions.h"
#include "fw/text.h"
#include "fw/window.h"

using namespace fw;

namespace {

// A 400 by 300 document window; the resize test's expected sizes are worked out from this base.
struct TestWindow : Window {
    TestWindow() : Window(WindowKind::Document, "Test") { Resize(400, 300); }
};

}  // namespace

TEST(PopupMenu, ChangeOnEveryAssignmentButNotOnRowEdits) {
    TestWindow w;
    auto* pop = w.Make<PopupMenu>("Pop");
    int changes = 0;
    pop->Change = [&] { ++changes; };

    pop->AddRow("a");
    pop->AddRow("b");
    // Adding rows selects nothing: the index stays -1, the text is empty and no Change fires.
    EXPECT_EQ(pop->ListIndex(), -1);
    EXPECT_EQ(pop->Text(), "");
    EXPECT_EQ(changes, 0);

    // Change fires on every SetListIndex, even a repeat of index 1 and the clear to -1, so the
    // count is 3.
    pop->SetListIndex(1);
    pop->SetListIndex(1);
    pop->SetListIndex(-1);
    EXPECT_EQ(changes, 3);

    pop->SetListIndex(1);
    // Inserting above the selection moves its index from 1 to 2 without firing Change, so "b"
    // stays selected.
    pop->InsertRow(0, "z");
    EXPECT_EQ(pop->ListIndex(), 2);
    EXPECT_EQ(pop->Text(), "b");
    // Removing the selected row clears the index to -1. Like InsertRow and DeleteAllRows, it fires
    // no Change, so all 4 changes come from SetListIndex. Any index into the emptied menu throws
    // OutOfBoundsException.
    pop->RemoveRow(2);
    EXPECT_EQ(pop->ListIndex(), -1);
    pop->DeleteAllRows();
    EXPECT_EQ(changes, 4);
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
    // Emitting activated stands in for the user choosing row 1. By the time Change runs, Text
    // already returns "b".
    emit combo->activated(1);
    EXPECT_EQ(seen, "b");
}

TEST(PopupMenu, AnExceptionFromCodeReachesTheCaller) {
    TestWindow w;
    auto* pop = w.Make<PopupMenu>("Pop");
    pop->AddRow("a");
    pop->Change = [] { throw RuntimeException(); };
    // During a SetListIndex call from code, the handler's exception propagates out to the caller.
    EXPECT_THROW(pop->SetListIndex(0), RuntimeException);
    // An exception escaping here would fail the test, so Pick must swallow the same throw.
    pop->Pick(0);  // the user's pick: dropped at the boundary
}

TEST(EditField, TextChangeAndKeyFilter) {
    TestWindow w;
    w.Show();
    auto* edit = w.Make<EditField>("Edit", "10");
    QStringList changes;
    edit->TextChange = [&] { changes << edit->Text(); };
    // KeyDown returns true to take a key away from the field. Here digits and the two Chr codes
    // pass, and every other key is taken.
    edit->KeyDown = [](const QString& key) {
        return !(key >= "0" && key <= "9") && key != Chr(8) && key != Chr(28);
    };

    edit->SetText("12");
    edit->SetText("12");  // unchanged: no event
    EXPECT_EQ(changes, QStringList{"12"});

    auto* line = static_cast<QLineEdit*>(edit->Widget());
    line->setFocus();
    line->setCursorPosition(2);
    // Of "3x-" typed at the end, only the 3 is inserted, turning "12" into "123".
    QTest::keyClicks(line, "3x-");
    EXPECT_EQ(edit->Text(), "123");
    // Backspace passes the filter, shortens the text to "12" and fires TextChange with that text.
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), "12");
    EXPECT_EQ(changes.last(), "12");
}

TEST(EditField, PastedTextIsJudgedAsAWhole) {
    TestWindow w;
    w.Show();
    auto* edit = w.Make<EditField>("Edit", "");
    // The paste key is not a digit, so KeyDown takes it. The paste still happens or not by
    // AcceptEdit's verdict on the whole resulting text. "-5" is refused and leaves the field
    // empty, while "15" is accepted.
    edit->KeyDown = [](const QString& key) { return !(key >= "0" && key <= "9"); };
    edit->AcceptEdit = [](const QString& now) { return !now.contains('-'); };
    auto* line = static_cast<QLineEdit*>(edit->Widget());
    line->setFocus();
    QApplication::clipboard()->setText("-5");
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), "");
    QApplication::clipboard()->setText("15");
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), "15");
}

TEST(EditField, ATakenKeyThatChangesNothingLetsNoPasteThrough) {
    TestWindow w;
    w.Show();
    auto* edit = w.Make<EditField>("Edit", "7");
    edit->KeyDown = [](const QString& key) {
        return !(key >= "0" && key <= "9") && key != Chr(28);
    };
    edit->AcceptEdit = [](const QString& now) { return !now.contains('-'); };
    auto* line = static_cast<QLineEdit*>(edit->Widget());
    line->setFocus();
    QTest::keyClick(line, Qt::Key_Left);  // taken, but the text stays as it was
    QApplication::clipboard()->setText("-5");
    // Taking Left without a text change must not leave a way open. The paste of "-5" is still
    // judged by AcceptEdit, refused, and the text stays "7".
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), "7");
}

TEST(TextArea, BoldRunsAndLineBreaks) {
    TestWindow w;
    auto* area = w.Make<TextArea>("Copy");
    // Carriage returns in the set text are read back as newlines, giving 16 characters in total.
    area->SetText("Feats\rAlertness\r");
    EXPECT_EQ(area->Text(), "Feats\nAlertness\n");
    // This bolds positions 0 through 4, the word "Feats"; position 5, the line break, stays plain.
    // Position 15 is the final newline, the last character.
    area->SetTextBold(0, 5, true);
    area->SetTextBold(15, 100, true);  // runs past the end stop there
    EXPECT_TRUE(area->TextBold(0));
    EXPECT_TRUE(area->TextBold(4));
    EXPECT_FALSE(area->TextBold(5));
    EXPECT_TRUE(area->TextBold(15));
    area->SetTextBold(0, 16, false);
    EXPECT_FALSE(area->TextBold(0));
    area->SetTextBold(0, 3, true);
    area->SetText("Skills");  // new text starts plain
    EXPECT_FALSE(area->TextBold(0));
}

TEST(CheckBoxAndTriangle, CodeAndClicks) {
    TestWindow w;
    auto* box = w.Make<CheckBox>("Box", "Use");
    std::vector<bool> boxSeen;
    box->Action = [&] { boxSeen.push_back(box->Value()); };
    box->SetValue(true);
    box->SetValue(true);
    EXPECT_EQ(boxSeen, std::vector<bool>{true});
    // A click near the left edge at mid-height turns the true value false and fires Action once
    // more.
    QTest::mouseClick(box->Widget(), Qt::LeftButton, {}, QPoint(5, box->Height() / 2));
    EXPECT_EQ(boxSeen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(box->Value());

    auto* tri = w.Make<DisclosureTriangle>("Tri");
    std::vector<bool> seen;
    tri->Action = [&] { seen.push_back(tri->Value()); };
    // On the triangle, SetValue fires no Action. Click and then a real click toggle it true to
    // false to true, each firing once.
    tri->SetValue(true);
    EXPECT_TRUE(seen.empty());
    tri->Click();
    QTest::mouseClick(tri->Widget(), Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(ControlArray, MembersShareOneHandler) {
    TestWindow w;
    ControlArray<EditField> fields;
    std::vector<int> indices;
    for (int i = 0; i < 3; ++i) {
        auto* f = w.Make<EditField>("StatEdit", "10", i);
        // f is captured by value, so each shared-body handler reports its own field's index.
        f->TextChange = [&indices, f] { indices.push_back(f->Index()); };
        fields.Add(f);
    }
    fields(2)->SetText("11");
    fields(0)->SetText("9");
    EXPECT_EQ(indices, (std::vector<int>{2, 0}));
    // The name matches despite the different case, and the index picks the second field. Index 5
    // is past the end and gives null.
    EXPECT_EQ(w.FindControl("statedit", 1), fields(1));
    EXPECT_EQ(fields(5), nullptr);
}

TEST(Listbox, ChangeFollowsTheSelection) {
    TestWindow w;
    auto* list = w.Make<Listbox>("List", 2);
    int changes = 0;
    list->Change = [&] { ++changes; };
    list->AddRow({"a", "1"});
    list->AddRow({"b", "2"});
    EXPECT_EQ(changes, 0);
    list->SetListIndex(1);
    // Unlike PopupMenu, repeating the current index fires no Change, so the count stays 1.
    list->SetListIndex(1);
    EXPECT_EQ(changes, 1);
    // Inserting above the selection moves it from 1 to 2 without firing Change.
    list->InsertRow(0, "first");
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_EQ(changes, 1);
    // Unlike PopupMenu, removing the selected row both clears the index to -1 and fires Change.
    list->RemoveRow(2);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(changes, 2);
    list->SetListIndex(0);
    // Selecting row 0 fires the third Change, and DeleteAllRows clearing that selection fires the
    // fourth.
    list->DeleteAllRows();
    EXPECT_EQ(changes, 4);
}

TEST(Listbox, FoldersAddTheirChildrenWhenExpanded) {
    TestWindow w;
    auto* list = w.Make<Listbox>("List", 1);
    // The folder has no children until it is expanded. SetExpanded calls ExpandRow with the
    // folder's row. Rows added inside that handler become children at depth 1, placed directly
    // beneath the folder and ahead of "Hide".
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
    // Selecting the child fires one Change. Collapsing the folder removes its children, clears the
    // selection and fires the second.
    list->SetListIndex(2);
    list->SetExpanded(0, false);  // the selected child goes with its folder
    EXPECT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(changes, 2);

    // The user's expansion goes the same way.
    auto* tree = static_cast<QTreeWidget*>(list->Widget());
    // Expanding the tree item directly also runs ExpandRow, so the count returns to 4.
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
    // Row 1 is the folder "c", so the folder gets "+3" in column 1.
    list->SetCell(1, 1, "+3");
    list->ExpandRow = [&](int) {
        list->AddRow({"c2", "1"});
        list->AddRow({"c1", "2"});
    };
    // After expansion the rows are b, c, c2, c1, a, and row 0 is "b".
    list->SetExpanded(1, true);
    list->SetListIndex(0);  // "b" stays selected through the sorts
    int changes = 0;
    list->Change = [&] { ++changes; };

    list->Sort();  // no sort column yet: nothing moves
    EXPECT_EQ(list->List(0), "b");

    // Returning false for column 0 leaves names to the default comparison. For column 1 the cells
    // are compared as numbers with Val. That gives a (-2), c (+3), b (+10) at the top level, with
    // c's children kept beneath it.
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

    // The first click on column 0 sorts ascending and the second reverses to descending. The
    // selection follows "b" to its new row, and no sort fires Change.
    list->ClickHeading(0);
    list->ClickHeading(0);  // descending by name
    order.clear();
    for (int r = 0; r < list->ListCount(); ++r) order << list->List(r);
    EXPECT_EQ(order, (QStringList{"c", "c2", "c1", "b", "a"}));
    EXPECT_EQ(list->List(list->ListIndex()), "b");
    EXPECT_EQ(changes, 0);

    // With heading sorts disabled, neither the header's own signal nor ClickHeading alters the
    // sort, which stays column 0 descending.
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
    // CellClick runs before the check box toggles, so the first click sees true. Returning false
    // lets the click clear the check, select the row and fire CellAction. Returning true stops all
    // three, so the second click sees false and nothing changes.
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
        // The handler toggles the row's selection itself and returns true to stop the default
        // click. Clicking rows 0 and 2 therefore leaves both selected and row 1 untouched.
        list->SetSelected(row, !list->Selected(row));
        return true;
    };
    auto* tree = static_cast<QTreeWidget*>(list->Widget());
    for (int r : {0, 2}) {
        const QRect rect = tree->visualItemRect(tree->topLevelItem(r));
        // Each click lands at the row's visual centre within the viewport, the widget that takes
        // the tree's mouse input.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    }
    EXPECT_TRUE(list->Selected(0));
    EXPECT_FALSE(list->Selected(1));
    EXPECT_TRUE(list->Selected(2));
    EXPECT_EQ(list->SelCount(), 2);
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

    // From the 400 by 300 base, the window grows by 50 on each axis. Fully locked controls stretch
    // by 50, right-bottom ones shift by 50, and the left-bottom label only moves down.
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

TEST(Window, WithoutACloseBoxOnlyCodeClosesIt) {
    Window w(WindowKind::Floating, "Drawer");
    w.SetCloseBox(false);
    w.Show();
    // With the close box off, the user's close request is refused and the window stays open and
    // visible. Close from code still succeeds and returns true.
    w.HandleCloseRequest();  // the user's close
    EXPECT_FALSE(w.IsClosed());
    EXPECT_TRUE(w.Visible());
    EXPECT_TRUE(w.Close());
    EXPECT_TRUE(w.IsClosed());
}

TEST(Control, LayoutFontSizesScaleFromTheStandardSize) {
    TestWindow w;
    auto* normal = w.Make<StaticText>("Normal", "Type");
    auto* small = w.Make<StaticText>("Small", "Int");
    auto* large = w.Make<StaticText>("Large", "Skill Points");
    // Size 12 is the standard layout size, so it maps exactly to the application font. 10 and 14
    // scale below and above it.
    normal->SetLayoutFontSize(12);
    small->SetLayoutFontSize(10);
    large->SetLayoutFontSize(14);
    const double standard = QApplication::font().pointSizeF();
    EXPECT_DOUBLE_EQ(normal->Widget()->font().pointSizeF(), standard);
    EXPECT_LT(small->Widget()->font().pointSizeF(), standard);
    EXPECT_GT(large->Widget()->font().pointSizeF(), standard);
}

TEST(Listbox, ColumnWidthsFollowTheListsWidth) {
    TestWindow w;
    auto* list = w.Make<Listbox>("List", 3);
    list->SetBounds(10, 10, 200, 150);
    // The first column takes half the viewport width, and the two star columns split what is left.
    // A 297-pixel viewport, for example, gives 148 and (297 - 148) / 2 = 74.
    list->SetColumnWidths("50%, *");
    w.Show();
    auto* tree = static_cast<QTreeWidget*>(list->Widget());
    for (int width : {300, 180}) {
        list->SetBounds(10, 10, width, 150);
        // Processing events lets the new bounds reach the tree before widths are read. The loop
        // checks a grow to 300 and then a shrink to 180.
        QApplication::processEvents();
        const int total = tree->viewport()->width();
        EXPECT_EQ(tree->header()->sectionSize(0), total / 2) << width;
        EXPECT_EQ(tree->header()->sectionSize(1), (total - total / 2) / 2) << width;
    }
}
