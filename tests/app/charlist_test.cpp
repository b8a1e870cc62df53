#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <optional>

#include "app/app.h"
#include "app/charlistwindow.h"
#include "app/renamewindow.h"
#include "apptesting.h"
#include "fw/buttons.h"
#include "fw/menus.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "fwcore/guard.h"
#include "sheet/classwindow.h"
#include "sheet/sheettesting.h"
#include "testsupport.h"

namespace {

// A palette that records what it is told.
struct RecordingPalette : ClassWindow {
    QStringList bound;
    void CurrentCharacter(const QString& name, const std::shared_ptr<Character>& character,
                          Binding) override {
        bound << (character ? name : "(none)");
    }
};

// A sheet whose close can be refused, as one whose chosen save did not complete.
struct StubbornSheet : CharacterWdw {
    using CharacterWdw::CharacterWdw;
    bool refuse = true;

protected:
    bool Event_CancelClose(bool) override { return refuse; }
};

// The application object is the sheets' host here, with a palette that records.
class CharList : public apptesting::CharListTest {
protected:
    void SetUp() override {
        sheettesting::LoadSampleRules();
        palette = std::make_shared<RecordingPalette>();
        app.classWindowMain = palette;
        MakeList();
    }

    void Type(const QString& text) { list->charListCombo->SetText(text); }
    bool NewEnabled() const { return list->newBtn->Enabled(); }
    bool DeleteEnabled() const { return list->DeleteBtn->Enabled(); }
    QStringList Rows() const {
        QStringList rows;
        for (int r = 0; r < list->charListCombo->ListCount(); ++r)
            rows << list->charListCombo->List(r);
        return rows;
    }
    QStringList MenuEntries() const {
        QStringList entries;
        for (fw::MenuItem* item : fw::TheMenuBar()->Items()) {
            if (item->Name() == "WindowCharItem" && item->Index() > 0) entries << item->Text();
        }
        return entries;
    }

    std::shared_ptr<RecordingPalette> palette;
};

}  // namespace

TEST_F(CharList, ProposalsAndNewCharacters) {
    EXPECT_FALSE(NewEnabled());
    EXPECT_FALSE(DeleteEnabled());
    list->NewCharCmd();
    EXPECT_EQ(list->charListCombo->Text(), "Name 0");
    auto* edit = static_cast<QComboBox*>(list->charListCombo->Widget())->lineEdit();
    EXPECT_EQ(edit->selectedText(), "Name 0");
    EXPECT_TRUE(NewEnabled());

    list->newBtn->Push();
    ASSERT_EQ(list->GetCharCount(), 1);
    const auto sheet = list->Registry().Value("Name0");
    EXPECT_EQ(sheet->GetName(), "Name0");
    EXPECT_TRUE(sheet->Visible());
    EXPECT_EQ(sheet->charCol, QColor::fromHsvF(0.06f, 1.0f, 0.75f));
    EXPECT_EQ(Rows(), QStringList{"Name0"});
    EXPECT_EQ(MenuEntries(), QStringList{"Name0"});
    // The typed text still reads "Name 0", whose blank-free form is now taken.
    EXPECT_FALSE(NewEnabled());
    EXPECT_TRUE(DeleteEnabled());

    list->NewCharCmd();
    EXPECT_EQ(list->charListCombo->Text(), "Name 1");
    New("Bob Smith");
    EXPECT_TRUE(list->Registry().HasKey("BobSmith"));
    EXPECT_EQ(MenuEntries(), (QStringList{"Name0", "BobSmith"}));
}

TEST_F(CharList, ButtonsJudgeTheNameNewWouldRegister) {
    New("Name0");
    struct Case {
        const char* text;
        bool newOn, deleteOn;
    } cases[] = {
        {"", false, false},      {"   ", false, false},   {"name0", false, true},
        {"Name 0", false, true}, {"Name 1", true, false}, {"Gimli", true, false},
    };
    for (const Case& c : cases) {
        Type(c.text);
        EXPECT_EQ(NewEnabled(), c.newOn) << "[" << c.text << "]";
        EXPECT_EQ(DeleteEnabled(), c.deleteOn) << "[" << c.text << "]";
    }
}

