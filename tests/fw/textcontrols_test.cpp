#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include "fw/textcontrols.h"
#include "fwcore/text.h"
#include "testwindow.h"

using namespace fw;
using fwtesting::TestWindow;

TEST(EditField, TextChangeAndKeyFilter) {
    TestWindow w;
    w.Show();
    auto* edit = w.Make<EditField>("Edit", "10");
    QStringList changes;
    edit->TextChange = [&] { changes << edit->Text(); };
    edit->KeyDown = [](const QString& key) {
        return !(key >= "0" && key <= "9") && key != Chr(8) && key != Chr(28);
    };

    edit->SetText("12");
    edit->SetText("12");  // unchanged: no event
    EXPECT_EQ(changes, QStringList{"12"});

    auto* line = static_cast<QLineEdit*>(edit->Widget());
    line->setFocus();
    line->setCursorPosition(2);
    QTest::keyClicks(line, "3x-");
    EXPECT_EQ(edit->Text(), "123");
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), "12");
    EXPECT_EQ(changes.last(), "12");
}

TEST(EditField, PastedTextIsJudgedAsAWhole) {
    TestWindow w;
    w.Show();
    auto* edit = w.Make<EditField>("Edit", "");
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
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), "7");
}

// Edit > Paste reaches the focused field without a key press of its own.
TEST(EditField, APasteFromTheMenuIsJudgedWhateverKeyCameBefore) {
    struct Case {
        const char* how;
        Qt::Key key;
    } cases[] = {
        {"arrow", Qt::Key_Left},
        {"backspace at the start", Qt::Key_Backspace},
        {"tab", Qt::Key_Tab},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TestWindow w;
        w.Show();
        auto* edit = w.Make<EditField>("Edit", "7");
        auto* other = w.Make<EditField>("Other", "");
        (void)other;
        edit->KeyDown = [](const QString& key) {
            return !(key >= "0" && key <= "9") && key != Chr(8) && key != Chr(9) && key != Chr(28);
        };
        edit->AcceptEdit = [](const QString& now) { return !now.contains('-'); };
        auto* line = static_cast<QLineEdit*>(edit->Widget());
        line->setFocus();
        line->setCursorPosition(0);
        QTest::keyClick(line, c.key);  // taken, and the text stays as it was
        EXPECT_EQ(edit->Text(), "7");
        QApplication::clipboard()->setText("-5");
        line->setCursorPosition(1);
        line->paste();
        EXPECT_EQ(edit->Text(), "7");
        QApplication::clipboard()->setText("5");
        line->paste();
        EXPECT_EQ(edit->Text(), "75");
    }
}

TEST(TextArea, BoldRunsAndLineBreaks) {
    TestWindow w;
    auto* area = w.Make<TextArea>("Copy");
    area->SetText("Feats\rAlertness\r");
    EXPECT_EQ(area->Text(), "Feats\nAlertness\n");
    area->SetTextBold(0, 5, true);
    area->SetTextBold(15, 100, true);  // runs past the end stop there
    EXPECT_TRUE(area->TextBold(0));
    EXPECT_TRUE(area->TextBold(4));
    EXPECT_FALSE(area->TextBold(5));
    EXPECT_TRUE(area->TextBold(15));
    area->SetTextBold(0, 16, false);
    EXPECT_FALSE(area->TextBold(0));
    area->SetTextBold(0, 3, true);
    // A line break is bold only inside a run.
    area->SetText("Feats\nSkills\n");
    area->SetTextBold(6, 6, true);
    EXPECT_FALSE(area->TextBold(5));
    EXPECT_FALSE(area->TextBold(12));
    area->SetTextBold(0, 7, true);
    EXPECT_TRUE(area->TextBold(5));
    area->SetText("Skills");  // new text starts plain
    EXPECT_FALSE(area->TextBold(0));
}

TEST(TextArea, NewTextIsPlainWhereverTheCursorStood) {
    TestWindow w;
    w.Show();
    auto* area = w.Make<TextArea>("Copy");
    area->SetText("Feats\nAlertness\n");
    area->SetTextBold(0, 5, true);
    // The user clicked inside the bold heading: typing there would be bold.
    auto* edit = static_cast<QPlainTextEdit*>(area->Widget());
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(3);
    edit->setTextCursor(cursor);
    area->SetText("Skills\nBluff(4/+6)\n");
    for (int i = 0; i < area->Text().size(); ++i) EXPECT_FALSE(area->TextBold(i)) << i;
}

TEST(TextArea, SelectAllAndCopyGiveTheTextWithItsLines) {
    TestWindow w;
    w.Show();
    auto* area = w.Make<TextArea>("Copy");
    area->SetText("Feats\nAlertness, Artist, \nSkills\n");
    area->SetTextBold(0, 5, true);
    auto* edit = static_cast<QPlainTextEdit*>(area->Widget());
    edit->setFocus();
    QApplication::clipboard()->clear();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Feats\nAlertness, Artist, \nSkills\n");
}
