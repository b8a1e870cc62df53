// The Classes palette, bound to characters alone and to the real sheets.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <deque>
#include <optional>

#include "charactermodel/characterdocument.h"
#include "childwindows/domainwindow.h"
#include "fw/buttons.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "fwcore/text.h"
#include "pasting.h"
#include "sheet/classwindow.h"
#include "sheettesting.h"
#include "testsupport.h"

namespace {

struct Palette : ClassWindow {
    using ClassWindow::Event_CancelClose;
};

class ClassPalette : public sheettesting::SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        palette = std::make_shared<Palette>();
        host.palette = palette.get();
    }
    void TearDown() override {
        host.palette = nullptr;
        palette.reset();
        SheetTest::TearDown();
    }

    void Show(const QString& cls) {
        const int row = fw::Split(CharClasses::GetClassList(), ";").indexOf(cls);
        ASSERT_GE(row, 0) << cls.toStdString();
        palette->ClassPopup->SetListIndex(row);
    }
    // Shows the class, types the level key by key into the emptied field and presses Add.
    void Add(const QString& cls, const QString& level) {
        Show(cls);
        palette->LevelEdit->SetText("");
        for (const QChar key : level) palette->LevelEdit->TypeKey(key);
        palette->AddBtn->Push();
    }
    // Pop-up, level field, Add and Remove.
    std::vector<bool> States() const {
        return {palette->ClassPopup->Enabled(), palette->LevelEdit->Enabled(),
                palette->AddBtn->Enabled(), palette->RemoveBtn->Enabled()};
    }
    static QStringList Classes(const CharacterWdw& sheet) {
        QStringList rows;
        for (int r = 0; r < sheet.ClassList->ListCount(); ++r) {
            rows << sheet.ClassList->Cell(r, 0) + " " + sheet.ClassList->Cell(r, 1);
        }
        return rows;
    }

    std::shared_ptr<Palette> palette;
};

const std::vector<bool> kUnbound = {false, false, false, false};

}  // namespace

TEST_F(ClassPalette, StartsUnboundAtTheBottomOfTheScreenWithEveryClass) {
    EXPECT_EQ(palette->Title(), "Classes");
    EXPECT_EQ(palette->Kind(), fw::WindowKind::Floating);
    EXPECT_EQ(palette->Width(), 265);
    EXPECT_EQ(palette->Height(), 114);
    EXPECT_FALSE(palette->Resizable());
    EXPECT_TRUE(palette->HasCloseBox());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(palette->Top() + palette->Height(), area.top() + area.height());

    const QStringList classes = fw::Split(CharClasses::GetClassList(), ";");
    ASSERT_EQ(palette->ClassPopup->ListCount(), classes.size());
    for (int r = 0; r < classes.size(); ++r) EXPECT_EQ(palette->ClassPopup->List(r), classes[r]);
    EXPECT_EQ(palette->ClassPopup->ListIndex(), 0);
    EXPECT_EQ(States(), kUnbound);
    EXPECT_TRUE(palette->ready);
    EXPECT_EQ(palette->currentCharacter, "");

    // Edit follows the shown class's script, bound or not.
    EXPECT_FALSE(palette->EditBtn->Enabled());
    Show("Wizard");
    EXPECT_TRUE(palette->EditBtn->Enabled());
    EXPECT_FALSE(palette->currentCCD->classScript.IsNull());
    EXPECT_EQ(palette->currentCCD->name, "Wizard");
    Show("Fighter");
    EXPECT_FALSE(palette->EditBtn->Enabled());
}