TEST_F(CharList, NewRefusesATakenOrEmptyNameWithoutTakingAColour) {
    New("Name0");
    dialogs.beeps = 0;
    // A line break would go into the title and break the document's "Name:" line.
    const QStringList refused{"Name 0", "NAME0", "  ", "Bob\nSmith", "Bob\r", "\r\n"};
    for (const QString& text : refused) {
        Type(text);
        EXPECT_FALSE(NewEnabled()) << text.toStdString();
        list->newBtn->Action();  // even when the action is reached, nothing is made
    }
    EXPECT_EQ(dialogs.beeps, refused.size());
    EXPECT_EQ(list->GetCharCount(), 1);
    EXPECT_EQ(Rows(), QStringList{"Name0"});
    EXPECT_EQ(list->GetACharColour(), QColor::fromHsvF(0.125f, 1.0f, 0.75f));
}

TEST_F(CharList, AFailedNewLeavesNothingBehind) {
    list->SetSheetFactory(
        [](const std::shared_ptr<OpenDocument>&, const QColor&) -> std::shared_ptr<CharacterWdw> {
            throw fw::RuntimeException();
        });
    const size_t windowsBefore = app.Windows().size();
    New("Frodo");
    EXPECT_EQ(dialogs.messages, std::vector<QString>{"Could not create new character"});
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(list->GetCharCount(), 0);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_TRUE(MenuEntries().isEmpty());
    EXPECT_EQ(app.Windows().size(), windowsBefore);
    EXPECT_TRUE(NewEnabled());
}

TEST_F(CharList, DeleteClosesTheSheetAndUnregistersIt) {
    for (const char* name : {"Aldo", "Bera", "Cato"}) New(name);
    Type("Bera");
    list->DeleteBtn->Push();
    EXPECT_FALSE(list->Registry().HasKey("Bera"));
    EXPECT_EQ(Rows(), (QStringList{"Aldo", "Cato"}));
    EXPECT_EQ(MenuEntries(), (QStringList{"Aldo", "Cato"}));
    // The box names the character in front now, which Delete would close.
    EXPECT_EQ(list->charListCombo->Text(), "Cato");
    EXPECT_FALSE(NewEnabled());
    EXPECT_TRUE(DeleteEnabled());
    EXPECT_TRUE(palette->bound.filter("(none)").isEmpty());

    Type("Nobody");
    list->DeleteBtn->Push();  // not registered: nothing happens
    EXPECT_EQ(list->GetCharCount(), 2);

    // Registered again under the same name: one menu entry, not two.
    New("Bera");
    EXPECT_EQ(MenuEntries(), (QStringList{"Aldo", "Cato", "Bera"}));

    EXPECT_TRUE(list->DeleteAllWindows());
    EXPECT_EQ(list->GetCharCount(), 0);
    EXPECT_EQ(palette->bound.last(), "(none)");
    EXPECT_TRUE(MenuEntries().isEmpty());
}

// When the character the name box names closes, however it closes, the box names the one in
// front (nothing once none is open) and Delete acts on that; closing another leaves the box.
TEST_F(CharList, TheNameBoxNamesTheFrontCharacterOnceItsOwnCloses) {
    for (const char* name : {"Aldo", "Bera", "Cato"}) New(name);
    list->SelectCharWindow("Aldo");
    Type("Bera");
    list->Registry().Value("Cato")->Close();
    EXPECT_EQ(list->charListCombo->Text(), "Bera");
    EXPECT_TRUE(DeleteEnabled());

    list->DeleteBtn->Push();
    EXPECT_EQ(list->charListCombo->Text(), "Aldo");
    EXPECT_FALSE(NewEnabled());
    EXPECT_TRUE(DeleteEnabled());

    list->Registry().Value("Aldo")->Close();
    EXPECT_EQ(list->charListCombo->Text(), "");
    EXPECT_FALSE(NewEnabled());
    EXPECT_FALSE(DeleteEnabled());
}

TEST_F(CharList, TheColourCycleHasSixteenColours) {
    std::vector<QColor> colours;
    for (int i = 0; i < 17; ++i) colours.push_back(list->GetACharColour());
    EXPECT_EQ(colours[0], QColor::fromHsvF(0.06f, 1.0f, 0.75f));
    EXPECT_EQ(colours[9], QColor::fromHsvF(0.625f, 0.5f, 0.75f));
    EXPECT_EQ(colours[15], QColor(255, 255, 255));
    EXPECT_EQ(colours[16], colours[0]);
}

