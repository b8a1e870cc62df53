#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeWidget>

#include "childwindows/copywindow.h"
#include "childwindows/domainwindow.h"
#include "childwindows/expertskillswindow.h"
#include "childwindows/featwdw.h"
#include "childwindows/skilldrawer.h"
#include "fw/buttons.h"
#include "fw/decor.h"
#include "fw/listbox.h"
#include "fw/menus.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "fwcore/text.h"
#include "sheet/classwindow.h"
#include "sheettesting.h"

using sheettesting::CaptionOf;
using sheettesting::Column;
using sheettesting::SheetTest;

namespace {

// A sheet whose saves are recorded instead of written.
class RecordingSheet : public CharacterWdw {
public:
    explicit RecordingSheet(const fw::FolderItem& f)
        : CharacterWdw(sheettesting::Documents().Add(sheettesting::NewCharacter("Bree"), f),
                       QColor(255, 255, 255)) {}
    bool SaveChar(const fw::FolderItem& f) override {
        saves << "Save " + f.Name();
        return true;
    }
    bool SaveCharAs() override {
        saves << "Save As";
        return true;
    }
    QStringList saves;
};

enum class Kind { Text, Button, Field, Popup, List, Line, Triangle };

Kind KindOf(const fw::Control* c) {
    if (dynamic_cast<const fw::StaticText*>(c)) return Kind::Text;
    if (dynamic_cast<const fw::PushButton*>(c)) return Kind::Button;
    if (dynamic_cast<const fw::EditField*>(c)) return Kind::Field;
    if (dynamic_cast<const fw::PopupMenu*>(c)) return Kind::Popup;
    if (dynamic_cast<const fw::Listbox*>(c)) return Kind::List;
    if (dynamic_cast<const fw::Separator*>(c)) return Kind::Line;
    if (dynamic_cast<const fw::DisclosureTriangle*>(c)) return Kind::Triangle;
    ADD_FAILURE() << "unexpected kind of control " << c->Name().toStdString();
    return Kind::Text;
}

}  // namespace