TEST_F(ClassPalette, AddsAndRemovesClassesOfTheActiveSheet) {
    const auto a = NewSheet("Aldo");
    const auto b = NewSheet("Bree");
    app.NoteActivated(a.get());
    EXPECT_EQ(palette->currentCharacter, "Aldo");
    EXPECT_EQ(States(), (std::vector<bool>{true, true, true, false}));

    // The field takes digits only; no level, or level 0, adds nothing but a beep.
    for (const char* level : {"", "0", "abc", "-", "00"}) {
        Add("Rogue", level);
        EXPECT_TRUE(Classes(*a).isEmpty()) << level;
        EXPECT_TRUE(palette->LevelEdit->Text().isEmpty() || palette->LevelEdit->Text() == level);
    }
    EXPECT_EQ(dialogs.beeps, 5);
    Add("Rogue", "1");
    EXPECT_EQ(Classes(*a), QStringList{"Rogue 1"});
    EXPECT_TRUE(palette->RemoveBtn->Enabled());
    EXPECT_TRUE(Classes(*b).isEmpty());
    Add("Rogue", "4");  // a level change, not a second row
    EXPECT_EQ(Classes(*a), QStringList{"Rogue 4"});
    Add("Fighter", "-2.x");  // only the digit is typed
    EXPECT_EQ(Classes(*a), (QStringList{"Rogue 4", "Fighter 2"}));
    palette->Show();
    for (const char* pasted : {"abc", "-3", "2.5"}) {
        sheettesting::PasteOver(*palette->LevelEdit, pasted);
        EXPECT_EQ(palette->LevelEdit->Text(), "2") << pasted;
    }

    // Remove follows the shown class.
    Show("Bard");
    EXPECT_FALSE(palette->RemoveBtn->Enabled());
    Show("Rogue");
    EXPECT_TRUE(palette->RemoveBtn->Enabled());

    // The other sheet, once active, is the one that changes.
    app.NoteActivated(b.get());
    EXPECT_EQ(palette->currentCharacter, "Bree");
    EXPECT_EQ(States(), (std::vector<bool>{true, true, true, false}));
    Add("Bard", "3");
    EXPECT_EQ(Classes(*b), QStringList{"Bard 3"});
    EXPECT_EQ(Classes(*a), (QStringList{"Rogue 4", "Fighter 2"}));

    // Back on the first: removing the shown class disables Remove, from either window.
    app.NoteActivated(a.get());
    Show("Rogue");
    palette->RemoveBtn->Push();
    EXPECT_EQ(Classes(*a), QStringList{"Fighter 2"});
    EXPECT_FALSE(palette->RemoveBtn->Enabled());
    Show("Fighter");
    a->ClassList->SetListIndex(0);
    a->ClassList->TypeKey(fw::Chr(8));
    EXPECT_TRUE(Classes(*a).isEmpty());
    EXPECT_FALSE(palette->RemoveBtn->Enabled());

    // Removing another class leaves Remove as it was.
    Add("Cleric", "1");
    Add("Monk", "1");
    EXPECT_TRUE(palette->RemoveBtn->Enabled());
    a->Model().RemoveClass("Cleric");
    EXPECT_TRUE(palette->RemoveBtn->Enabled());
}

// A new level of a class keeps the domains chosen for it, through a save; a class added anew
// starts without any, and the Domains sheet shows the record it edits.
TEST_F(ClassPalette, ANewLevelKeepsTheDomainsChosen) {
    const auto a = NewSheet("Aldo");
    app.NoteActivated(a.get());
    Add("Cleric", "1");
    a->ClassList->ClickCell(0, 0);
    dialogs.modalHandlers.push_back([](fw::Window& w) {
        auto& dw = static_cast<DomainWindow&>(w);
        dw.KnowledgeCheck->SetValue(true);
        dw.TravelCheck->SetValue(true);
        dw.CloseBtn->Push();
    });
    a->DomainBtn->Push();
    Add("Cleric", "2");
    EXPECT_EQ(Classes(*a), QStringList{"Cleric 2"});
    EXPECT_TRUE(a->Model().IsClassSkill("Cleric", "Survival"));
    EXPECT_TRUE(
        CharacterDocument(a->Model()).Text().contains("\nDomain:\tCleric[Knowledge,Travel,]\t\n"));
    bool shown = false;
    dialogs.modalHandlers.push_back([&](fw::Window& w) {
        auto& dw = static_cast<DomainWindow&>(w);
        shown = dw.KnowledgeCheck->Value() && dw.TravelCheck->Value();
        dw.CloseBtn->Push();
    });
    a->DomainBtn->Push();
    EXPECT_TRUE(shown);

    // Removed and added again: none, and the sheet shows none.
    Add("Fighter", "1");
    a->ClassList->ClickCell(0, 0);
    Show("Cleric");
    palette->RemoveBtn->Push();
    Add("Cleric", "1");
    a->ClassList->ClickCell(1, 0);
    a->DomainBtn->Push();  // answered by hiding it
    const DomainWindow& dw = a->DomainsSheet();
    EXPECT_FALSE(dw.KnowledgeCheck->Value() || dw.TravelCheck->Value());
    EXPECT_FALSE(a->Model().IsClassSkill("Cleric", "Survival"));
}