TEST_F(CharList, WindowMenuEntriesSelectTheirSheet) {
    for (const char* name : {"Aldo", "Bera"}) New(name);
    fw::MenuItem* bera = fw::TheMenuBar()->Item("WindowCharItem", 2);
    ASSERT_TRUE(bera);
    EXPECT_EQ(bera->Text(), "Bera");
    fw::TheMenuBar()->EnableItems();
    EXPECT_TRUE(bera->Enabled());
    EXPECT_FALSE(fw::TheMenuBar()->Item("WindowCharItem", 0)->Enabled());
    EXPECT_FALSE(app.WindowCharItem_MenuAction(2));
    EXPECT_TRUE(fw::TheMenuBar()->Item("FileSaveAs")->Enabled());
}

TEST_F(CharList, AQuitStopsWhileASheetRefusesToClose) {
    std::shared_ptr<StubbornSheet> stubborn;
    list->SetSheetFactory([&](const std::shared_ptr<OpenDocument>& document, const QColor& colour) {
        auto sheet = std::make_shared<StubbornSheet>(document, colour);
        if (document->Model().Name() == "Boromir") stubborn = sheet;
        return std::shared_ptr<CharacterWdw>(sheet);
    });
    for (const char* name : {"Aragorn", "Boromir", "Celeborn"}) New(name);
    for (const auto& sheet : list->Registry().Values()) {
        if (sheet.get() != stubborn.get())
            std::static_pointer_cast<StubbornSheet>(sheet)->refuse = false;
    }
    EXPECT_TRUE(app.FileQuit_MenuAction());  // handled: the quit stops there
    EXPECT_FALSE(app.QuitStatus().has_value());
    EXPECT_EQ(list->Registry().Keys(), (QStringList{"Boromir", "Celeborn"}));
    EXPECT_EQ(MenuEntries(), (QStringList{"Boromir", "Celeborn"}));

    stubborn->refuse = false;
    EXPECT_THROW(app.FileQuit_MenuAction(), fw::QuitRequested);
    EXPECT_EQ(app.QuitStatus(), 0);
    EXPECT_EQ(list->GetCharCount(), 0);
}

// Quit ends a running script before it asks to save a character, and a quit called off there
// leaves the character; the script ends without a message.
TEST_F(CharList, QuitEndsARunningScriptFirst) {
    New("Aldo");
    list->Registry().Value("Aldo")->Model().AddClass("Fighter", 1);
    CharClassPtr wizard;
    ASSERT_TRUE(CharClasses::GetClassData("Wizard", wizard));
    const testsupport::TempFolder scripts;
    wizard->classScript = scripts.Write(
        "wizard.lua", "table.concat(setmetatable({}, {__index = rawlen}), '', 1, 1 << 40)");
    palette->ClassPopup->SetListIndex(
        fw::Split(CharClasses::GetClassList(), ";").indexOf("Wizard"));

    QStringList runners = {"not asked"};
    dialogs.whileDialogShows.push_back([&] { runners = testsupport::ChildProcesses(); });
    dialogs.dialogAnswers.push_back(fw::DialogButton::Action);  // Save As..., then no file
    QTimer quit;
    quit.setSingleShot(true);
    QObject::connect(&quit, &QTimer::timeout,
                     [&] { fw::Guard([&] { app.FileQuit_MenuAction(); }); });
    quit.start(0);
    palette->EditBtn->Push();

    EXPECT_TRUE(runners.isEmpty()) << runners.join(",").toStdString();
    EXPECT_EQ(dialogs.dialogs.size(), 1u);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(app.QuitStatus().has_value());
    EXPECT_EQ(list->Registry().Keys(), QStringList{"Aldo"});
}

TEST_F(CharList, SubSkillAndColourChangesReachEverySheet) {
    list->SubSkillsChanged({.added = {"Craft(Glass)"}});  // nobody open: nothing happens
    New("Aldo");
    const auto sheet = list->Registry().Value("Aldo");
    EXPECT_TRUE(sheet->HasBackColor());
    list->ColorPrefChanged(false);
    EXPECT_FALSE(sheet->HasBackColor());
    list->ColorPrefChanged(true);
    EXPECT_TRUE(sheet->HasBackColor());
    EXPECT_EQ(sheet->BackColor(), sheet->charCol);
}