TEST_F(SheetTest, EveryControlStandsInItsPlace) {
    const auto sheet = NewSheet();
    struct Expect {
        const char* name;
        int index;
        Kind kind;
        int left, top, width, height;
        const char* caption;  // null: filled when the sheet opens
    };
    static const Expect table[] = {
        {"SkillList", -1, Kind::List, 20, 14, 342, 526, ""},
        {"TypePopup", -1, Kind::Popup, 424, 14, 133, 20, ""},
        {"StaticText1", -1, Kind::Text, 374, 14, 38, 20, "Type"},
        {"StaticText2", -1, Kind::Text, 374, 46, 38, 20, "Race"},
        {"RacePopup", -1, Kind::Popup, 424, 46, 133, 20, ""},
        {"StaticText3", -1, Kind::Text, 374, 143, 21, 20, "HD"},
        {"HDEdit", -1, Kind::Field, 407, 142, 40, 21, nullptr},
        {"StaticText4", -1, Kind::Text, 374, 78, 38, 20, "Size"},
        {"SizePopup", -1, Kind::Popup, 424, 78, 133, 20, ""},
        {"TemplateBtn", -1, Kind::Button, 374, 110, 69, 20, "Templates"},
        {"Stat", 0, Kind::Text, 374, 192, 21, 20, "Str"},
        {"StatEdit", 0, Kind::Field, 407, 191, 40, 21, "10"},
        {"Stat", 1, Kind::Text, 374, 225, 26, 20, "Dex"},
        {"StatEdit", 1, Kind::Field, 407, 224, 40, 21, "10"},
        {"Stat", 2, Kind::Text, 374, 258, 26, 20, "Con"},
        {"StatEdit", 2, Kind::Field, 407, 257, 40, 21, "10"},
        {"StatEdit", 3, Kind::Field, 505, 191, 40, 21, "10"},
        {"Stat", 4, Kind::Text, 459, 225, 30, 20, "Wis"},
        {"StatEdit", 4, Kind::Field, 505, 224, 40, 21, "10"},
        {"Stat", 5, Kind::Text, 459, 258, 30, 20, "Cha"},
        {"StatEdit", 5, Kind::Field, 505, 257, 40, 21, "10"},
        {"IntBtn", -1, Kind::Button, 454, 192, 32, 20, "Int"},
        {"Separator1", -1, Kind::Line, 374, 175, 183, 4, ""},
        {"Separator2", -1, Kind::Line, 374, 290, 189, 4, ""},
        {"ClassList", -1, Kind::List, 374, 407, 183, 133, ""},
        {"StaticText5", -1, Kind::Text, 374, 306, 183, 20, "Skill Points"},
        {"SkillPointMod", -1, Kind::Field, 454, 338, 103, 22, ""},
        {"StaticText6", -1, Kind::Text, 374, 338, 73, 20, "Modified by"},
        {"TotalPtText", -1, Kind::Text, 374, 370, 183, 20, nullptr},
        {"ZeroBtn", -1, Kind::Button, 293, 554, 69, 20, "Zero"},
        {"UpdateBtn", -1, Kind::Button, 212, 554, 69, 20, "Update"},
        {"SkillDisclosure", -1, Kind::Triangle, 547, 113, 12, 12, ""},
        {"StaticText7", -1, Kind::Text, 513, 110, 32, 20, "Skills"},
        {"FeatBtn", -1, Kind::Button, 20, 554, 80, 20, "Feats"},
        {"CopyBtn", -1, Kind::Button, 112, 554, 80, 20, "Copy..."},
        {"DomainBtn", -1, Kind::Button, 477, 553, 80, 20, "Domains"},
    };
    EXPECT_EQ(sheet->Controls().size(), std::size(table));
    for (const Expect& e : table) {
        SCOPED_TRACE(QString("%1(%2)").arg(e.name).arg(e.index).toStdString());
        const fw::Control* c = sheet->FindControl(e.name, e.index);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(KindOf(c), e.kind);
        EXPECT_EQ(QRect(c->Left(), c->Top(), c->Width(), c->Height()),
                  QRect(e.left, e.top, e.width, e.height));
        if (e.caption) {
            EXPECT_EQ(CaptionOf(c), e.caption);
        }
    }
    // Intelligence's label is the push button.
    EXPECT_EQ(sheet->FindControl("Stat", 3), nullptr);
    EXPECT_EQ(sheet->Stat(3), nullptr);
    EXPECT_EQ(sheet->StatEdit(3), sheet->FindControl("StatEdit", 3));

    EXPECT_EQ(sheet->Width(), 579);
    EXPECT_EQ(sheet->Height(), 594);
    EXPECT_FALSE(sheet->Resizable());
    EXPECT_EQ(sheet->Title(), "Aldo");
    EXPECT_EQ(sheet->BackColor(), QColor(200, 220, 255));

    EXPECT_FALSE(sheet->TemplateBtn->Visible());
    EXPECT_FALSE(sheet->TemplateBtn->Enabled());
    EXPECT_FALSE(sheet->ZeroBtn->Visible());
    EXPECT_FALSE(sheet->ZeroBtn->Enabled());
    EXPECT_FALSE(sheet->DomainBtn->Enabled());
    EXPECT_TRUE(sheet->SkillDisclosure->Value());
    EXPECT_EQ(sheet->SizePopup->ListCount(), 9);
    EXPECT_EQ(sheet->SizePopup->List(0), "Fine");
    EXPECT_EQ(sheet->SizePopup->List(1), "Diminuitive");
    EXPECT_EQ(sheet->SizePopup->List(8), "Colossal");
    // The creature types, the first selected.
    EXPECT_EQ(sheet->TypePopup->ListCount(), fw::CountFields(racesModule::GetRaceTypeList(), ";"));
    EXPECT_EQ(sheet->TypePopup->ListIndex(), 0);
    EXPECT_EQ(sheet->TypePopup->Text(), "Aberration");
}

// Screen readers name each field by the label beside it, in the sheet, its drawer and the
// Classes palette.
TEST_F(SheetTest, FieldsAreNamedByTheirLabels) {
    const auto sheet = NewSheet();
    ClassWindow palette;
    const std::pair<const fw::Control*, const char*> fields[] = {
        {sheet->TypePopup, "Type"},
        {sheet->RacePopup, "Race"},
        {sheet->SizePopup, "Size"},
        {sheet->HDEdit, "HD"},
        {sheet->StatEdit(0), "Str"},
        {sheet->StatEdit(1), "Dex"},
        {sheet->StatEdit(2), "Con"},
        {sheet->StatEdit(3), "Int"},
        {sheet->StatEdit(4), "Wis"},
        {sheet->StatEdit(5), "Cha"},
        {sheet->SkillPointMod, "Modified by"},
        {sheet->Drawer().ClassPopup, "Class"},
        {palette.ClassPopup, "Class"},
        {palette.LevelEdit, "Level"},
    };
    for (const auto& [field, name] : fields) EXPECT_EQ(field->AccessibleName(), name);
}