// A class whose pool has points spent goes only once the user agrees, from the sheet's class
// list or the palette; one with nothing spent goes at once.
TEST_F(ClassPalette, RemovingAClassWithPointsSpentAsksFirst) {
    const auto a = NewSheet("Aldo");
    app.NoteActivated(a.get());
    Add("Fighter", "1");
    Add("Rogue", "1");
    a->Model().ReadPoints("Rogue", {{"Hide", 3}});

    for (const bool fromPalette : {false, true}) {
        SCOPED_TRACE(fromPalette ? "the palette" : "the class list");
        const auto remove = [&] {
            if (fromPalette) {
                Show("Rogue");
                palette->RemoveBtn->Push();
            } else {
                a->ClassList->SetListIndex(1);
                a->ClassList->TypeKey(fw::Chr(8));
            }
        };
        dialogs.dialogs.clear();
        dialogs.dialogAnswers.push_back(fw::DialogButton::Cancel);
        remove();
        ASSERT_EQ(dialogs.dialogs.size(), 1u);
        EXPECT_EQ(dialogs.dialogs[0].message, "Remove Rogue and the 3 skill points spent from it?");
        EXPECT_EQ(dialogs.dialogs[0].actionCaption, "Remove");
        EXPECT_EQ(dialogs.dialogs[0].cancelCaption, "Cancel");
        EXPECT_EQ(Classes(*a), (QStringList{"Fighter 1", "Rogue 1"}));
        EXPECT_EQ(a->Model().Pool("Rogue")->PointsSpent(), 3);
    }
    dialogs.dialogAnswers.push_back(fw::DialogButton::Action);
    palette->RemoveBtn->Push();
    EXPECT_EQ(Classes(*a), QStringList{"Fighter 1"});

    dialogs.dialogs.clear();
    a->ClassList->SetListIndex(0);
    a->ClassList->TypeKey(fw::Chr(8));
    EXPECT_TRUE(dialogs.dialogs.empty());
    EXPECT_TRUE(Classes(*a).isEmpty());
}

TEST_F(ClassPalette, NeverActsOnAClosedSheet) {
    const auto a = NewSheet("Aldo");
    const auto b = NewSheet("Bree");
    app.NoteActivated(a.get());
    app.NoteActivated(b.get());
    Add("Rogue", "1");
    ASSERT_EQ(Classes(*b), QStringList{"Rogue 1"});

    // The bound sheet closes while the other stays open and inactive.
    b->Model().ClearChanged();
    EXPECT_TRUE(b->Close());
    EXPECT_EQ(palette->BoundCharacter(), nullptr);
    EXPECT_EQ(palette->currentCharacter, "");
    EXPECT_EQ(States(), kUnbound);
    palette->AddBtn_Action();
    palette->RemoveBtn_Action();
    EXPECT_TRUE(Classes(*a).isEmpty());
    EXPECT_EQ(Classes(*b), QStringList{"Rogue 1"});

    // Closing a sheet the palette is not bound to leaves it bound.
    const auto c = NewSheet("Cato");
    app.NoteActivated(a.get());
    EXPECT_TRUE(c->Close());
    EXPECT_EQ(palette->BoundCharacter().get(), &a->Model());
    EXPECT_EQ(States(), (std::vector<bool>{true, true, true, false}));

    // A sheet that goes without a close unbinds it too.
    auto d = NewSheet("Dora");
    app.NoteActivated(d.get());
    d.reset();
    EXPECT_EQ(palette->BoundCharacter(), nullptr);
    palette->AddBtn_Action();
    EXPECT_TRUE(Classes(*a).isEmpty());
}