TEST_F(CharList, TheStripSpansTheScreenAndShowsTheMenus) {
    EXPECT_EQ(list->Title(), "Characters");
    ASSERT_TRUE(list->MenuBar());
    EXPECT_EQ(list->Height(), 32);
    EXPECT_EQ(list->Width() - (list->DeleteBtn->Left() + list->DeleteBtn->Width()), 20);
}

// Ctrl+W on a changed sheet; while its prompt is up the user deletes the character from the
// strip, twice. The prompt's loop runs meanwhile, which releases what was let go.
TEST_F(CharList, ASheetWhosePromptIsUpIsClosedOnceWithOnePrompt) {
    New("Hal");
    CharacterWdw* hal = list->Registry().Value("Hal").get();
    hal->MarkAsChanged();
    dialogs.whileDialogShows.push_back([&] {
        Type("Hal");
        list->DeleteBtn->Push();
        list->DeleteBtn->Push();
        fw::ReleasePending();
    });
    dialogs.dialogAnswers = {fw::DialogButton::Discard, fw::DialogButton::Discard};
    EXPECT_FALSE(hal->FileClose_MenuAction());
    EXPECT_EQ(dialogs.dialogs.size(), 1u);
    EXPECT_EQ(list->GetCharCount(), 0);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_TRUE(MenuEntries().isEmpty());
}

// Sheets open at one place: each prompt must come with its own character in front.
TEST_F(CharList, EachSavePromptStandsOverItsOwnCharacter) {
    for (const char* name : {"Aldo", "Bera", "Cato"}) New(name);
    for (const auto& sheet : list->Registry().Values()) sheet->MarkAsChanged();
    std::vector<fw::Window*> inFront;
    const auto noteFront = [&] { inFront.push_back(app.Windows().front()); };

    Type("Aldo");  // Cato is in front
    dialogs.whileDialogShows = {noteFront};
    dialogs.dialogAnswers = {fw::DialogButton::Discard};
    list->DeleteBtn->Push();
    dialogs.whileDialogShows = {noteFront, noteFront};
    dialogs.dialogAnswers = {fw::DialogButton::Discard, fw::DialogButton::Discard};
    EXPECT_THROW(app.FileQuit_MenuAction(), fw::QuitRequested);

    ASSERT_EQ(dialogs.dialogParents.size(), 3u);
    EXPECT_EQ(inFront, dialogs.dialogParents);
    EXPECT_EQ(list->GetCharCount(), 0);
}

TEST_F(CharList, TheStripRefusesEveryCloseButTheQuit) {
    list->Show();
    EXPECT_FALSE(list->HasCloseBox());
    list->HandleCloseRequest();  // the window manager's close, Alt+F4
    EXPECT_FALSE(list->Close());
    EXPECT_FALSE(list->IsClosed());
    EXPECT_TRUE(list->Visible());
    EXPECT_THROW(app.Quit(0), fw::QuitRequested);
    EXPECT_TRUE(list->IsClosed());
}

TEST_F(CharList, ANameWithATabShowsWholeInTheWindowMenuAndSelectsItsSheet) {
    New("Ann\tBee");
    New("Cato");
    ASSERT_EQ(MenuEntries(), (QStringList{"Ann\tBee", "Cato"}));
    fw::MenuItem* ann = fw::TheMenuBar()->Item("WindowCharItem", 1);
    ASSERT_TRUE(ann);
    // No part of the name is taken for a shortcut.
    EXPECT_FALSE(ann->Action()->text().contains('\t'));
    EXPECT_TRUE(ann->Action()->text().contains("Bee"));
    EXPECT_EQ(app.Windows().front(), list->Registry().Value("Cato").get());
    EXPECT_FALSE(app.WindowCharItem_MenuAction(1));
    EXPECT_EQ(app.Windows().front(), list->Registry().Value("Ann\tBee").get());
}

TEST_F(CharList, NewCharacterFromASheetGivesTheStripTheKeyboard) {
    New("Aldo");
    EXPECT_FALSE(app.FileNewCharacter_MenuAction());
    EXPECT_EQ(app.Windows().front(), list);
    auto* combo = static_cast<QComboBox*>(list->charListCombo->Widget());
    const QWidget* focus = list->Widget()->focusWidget();
    EXPECT_TRUE(focus == combo || focus == combo->lineEdit());
    EXPECT_EQ(combo->lineEdit()->selectedText(), "Name 0");
}