TEST_F(SheetTest, AFreshSheetIsUnchangedAndItsWindowsShowItsCharacter) {
    const auto sheet = NewSheet();
    EXPECT_FALSE(sheet->Model().Changed());
    EXPECT_TRUE(sheet->GetDocLocation().IsNull());
    EXPECT_EQ(sheet->GetName(), "Aldo");

    // None of its own windows is made before it is needed.
    EXPECT_EQ(app.Windows().size(), 1u);
    EXPECT_FALSE(sheet->HasDrawer());
    for (const fw::Window* w : std::initializer_list<const fw::Window*>{
             &sheet->Drawer(), &sheet->FeatsSheet(), &sheet->ExpertSheet(), &sheet->CopySheet(),
             &sheet->DomainsSheet()}) {
        EXPECT_FALSE(w->Visible());
    }
    // Each shows the sheet's character: what it is given shows there.
    Character& c = sheet->Model();
    c.AddClass("Cleric", 1);
    EXPECT_EQ(sheet->Drawer().ClassPopup->List(1), "Cleric");
    c.SetFeatTicked("Alertness", true);
    const featWdw& feats = sheet->FeatsSheet();
    EXPECT_TRUE(feats.featList->CellCheck(
        static_cast<int>(Column(*feats.featList).indexOf("Alertness")), 1));
    c.SetExpertSkill("Bluff", true);
    sheet->ExpertSheet().UpdateSkillList();
    EXPECT_EQ(sheet->ExpertSheet().SkillCountText->Text(), "1");
    c.SetDomain("Cleric", &DomainData::travel, true);
    sheet->DomainsSheet().SetClass("Cleric");
    EXPECT_TRUE(sheet->DomainsSheet().TravelCheck->Value());

    sheet->MarkAsChanged();
    EXPECT_TRUE(sheet->Model().Changed());
}

TEST_F(SheetTest, TheDrawerFollowsActivationAndTheTriangle) {
    const auto a = NewSheet("Aldo");
    const auto b = NewSheet("Bree");
    SkillDrawer& drawer = a->Drawer();

    app.NoteActivated(a.get());
    EXPECT_FALSE(drawer.Visible());  // the triangle starts set
    a->SkillDisclosure->Click();
    EXPECT_TRUE(drawer.Visible());

    // Floating windows and sheets do not take the activation from the sheet.
    app.NoteActivated(&drawer);
    app.NoteActivated(&a->FeatsSheet());
    EXPECT_EQ(app.ActiveDocument(), a.get());
    EXPECT_TRUE(drawer.Visible());

    app.NoteActivated(b.get());
    EXPECT_FALSE(drawer.Visible());
    EXPECT_FALSE(b->Drawer().Visible());
    app.NoteActivated(a.get());
    EXPECT_TRUE(drawer.Visible());

    a->SkillDisclosure->Click();
    EXPECT_FALSE(drawer.Visible());
    app.NoteActivated(b.get());
    app.NoteActivated(a.get());
    EXPECT_FALSE(drawer.Visible());
}

// Hal's drawer shows, Hal's feats sheet opens, the user clicks Ida, the feats sheet closes.
TEST_F(SheetTest, ADrawerComesBackOnlyBesideTheActiveSheet) {
    const auto hal = NewSheet("Hal");
    const auto ida = NewSheet("Ida");
    app.NoteActivated(hal.get());
    hal->SkillDisclosure->Click();
    ASSERT_TRUE(hal->Drawer().Visible());
    dialogs.modalHandlers.push_back([&](fw::Window&) { app.NoteActivated(ida.get()); });
    hal->FeatBtn->Push();
    EXPECT_FALSE(hal->Drawer().Visible());
    app.NoteActivated(hal.get());
    EXPECT_TRUE(hal->Drawer().Visible());
}