TEST_F(ClassPalette, AnEmptyClassTableOffersNothingToAdd) {
    CharClasses::Init();
    palette = std::make_shared<Palette>();
    host.palette = palette.get();
    EXPECT_EQ(palette->ClassPopup->ListCount(), 0);
    EXPECT_EQ(palette->ClassPopup->ListIndex(), -1);
    EXPECT_FALSE(palette->EditBtn->Enabled());

    const auto sheet = NewSheet();
    app.NoteActivated(sheet.get());
    EXPECT_EQ(States(), (std::vector<bool>{true, true, false, false}));
    palette->AddBtn_Action();
    palette->RemoveBtn_Action();
    EXPECT_EQ(sheet->ClassList->ListCount(), 0);
    EXPECT_EQ(sheet->Model().ClassPools().Count(), 0);
}

// Bound to characters without any sheet: Add and Remove change the bound one through its own
// methods, Remove follows the classes however they change, and a removal goes only as the
// binding's question allows.
TEST_F(ClassPalette, ActsOnTheBoundCharacterWithoutASheet) {
    const auto aldo = sheettesting::NewCharacter("Aldo");
    const auto bree = sheettesting::NewCharacter("Bree");
    QStringList asked;
    bool allow = false;
    ClassWindow::Binding asking;
    asking.confirmRemoval = [&](const QString& cls) {
        asked << cls;
        return allow;
    };
    palette->CurrentCharacter("Aldo", aldo, asking);
    EXPECT_EQ(palette->BoundCharacter(), aldo);
    EXPECT_EQ(States(), (std::vector<bool>{true, true, true, false}));

    Add("Rogue", "3");
    EXPECT_EQ(aldo->Classes(), QStringList{"Rogue"});
    EXPECT_EQ(aldo->Pool("Rogue")->Level(), 3);
    EXPECT_TRUE(palette->RemoveBtn->Enabled());
    palette->CurrentCharacter("Bree", bree);
    EXPECT_FALSE(palette->RemoveBtn->Enabled());
    Add("Bard", "1");
    EXPECT_EQ(bree->Classes(), QStringList{"Bard"});
    EXPECT_EQ(aldo->Classes(), QStringList{"Rogue"});

    // Remove follows the bound character's classes, changed from anywhere; another
    // character's changes leave it as it is.
    Show("Rogue");
    EXPECT_FALSE(palette->RemoveBtn->Enabled());
    bree->AddClass("Rogue", 1);
    EXPECT_TRUE(palette->RemoveBtn->Enabled());
    aldo->RemoveClass("Rogue");
    EXPECT_TRUE(palette->RemoveBtn->Enabled());
    bree->RemoveClass("Rogue");
    EXPECT_FALSE(palette->RemoveBtn->Enabled());

    // Without a question of its window, Remove takes the class at once; with one, only when
    // the answer allows it.
    Show("Bard");
    palette->RemoveBtn->Push();
    EXPECT_TRUE(bree->Classes().isEmpty());
    EXPECT_FALSE(palette->RemoveBtn->Enabled());
    aldo->AddClass("Bard", 2);
    palette->CurrentCharacter("Aldo", aldo, asking);
    EXPECT_TRUE(palette->RemoveBtn->Enabled());
    palette->RemoveBtn->Push();
    EXPECT_EQ(asked, QStringList{"Bard"});
    EXPECT_EQ(aldo->Classes(), QStringList{"Bard"});
    allow = true;
    palette->RemoveBtn->Push();
    EXPECT_TRUE(aldo->Classes().isEmpty());
    EXPECT_FALSE(palette->RemoveBtn->Enabled());
    EXPECT_TRUE(dialogs.dialogs.empty());

    // Its window closing unbinds it; another character's leaves it bound.
    palette->CharacterClosed(*bree);
    EXPECT_EQ(palette->BoundCharacter(), aldo);
    palette->CharacterClosed(*aldo);
    EXPECT_EQ(palette->BoundCharacter(), nullptr);
    EXPECT_EQ(palette->currentCharacter, "");
    EXPECT_EQ(States(), kUnbound);
    palette->AddBtn_Action();
    EXPECT_TRUE(aldo->Classes().isEmpty());
}