// The sheet's menu bar and frame stay off the strip as a whole, at opening and after a move.
TEST_F(CharList, SheetsKeepTheirWholeWindowBelowTheStrip) {
    New("Aldo");
    const auto sheet = list->Registry().Value("Aldo");
    ASSERT_GT(sheet->MenuBarHeight(), 0);
    const int bottom = list->OuterBottom();
    EXPECT_EQ(sheet->OuterTop(), bottom + 20);
    sheet->Move(40, bottom + 1);  // its controls below the strip, its menu bar over it
    sheet->HandleMoved();
    EXPECT_EQ(sheet->OuterTop(), bottom + 20);
}

// Each new sheet a step right and down from the last one opened, back at the first place when
// the step would leave the screen's available area.
TEST(Cascade, EachPlaceIsAStepFromTheLastWithinTheArea) {
    const QPoint first(3, 80);
    const QSize size(600, 640);
    const QRect area(0, 0, 1280, 800);
    const int step = CharListWindow::kCascadeStep;
    const struct {
        const char* what;
        std::optional<QPoint> last;
        QPoint place;
    } cases[] = {
        {"the first sheet", std::nullopt, first},
        {"the second", first, first + QPoint(step, step)},
        {"the third", first + QPoint(step, step), first + QPoint(2 * step, 2 * step)},
        {"the last that fits", QPoint(3, 800 - 640 - step), QPoint(3 + step, 800 - 640)},
        {"past the bottom", QPoint(3, 800 - 640 - step + 1), first},
        {"past the right edge", QPoint(1280 - 600 - step + 1, 80), first},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CharListWindow::CascadePlace(first, c.last, size, area), c.place);
    }
    // A window larger than the area stays at the first place.
    EXPECT_EQ(CharListWindow::CascadePlace(first, first, QSize(2000, 640), area), first);
    // A step that would put the window on the palette goes back to the first place.
    const QRect palette(0, 800 - 114, 265, 114);
    const QSize low(600, 560);
    const QPoint clear(3, 800 - 114 - 560 - step);
    EXPECT_EQ(CharListWindow::CascadePlace(first, clear, low, area, palette),
              clear + QPoint(step, step));
    EXPECT_EQ(CharListWindow::CascadePlace(first, clear + QPoint(0, 1), low, area, palette), first);
    // Past the palette's right edge, it is no hindrance.
    EXPECT_EQ(
        CharListWindow::CascadePlace(first, QPoint(300, 800 - 560 - step), low, area, palette),
        QPoint(300 + step, 800 - 560));
    // Where the first place already meets the palette, sheets step right only, to the edge.
    const QSize tall(600, 800 - 80 - 100);
    EXPECT_EQ(CharListWindow::CascadePlace(first, first, tall, area, palette),
              first + QPoint(step, 0));
    EXPECT_EQ(
        CharListWindow::CascadePlace(first, QPoint(1280 - 600 - step, 80), tall, area, palette),
        QPoint(1280 - 600, 80));
    EXPECT_EQ(
        CharListWindow::CascadePlace(first, QPoint(1280 - 600 - step + 1, 80), tall, area, palette),
        first);
}

// Sheets opened one after another at the bottom of the screen keep their whole window above
// the Classes palette, which stays above them: the cascade starts again sooner.
TEST_F(CharList, CascadedSheetsStayClearOfTheClassesPalette) {
    palette->Show();
    const QRect classes = palette->OuterRect();
    const QPoint first = list->NewSheetPlace(QSize(100, 100));
    int atFirst = 0;
    for (const char* name : {"Aldo", "Bera", "Cato", "Dora", "Emil", "Fina"}) {
        SCOPED_TRACE(name);
        New(name);
        const QRect sheet = list->Registry().Value(name)->OuterRect();
        EXPECT_FALSE(sheet.intersects(classes));
        if (sheet.topLeft() == first) ++atFirst;
    }
    EXPECT_GE(atFirst, 2);
}