TEST_F(SheetTest, ModalSheetsPutTheDrawerAsideWhileTheyShow) {
    const auto sheet = NewSheet();
    app.NoteActivated(sheet.get());
    sheet->Model().AddClass("Cleric", 1);
    sheet->Model().AddClass("Expert", 1);
    struct Case {
        const char* how;
        std::function<void()> open;
        fw::Window* expected;
    };
    const std::vector<Case> cases = {
        {"Feats button", [&] { sheet->FeatBtn->Push(); }, &sheet->FeatsSheet()},
        {"Window > Feats", [&] { EXPECT_FALSE(sheet->WindowFeatWindow_MenuAction()); },
         &sheet->FeatsSheet()},
        {"Copy button", [&] { sheet->CopyBtn->Push(); }, &sheet->CopySheet()},
        {"Domains button",
         [&] {
             sheet->ClassList->SetListIndex(0);
             sheet->DomainBtn->Push();
         },
         &sheet->DomainsSheet()},
        {"Expert double click", [&] { sheet->ClassList->DoubleClickRow(1); },
         &sheet->ExpertSheet()},
    };
    for (const bool drawerShown : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.how) + (drawerShown ? ", drawer shown" : ", drawer hidden"));
            sheet->Drawer().ShowMyself(drawerShown);
            bool drawerDuring = true;
            bool sheetDuring = false;
            dialogs.modalHandlers.push_back([&](fw::Window& w) {
                drawerDuring = sheet->Drawer().Visible();
                sheetDuring = w.Visible();
            });
            dialogs.modalWindows.clear();
            dialogs.modalParents.clear();
            c.open();
            ASSERT_EQ(dialogs.modalWindows.size(), 1u);
            EXPECT_EQ(dialogs.modalWindows[0], c.expected);
            EXPECT_EQ(dialogs.modalParents[0], sheet.get());
            EXPECT_TRUE(sheetDuring);
            EXPECT_FALSE(drawerDuring);
            EXPECT_FALSE(c.expected->Visible());
            EXPECT_EQ(sheet->Drawer().Visible(), drawerShown);
        }
    }
    // Another class's double click opens nothing.
    dialogs.modalWindows.clear();
    sheet->ClassList->DoubleClickRow(0);
    EXPECT_TRUE(dialogs.modalWindows.empty());
}

TEST_F(SheetTest, TheClosePromptOffersWhatTheCharacterHas) {
    const testsupport::TempFolder folder;
    const fw::FolderItem file = folder.Write("Bree.tlvc", "");
    struct Case {
        bool hasFile;
        bool changed;
        fw::DialogButton answer;
        const char* action;  // "" when no prompt is expected
        bool alternate;
        QStringList saves;
        bool closes;
    };
    const Case cases[] = {
        {false, false, fw::DialogButton::Action, "", false, {}, true},
        {true, false, fw::DialogButton::Action, "", false, {}, true},
        {false, true, fw::DialogButton::Action, "Save As...", false, {"Save As"}, true},
        {false, true, fw::DialogButton::Discard, "Save As...", false, {}, true},
        {false, true, fw::DialogButton::Cancel, "Save As...", false, {}, false},
        {true, true, fw::DialogButton::Action, "Save", true, {"Save Bree.tlvc"}, true},
        {true, true, fw::DialogButton::Alternate, "Save", true, {"Save As"}, true},
        {true, true, fw::DialogButton::Discard, "Save", true, {}, true},
        {true, true, fw::DialogButton::Cancel, "Save", true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "file " << c.hasFile << ", changed " << c.changed
                                        << ", answer " << static_cast<int>(c.answer));
        RecordingSheet sheet(c.hasFile ? file : fw::FolderItem());
        if (c.changed) sheet.MarkAsChanged();  // a fresh sheet is unchanged
        dialogs.dialogs.clear();
        dialogs.dialogAnswers = {c.answer};
        EXPECT_EQ(sheet.Close(), c.closes);
        EXPECT_EQ(sheet.IsClosed(), c.closes);
        if (!c.closes) {
            EXPECT_TRUE(sheet.Model().Changed());
        }
        EXPECT_EQ(sheet.saves, c.saves);
        if (QString(c.action).isEmpty()) {
            EXPECT_TRUE(dialogs.dialogs.empty());
            continue;
        }
        ASSERT_EQ(dialogs.dialogs.size(), 1u);
        const fw::MessageDialogSpec& spec = dialogs.dialogs[0];
        EXPECT_EQ(spec.title, "Save Character");
        EXPECT_EQ(spec.message, "Do you wish to save changes to this character?");
        EXPECT_EQ(spec.actionCaption, c.action);
        EXPECT_EQ(spec.alternateVisible, c.alternate);
        if (c.alternate) {
            EXPECT_EQ(spec.alternateCaption, "Save As...");
        }
        EXPECT_TRUE(spec.discardVisible);
        EXPECT_EQ(spec.discardCaption, "Don't Save");
        EXPECT_TRUE(spec.cancelVisible);
        EXPECT_EQ(spec.cancelCaption, "Cancel");
        if (!c.closes) {
            dialogs.dialogAnswers = {fw::DialogButton::Discard};
            EXPECT_TRUE(sheet.Close());
        }
    }
}