// The palette holds no character alive, and a question that binds it anew meanwhile (its
// window activated again as the box closes) is not cut short.
TEST_F(ClassPalette, OutlivesItsCharacterAndABindingReplacedWhileAsking) {
    auto gone = sheettesting::NewCharacter("Gone");
    palette->CurrentCharacter("Gone", gone);
    Add("Rogue", "1");
    gone.reset();
    EXPECT_EQ(palette->BoundCharacter(), nullptr);
    palette->AddBtn_Action();
    palette->RemoveBtn_Action();

    const auto aldo = sheettesting::NewCharacter("Aldo");
    aldo->AddClass("Rogue", 1);
    ClassWindow::Binding binding;
    // Held outside the function object's own room, which the new binding frees.
    const QString answer = QString("Remove the class at once, %1").arg(QString(200, u'.'));
    binding.confirmRemoval = [this, aldo, answer](const QString&) {
        palette->CurrentCharacter("Aldo", aldo, ClassWindow::Binding{});
        return !answer.isEmpty();
    };
    palette->CurrentCharacter("Aldo", aldo, binding);
    Show("Rogue");
    palette->RemoveBtn->Push();
    EXPECT_TRUE(aldo->Classes().isEmpty());
}

TEST_F(ClassPalette, HidesWhenClosedAndClosesWhenTheApplicationQuits) {
    const auto sheet = NewSheet();
    app.NoteActivated(sheet.get());
    palette->Show();
    Show("Bard");
    palette->HandleCloseRequest();
    EXPECT_FALSE(palette->Visible());
    EXPECT_FALSE(palette->IsClosed());
    palette->Show();
    EXPECT_TRUE(palette->Visible());
    EXPECT_EQ(palette->ClassPopup->Text(), "Bard");
    EXPECT_EQ(palette->BoundCharacter().get(), &sheet->Model());

    EXPECT_TRUE(palette->Event_CancelClose(false));
    EXPECT_FALSE(palette->Event_CancelClose(true));
    EXPECT_FALSE(palette->Visible());
}

namespace {

// Records what a script shows, and lets a test act when a message box would be shown.
struct HookedDialogs : fw::ScriptedDialogs {
    void MsgBox(const QString& text) override {
        ScriptedDialogs::MsgBox(text);
        if (onMessage) onMessage(text);
    }
    bool ScriptMsgBox(const QString& text) override {
        const bool stop = ScriptedDialogs::ScriptMsgBox(text);
        if (onMessage) onMessage(text);
        return stop;
    }
    std::optional<QString> ScriptInputBox(const QString& prompt) override {
        const std::optional<QString> answer = ScriptedDialogs::ScriptInputBox(prompt);
        if (onMessage) onMessage(prompt);
        return answer;
    }
    std::function<void(const QString&)> onMessage;
};

// Edit runs the shown class's script; the rules' Wizard record carries the script under test.
class ClassScripts : public ClassPalette {
protected:
    void SetUp() override {
        ClassPalette::SetUp();
        ASSERT_TRUE(CharClasses::GetClassData("Wizard", wizard));
        Show("Wizard");
    }
    // Makes the script the Wizard's, in a file of its own.
    void Use(const QString& script) { wizard->classScript = scripts.Write("wizard.lua", script); }
    // Runs the script as a press of Edit does; what it showed.
    std::vector<QString> Run(const QString& script) {
        Use(script);
        shown.messages.clear();
        shown.stopAnswers.clear();
        shown.beeps = 0;
        palette->EditBtn->Push();
        shown.inputAnswers.clear();
        return shown.messages;
    }