// The strip hands out the places: the first while no sheet is open, else a step from the last
// one opened; each sheet opens where it was told, below the strip.
TEST_F(CharList, NewSheetsOpenCascadedBelowTheStrip) {
    const QRect area = fw::MainScreenArea().value();
    const QPoint first(area.left() + 3, list->OuterBottom() + 20);
    const QSize small(100, 100);
    const QPoint step(CharListWindow::kCascadeStep, CharListWindow::kCascadeStep);
    EXPECT_EQ(list->NewSheetPlace(small), first);
    std::optional<QPoint> last;
    for (const char* name : {"Aldo", "Bera", "Cato"}) {
        SCOPED_TRACE(name);
        const QPoint expected = CharListWindow::CascadePlace(
            first, last, last ? list->Registry().Values().front()->OuterRect().size() : QSize(0, 0),
            area);
        New(name);
        const auto sheet = list->Registry().Value(name);
        EXPECT_EQ(sheet->OuterRect().topLeft(), expected);
        EXPECT_GE(sheet->OuterTop(), list->OuterBottom() + 20);
        // A window that fits goes a step on from this one.
        EXPECT_EQ(list->NewSheetPlace(small), expected + step);
        last = expected;
    }
    EXPECT_TRUE(list->DeleteAllWindows());
    EXPECT_EQ(list->NewSheetPlace(small), first);
}

// Three changed characters: the quit stops at the first save that does not complete and at
// Cancel, and the characters after it stay open and unasked.
TEST_F(CharList, AQuitStopsAtASaveThatDoesNotCompleteAndAtCancel) {
    for (const char* name : {"Aldo", "Bera", "Cato"}) New(name);
    for (const auto& sheet : list->Registry().Values()) sheet->MarkAsChanged();

    dialogs.dialogAnswers = {fw::DialogButton::Action};  // Save As..., then the dialog cancelled
    EXPECT_TRUE(app.FileQuit_MenuAction());
    EXPECT_EQ(dialogs.dialogs.size(), 1u);
    EXPECT_EQ(dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(list->GetCharCount(), 3);

    dialogs.dialogs.clear();
    dialogs.dialogAnswers = {fw::DialogButton::Discard, fw::DialogButton::Cancel};
    EXPECT_TRUE(app.FileQuit_MenuAction());
    EXPECT_FALSE(app.QuitStatus().has_value());
    EXPECT_EQ(dialogs.dialogs.size(), 2u);
    EXPECT_EQ(list->Registry().Keys(), (QStringList{"Bera", "Cato"}));
    EXPECT_TRUE(list->Registry().Value("Bera")->Model().Changed());
}

namespace {

// The session manager's side of a commit request, as the handler sees it.
struct Session : fw::SessionCommit {
    bool interaction = true;
    int releases = 0;
    bool cancelled = false;
    bool AllowsInteraction() override { return interaction; }
    void Release() override { ++releases; }
    void Cancel() override { cancelled = true; }
};

}  // namespace

// Before a logout and at a save of the session alike, the program asks as Quit does, over each
// changed character, when the session lets it ask, and closes nothing. The user's Cancel or a
// save that does not complete reports failure and leaves the characters after it unasked;
// without leave to ask, a changed character is reported unsaved.
TEST_F(CharList, ASessionSaveAsksAsQuitDoesAndClosesNothing) {
    const testsupport::TempFolder folder;
    using B = fw::DialogButton;
    const struct {
        const char* what;
        bool interaction;
        bool changed;
        std::vector<B> answers;
        bool saveAnswered;  // the save dialog chooses a file
        bool cancelled;
        QStringList stillChanged;
    } cases[] = {
        {"no interaction, changes: reported", false, true, {}, false, true, {"Aldo", "Bera"}},
        {"no interaction, nothing changed", false, false, {}, false, false, {}},
        {"both let go", true, true, {B::Discard, B::Discard}, false, false, {"Aldo", "Bera"}},
        {"Cancel on the second",
         true,
         true,
         {B::Discard, B::Cancel},
         false,
         true,
         {"Aldo", "Bera"}},
        {"a save dialog cancelled", true, true, {B::Action}, false, true, {"Aldo", "Bera"}},
        {"saved, then let go", true, true, {B::Action, B::Discard}, true, false, {"Bera"}},
    };
    for (const char* name : {"Aldo", "Bera"}) New(name);
    const std::vector<fw::Window*> sheets = {list->Registry().Value("Aldo").get(),
                                             list->Registry().Value("Bera").get()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& sheet : list->Registry().Values()) {
            sheet->Model().ClearChanged();
            if (c.changed) sheet->MarkAsChanged();
        }
        dialogs.dialogs.clear();
        dialogs.dialogParents.clear();
        dialogs.dialogAnswers.assign(c.answers.begin(), c.answers.end());
        if (c.saveAnswered) dialogs.fileAnswers = {folder.Folder().Child("Aldo.tlvc")};
        Session session;
        session.interaction = c.interaction;

        app.Event_CommitData(session);
        EXPECT_EQ(session.cancelled, c.cancelled);
        EXPECT_EQ(session.releases, c.interaction ? 1 : 0);
        EXPECT_EQ(dialogs.dialogs.size(), c.answers.size());
        for (size_t i = 0; i < dialogs.dialogParents.size(); ++i)
            EXPECT_EQ(dialogs.dialogParents[i], sheets[i]);  // over its own character
        EXPECT_EQ(list->Registry().Keys(), (QStringList{"Aldo", "Bera"}));
        for (const auto& sheet : list->Registry().Values()) {
            EXPECT_EQ(sheet->Model().Changed(), c.stillChanged.contains(sheet->GetName()))
                << sheet->GetName().toStdString();
            EXPECT_FALSE(sheet->IsClosed());
        }
        EXPECT_FALSE(app.QuitStatus().has_value());
    }
    EXPECT_TRUE(testsupport::ReadBytes(folder.Folder().Child("Aldo.tlvc")).contains("Name:Aldo"));
}