TEST_F(SheetTest, ClosingTakesEveryWindowOfTheCharacterAlong) {
    auto sheet = NewSheet();
    const auto other = NewSheet("Bree");
    const std::vector<fw::Window*> own = {&sheet->Drawer(), &sheet->CopySheet(),
                                          &sheet->FeatsSheet(), &sheet->DomainsSheet(),
                                          &sheet->ExpertSheet()};
    sheet->Drawer().Show();
    EXPECT_TRUE(sheet->Close());
    EXPECT_EQ(host.closed, QStringList{"Aldo"});  // the character list forgets it
    for (fw::Window* w : own) {
        EXPECT_TRUE(w->IsClosed());
        EXPECT_EQ(std::count(app.Windows().begin(), app.Windows().end(), w), 0);
    }
    EXPECT_FALSE(other->Drawer().IsClosed());
}

TEST_F(SheetTest, OwnWindowsOutliveNoCloseOfTheUser) {
    const auto sheet = NewSheet();
    // The drawer and the sheets have no close box: only the character sheet closes them.
    for (fw::Window* w : std::initializer_list<fw::Window*>{
             &sheet->Drawer(), &sheet->FeatsSheet(), &sheet->DomainsSheet(), &sheet->ExpertSheet(),
             &sheet->CopySheet()}) {
        EXPECT_FALSE(w->HasCloseBox());
        w->HandleCloseRequest();
        EXPECT_FALSE(w->IsClosed());
    }
}

TEST_F(SheetTest, MenuCommandsAndTheSaveItem) {
    // A menu bar of the sheet's own items, in place of the application's while the test runs.
    struct OwnBar {
        OwnBar() : previous(fw::TheMenuBar()) {
            bar.AddMenu("FileMenu", "File");
            bar.AddItem("FileMenu", "FileClose", "Close");
            bar.AddItem("FileMenu", "FileSave", "Save");
            bar.AddMenu("WindowMenu", "Window");
            bar.AddItem("WindowMenu", "WindowFeatWindow", "Feats");
            fw::SetTheMenuBar(&bar);
        }
        ~OwnBar() { fw::SetTheMenuBar(previous); }
        fw::MenuBar* previous;
        fw::MenuBar bar;
    } own;
    fw::MenuBar& bar = own.bar;
    RecordingSheet fresh{fw::FolderItem()};
    const testsupport::TempFolder folder;
    RecordingSheet opened{folder.Write("Bree.tlvc", "")};
    EXPECT_NE(fresh.MenuBar(), nullptr);
    fw::MenuItem* save = bar.Item("FileSave");

    app.NoteActivated(&fresh);
    bar.EnableItems();
    EXPECT_TRUE(save->Enabled());  // never saved: always saveable
    EXPECT_TRUE(bar.Choose("FileSave"));
    EXPECT_EQ(fresh.saves, QStringList{"Save As"});
    EXPECT_FALSE(bar.Choose("WindowFeatWindow"));
    ASSERT_EQ(dialogs.modalWindows.size(), 1u);
    EXPECT_EQ(dialogs.modalWindows[0], &fresh.FeatsSheet());

    app.NoteActivated(&opened);
    bar.EnableItems();
    EXPECT_FALSE(save->Enabled());
    opened.Model().AddClass("Fighter", 1);
    opened.Model().ClearChanged();
    opened.ClassList->SetListIndex(0);  // even a new selection is a change
    bar.EnableItems();
    EXPECT_TRUE(save->Enabled());
    EXPECT_TRUE(bar.Choose("FileSave"));
    EXPECT_EQ(opened.saves, QStringList{"Save Bree.tlvc"});

    dialogs.dialogAnswers = {fw::DialogButton::Discard};
    EXPECT_FALSE(bar.Choose("FileClose"));
    EXPECT_TRUE(opened.IsClosed());
    EXPECT_EQ(dialogs.dialogs.size(), 1u);
}