    HookedDialogs shown;
    CharClassPtr wizard;
    testsupport::TempFolder scripts;
};

using Messages = std::vector<QString>;

}  // namespace

// print shows what it is given (TABs between its arguments, as Lua's print has them), and
// input shows its prompt and gives the script what the user typed.
TEST_F(ClassScripts, EachEventShowsItsMessageAndTestBeepBeeps) {
    const struct Case {
        const char* script;
        std::deque<std::optional<QString>> answers;
        Messages messages;
        int beeps;
    } cases[] = {
        {"print('a') print('b', 2, nil) print()", {}, {"a", "b\t2\tnil", ""}, 0},
        {"print('<b>bold</b>')", {}, {"<b>bold</b>"}, 0},
        {"print('Hello ' .. input('Name?'))", {"Bree"}, {"Name?", "Hello Bree"}, 0},
        // Dismissed, or with nothing typed, the answer is empty.
        {"if input('Name?') == '' then TestBeep('x') end", {}, {"Name?", "test for script"}, 1},
        {"print(#input())", {""}, {"", "0"}, 0},
        // Stop Script in the input box ends the run.
        {"input('Name?') print('not reached')", {std::nullopt}, {"Name?", "RT error"}, 0},
        {"TestBeep()", {}, {"test for script"}, 1},
        // Nothing of a source that does not compile runs.
        {"print('ran')\nx = = 1", {}, {"Compile error"}, 0},
        {"print('a') error('boom') print('b')", {}, {"a", "RT error"}, 0},
        // Only TestBeep of the palette is there; no file or process access.
        {"AddBtn_Action()", {}, {"RT error"}, 0},
        {"if CurrentCharacter == nil and EditBtn_Action == nil and ScriptMethods == nil then "
         "TestBeep() end",
         {},
         {"test for script"},
         1},
        {"os.remove('x')", {}, {"RT error"}, 0},
        {"io.open('x')", {}, {"RT error"}, 0},
    };
    for (const Case& c : cases) {
        shown.inputAnswers = c.answers;
        EXPECT_EQ(Run(c.script), c.messages) << c.script;
        EXPECT_EQ(shown.beeps, c.beeps) << c.script;
    }
}

TEST_F(ClassScripts, TheSampleWizardScriptRunsFromItsStartEachTime) {
    // Wizard.lua of the sample folder
    const QString script = CharClasses::LoadScript(wizard->classScript).value_or(QString());
    ASSERT_FALSE(script.isEmpty());
    const QString prompt = "Which school of magic does the wizard favour?";
    const struct {
        std::optional<QString> answer;
        const char* school;
    } runs[] = {{"Evocation", "Evocation"}, {"", "none"}};
    for (const auto& run : runs) {
        shown.inputAnswers = {run.answer};
        EXPECT_EQ(Run(script),
                  (Messages{"Wizard class script", prompt,
                            QString("Favoured school: ") + run.school, "test for script"}))
            << run.school;
        EXPECT_EQ(shown.beeps, 1) << run.school;
    }
    // Nothing else changed: no class, no binding.
    EXPECT_EQ(palette->currentCharacter, "");
    EXPECT_EQ(palette->ClassPopup->Text(), "Wizard");
}