// A logout: once the user has answered every question, the session manager's Die (a quit the
// platform asks for) ends the program, asking nothing again.
TEST_F(CharList, ALogoutEndsTheProgramOnceItsQuestionsAreAnswered) {
    const testsupport::TempFolder folder;
    list->Show();
    for (const char* name : {"Aldo", "Bera"}) New(name);
    for (const auto& sheet : list->Registry().Values()) sheet->MarkAsChanged();
    dialogs.dialogAnswers = {fw::DialogButton::Action, fw::DialogButton::Discard};
    dialogs.fileAnswers = {folder.Folder().Child("Aldo.tlvc")};
    Session session;
    app.Event_CommitData(session);
    ASSERT_FALSE(session.cancelled);
    ASSERT_EQ(list->GetCharCount(), 2);

    // Qt hands the platform's quit to the application object as a Quit event, as it does the
    // Die; the event loop then ends with the quit's status.
    QTimer die;
    die.setSingleShot(true);
    QObject::connect(&die, &QTimer::timeout, [] { QCoreApplication::quit(); });
    die.start(0);
    QTimer stuck;  // a program that goes on running
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    stuck.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(app.QuitStatus(), 0);
    EXPECT_EQ(dialogs.dialogs.size(), 2u);
    EXPECT_EQ(list->GetCharCount(), 0);
    EXPECT_TRUE(list->IsClosed());
    EXPECT_TRUE(testsupport::ReadBytes(folder.Folder().Child("Aldo.tlvc")).contains("Name:Aldo"));
}

// Saving into the file of another open character is refused, whichever way the file is named:
// nothing is written and the character stays unsaved.
TEST_F(CharList, NoCharacterSavesOverTheFileOfAnotherOpenOne) {
    const testsupport::TempFolder folder;
    const fw::FolderItem pipFile = folder.Folder().Child("Pip.tlvc");
    New("Pip");
    dialogs.fileAnswers = {pipFile};
    ASSERT_TRUE(list->Registry().Value("Pip")->SaveCharAs());
    const QByteArray saved = testsupport::ReadBytes(pipFile);
    New("Tam");
    const auto tam = list->Registry().Value("Tam");
    tam->MarkAsChanged();

    for (const QString& path : {pipFile.AbsolutePath(), folder.Path() + "/./Pip.tlvc"}) {
        dialogs.messages.clear();
        dialogs.fileAnswers = {fw::FolderItem(path)};
        EXPECT_FALSE(tam->SaveCharAs());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0], "Could not save the character to \"" +
                                           fw::FolderItem(path).AbsolutePath() +
                                           "\": it is the file of the open character \"Pip\"");
        EXPECT_EQ(testsupport::ReadBytes(pipFile), saved);
        EXPECT_TRUE(tam->GetDocLocation().IsNull());
        EXPECT_TRUE(tam->Model().Changed());
    }
    // Its own file it may save again; once its sheet has closed, the file is free.
    const auto pip = list->Registry().Value("Pip");
    pip->MarkAsChanged();
    EXPECT_TRUE(pip->SaveChar(pipFile));
    EXPECT_TRUE(pip->Close());
    dialogs.fileAnswers = {pipFile};
    EXPECT_TRUE(tam->SaveCharAs());
    EXPECT_EQ(tam->GetDocLocation(), pipFile);
    EXPECT_TRUE(testsupport::ReadBytes(pipFile).contains("Name:Tam\n"));
}