TEST_F(SheetTest, TheSheetKeepsBelowTheCharacterList) {
    host.charListBottom = 62;
    const int bottom = *host.charListBottom;
    const auto sheet = NewSheet();
    EXPECT_EQ(sheet->Top(), bottom + 20);
    EXPECT_EQ(sheet->Left(), 3);

    struct Case {
        int top;
        int expected;
    };
    for (const Case& c :
         {Case{bottom - 1, bottom + 20}, Case{bottom, bottom}, Case{bottom + 5, bottom + 5}}) {
        sheet->Move(40, c.top);
        sheet->HandleMoved();
        EXPECT_EQ(sheet->Top(), c.expected) << c.top;
        EXPECT_EQ(sheet->Left(), 40);
    }
}

TEST_F(SheetTest, ClassListKeysSelectionAndOrder) {
    const auto sheet = NewSheet();
    fw::Listbox& list = *sheet->ClassList;
    for (const char* cls : {"Wizard", "Cleric", "Expert"}) sheet->Model().AddClass(cls, 1);

    // Digits pick rows counted from 0; a digit without a row does nothing.
    list.TypeKey("2");
    EXPECT_EQ(list.ListIndex(), 2);
    list.TypeKey("3");
    list.TypeKey("a");
    EXPECT_EQ(list.ListIndex(), 2);

    struct Case {
        int row;
        bool domains;
        const char* shown;
    };
    for (const Case& c : {Case{1, true, "Cleric"}, Case{0, false, "<Unknown class>"},
                          Case{-1, false, "<Unknown class>"}}) {
        sheet->Model().ClearChanged();
        list.SetListIndex(c.row);
        EXPECT_TRUE(sheet->Model().Changed());
        EXPECT_EQ(sheet->DomainBtn->Enabled(), c.domains) << c.row;
        EXPECT_EQ(sheet->DomainsSheet().classStatic->Text(), c.shown) << c.row;
    }

    // A heading click must not reorder the classes: the first one gets the first-level points.
    auto* tree = static_cast<QTreeWidget*>(list.Widget());
    emit tree->header()->sectionClicked(0);
    list.ClickHeading(0);
    EXPECT_EQ(Column(list, 0), (QStringList{"Wizard", "Cleric", "Expert"}));
}

// The numbers listed sort by value, whatever their text: "+10" after "+3", "-2" first.
TEST_F(SheetTest, SkillListSortsNumbersByValue) {
    const auto sheet = NewSheet();
    sheettesting::ChooseRace(sheet->Model(), "Humanoid", "Human");
    sheet->Model().AddClass("Rogue", 10);
    sheet->Model().SetScore(3, "6");  // Int -2: Appraise -2 without ranks
    sheet->Model().ReadPoints("Rogue", {{"Hide", 10}, {"Bluff", 3}});
    sheet->UpdateBtn->Push();
    fw::Listbox& list = *sheet->SkillList;
    const auto totalOf = [&](const QString& skill) {
        for (int row = 0; row < list.ListCount(); ++row) {
            if (list.Cell(row, 0) == skill) return list.Cell(row, 2);
        }
        return QString();
    };
    EXPECT_EQ(totalOf("Hide"), "+10");
    EXPECT_EQ(totalOf("Bluff"), "+3");
    EXPECT_EQ(totalOf("Appraise"), "-2");
    list.ClickHeading(2);
    QStringList totals = Column(list, 2);
    for (int row = 1; row < totals.size(); ++row)
        EXPECT_LE(fw::Val(totals[row - 1]), fw::Val(totals[row])) << row;
    list.ClickHeading(1);
    const QStringList ranks = Column(list, 1);
    for (int row = 1; row < ranks.size(); ++row)
        EXPECT_LE(fw::Val(ranks[row - 1]), fw::Val(ranks[row])) << row;
    EXPECT_EQ(list.Cell(list.ListCount() - 1, 0), "Hide");
    list.ClickHeading(0);
    list.ClickHeading(0);
    EXPECT_EQ(list.Cell(0, 0), "Use Rope");
}