// The script is read from its file at each press of Edit: a change shows at the next run, and
// a file that can no longer be read is named, with why, and nothing runs.
TEST_F(ClassScripts, EachRunReadsTheScriptFileThen) {
    EXPECT_EQ(Run("print('first')"), Messages{"first"});
    EXPECT_EQ(Run("print('second')"), Messages{"second"});

    using testsupport::NotReadable;
    const qint64 bound = fw::FolderItem::kMaxTextFileBytes;
    for (const NotReadable kind : {NotReadable::Folder, NotReadable::TooLarge}) {
        Use("print('not run')");
        testsupport::MakeNotReadable(wizard->classScript.AbsolutePath(), kind, bound);
        shown.messages.clear();
        palette->EditBtn->Push();
        EXPECT_EQ(shown.messages, Messages{"The 'wizard.lua' file could not be read: " +
                                           testsupport::WhyNotReadable(kind, bound)});
    }
    QDir(wizard->classScript.AbsolutePath()).removeRecursively();
    QFile::remove(wizard->classScript.AbsolutePath());
    shown.messages.clear();
    palette->EditBtn->Push();
    EXPECT_EQ(shown.messages,
              Messages{"The 'wizard.lua' file could not be read: it does not exist"});
    EXPECT_TRUE(palette->CCDScript.Source().isEmpty());  // nothing held between runs
}

TEST_F(ClassScripts, EditIsIgnoredWhileAScriptRuns) {
    int presses = 0;
    shown.onMessage = [&](const QString&) {
        if (presses++ == 0) palette->EditBtn->Push();
    };
    EXPECT_EQ(Run("print('a') print('b')"), (Messages{"a", "b"}));
    EXPECT_EQ(presses, 2);
}

TEST_F(ClassScripts, AQuitFromAMessageBoxGoesThroughEdit) {
    Use("input('?') TestBeep()");
    shown.onMessage = [](const QString&) { throw fw::QuitRequested(0); };
    EXPECT_THROW(palette->EditBtn_Action(), fw::QuitRequested);
    EXPECT_EQ(shown.messages, Messages{"?"});
    EXPECT_FALSE(palette->CCDScript.Running());

    // Any other failure there ends the script as an error of its own.
    shown.onMessage = [](const QString& text) {
        if (text == "?") throw fw::RuntimeException();
    };
    EXPECT_EQ(Run("input('?') TestBeep()"), (Messages{"?", "RT error"}));
}

// Every box of a running script offers Stop Script, and a script that asks without end is
// ended after 20 boxes; either way the run ends with its message.
TEST_F(ClassScripts, ARunEndsWhenTheUserStopsItOrAfterTwentyBoxes) {
    const struct {
        const char* script;
        bool input;
    } cases[] = {
        {"while true do print('x') end", false},
        {"while true do input('x') end", true},
        {"while true do TestBeep() print('x') end", false},
    };
    for (const auto& c : cases) {
        Messages twenty = Run(c.script);
        ASSERT_EQ(twenty.size(), 21u) << c.script;
        EXPECT_EQ(twenty.back(), "RT error") << c.script;
        // Stop Script in the third box.
        Use(c.script);
        shown.messages.clear();
        if (c.input) {
            shown.inputAnswers = {"", "", std::nullopt};
        } else {
            shown.stopAnswers = {false, false, true};
        }
        palette->EditBtn->Push();
        ASSERT_EQ(shown.messages.size(), 4u) << c.script;
        EXPECT_EQ(shown.messages.back(), "RT error") << c.script;
        shown.stopAnswers.clear();
        shown.inputAnswers.clear();
    }
    Messages counted;
    for (int i = 1; i <= 20; ++i) counted.push_back(QString::number(i));
    EXPECT_EQ(Run("for i = 1, 20 do print(i) end"), counted);
}

// A quit ends the script at once and says nothing of it, whether the script is running (the
// program answers meanwhile) or waiting on one of its boxes.
TEST_F(ClassScripts, AQuitEndsTheScriptWithoutAMessage) {
    QTimer quit;
    quit.setSingleShot(true);
    QObject::connect(&quit, &QTimer::timeout, [&] { palette->Event_CancelClose(true); });
    quit.start(0);
    EXPECT_EQ(Run("table.concat(setmetatable({}, {__index = rawlen}), '', 1, 1 << 40)"),
              Messages{});
    EXPECT_FALSE(palette->CCDScript.Running());

    shown.onMessage = [&](const QString&) { palette->Event_CancelClose(true); };
    EXPECT_EQ(Run("print('a') print('b')"), Messages{"a"});
    EXPECT_TRUE(testsupport::ChildProcesses().isEmpty());
}