// File > Save As... saves the front character to a new file, which is then its own; Save All
// saves every changed character, asking for a file only where there is none, and stops at the
// first save that does not complete.
TEST_F(CharList, SaveAsAndSaveAllFromTheFileMenu) {
    const testsupport::TempFolder folder;
    fw::MenuBar& bar = *fw::TheMenuBar();
    for (const char* name : {"Aldo", "Bera", "Cato"}) New(name);
    const auto aldo = list->Registry().Value("Aldo");
    const auto bera = list->Registry().Value("Bera");
    const auto cato = list->Registry().Value("Cato");
    dialogs.fileAnswers = {folder.Folder().Child("Aldo.tlvc")};
    ASSERT_TRUE(aldo->SaveCharAs());

    // From the strip, Save As takes the sheet in front.
    list->SelectCharWindow("Aldo");
    list->Show();
    dialogs.fileAnswers = {folder.Folder().Child("Aldo 2.tlvc")};
    EXPECT_TRUE(bar.Choose("FileSaveAs"));
    EXPECT_EQ(aldo->GetDocLocation().Name(), "Aldo 2.tlvc");
    EXPECT_TRUE(folder.Folder().Child("Aldo 2.tlvc").Exists());
    EXPECT_EQ(dialogs.fileDialogs.size(), 2u);

    // Save All: Aldo has a file, Bera none and her dialog is cancelled: Cato is not reached.
    for (const auto& sheet : {aldo, bera, cato}) sheet->MarkAsChanged();
    dialogs.fileAnswers = {fw::FolderItem()};
    EXPECT_TRUE(bar.Choose("FileSaveAll"));
    EXPECT_EQ(dialogs.fileDialogs.size(), 3u);
    EXPECT_FALSE(aldo->Model().Changed());
    EXPECT_TRUE(bera->Model().Changed());
    EXPECT_TRUE(cato->Model().Changed());

    dialogs.fileAnswers = {folder.Folder().Child("Bera.tlvc"), folder.Folder().Child("Cato.tlvc")};
    EXPECT_TRUE(bar.Choose("FileSaveAll"));
    for (const auto& sheet : {aldo, bera, cato}) EXPECT_FALSE(sheet->Model().Changed());
    EXPECT_EQ(bera->GetDocLocation().Name(), "Bera.tlvc");
    EXPECT_TRUE(folder.Folder().Child("Cato.tlvc").Exists());
}

// A name is at most 255 characters in both boxes that take one, the strip's and the rename
// dialog's: typing or pasting more beeps and keeps the first 255.
TEST_F(CharList, TheNameBoxesKeepTheFirst255Characters) {
    RenameWindow rename("Bob", "Bob 3", list->Registry());
    auto* strip = static_cast<QComboBox*>(list->charListCombo->Widget())->lineEdit();
    auto* renameLine = static_cast<QLineEdit*>(rename.newNameEdit->Widget());
    const auto text = [&](QLineEdit* line) {
        return line == strip ? list->charListCombo->Text() : rename.newNameEdit->Text();
    };
    const QString a254(254, u'a');
    for (QLineEdit* line : {strip, renameLine}) {
        SCOPED_TRACE(line == strip ? "strip" : "rename");
        dialogs.beeps = 0;
        line->setText(a254);
        line->end(false);
        QTest::keyClicks(line, "bc");  // the c is one too many
        EXPECT_EQ(text(line), a254 + "b");
        EXPECT_EQ(dialogs.beeps, 1);

        QApplication::clipboard()->setText("Zo\u00eb" + QString(300, u'z'));
        line->setText("Aldo ");
        line->end(false);
        line->paste();
        EXPECT_EQ(text(line), "Aldo Zo\u00eb" + QString(247, u'z'));
        EXPECT_EQ(dialogs.beeps, 2);
    }
    // The strip's New takes what the box holds.
    list->newBtn->Push();
    EXPECT_TRUE(list->Registry().HasKey("AldoZo\u00eb" + QString(247, u'z')));
}
