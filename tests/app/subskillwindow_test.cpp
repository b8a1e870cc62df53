// The sub-skills editor, driven as the user drives it, on a scratch copy of the sample rules
// (saving rewrites the folder's sub-skills file).

#include <gtest/gtest.h>

#include <QDir>
#include <QTreeWidget>
#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "app/subskillwindow.h"
#include "fw/application.h"
#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "rules/allrules.h"
#include "rules/datafolder.h"
#include "rules/skills.h"
#include "testsupport.h"

namespace {

using Announcement = Skills::SubSkillChanges;
using Renames = std::vector<std::pair<QString, QString>>;

QStringList Sorted(QStringList names) {
    names.sort();
    return names;
}

}  // namespace

namespace Skills {

void PrintTo(const SubSkillChanges& a, std::ostream* os) {
    *os << "added {" << a.added.join(", ").toStdString() << "} removed {"
        << a.removed.join(", ").toStdString() << "} renamed {";
    for (const auto& [from, to] : a.renamed)
        *os << from.toStdString() << " > " << to.toStdString() << ", ";
    *os << "}";
}

}  // namespace Skills

namespace {

class SubSkillEditor : public ::testing::Test {
protected:
    void SetUp() override {
        const QDir sample(testsupport::SampleData().AbsolutePath());
        for (const QString& name : sample.entryList(QDir::Files)) {
            tmp.WriteBytes(name, testsupport::ReadBytes(fw::FolderItem(sample.filePath(name))));
        }
        rules::SetDataFolder(tmp.Folder());
        Skills::SetSubSkillsViewFactory([] { return std::make_shared<SubSkillWindow>(); });
        Skills::SetSubSkillsListener(
            [this](const Skills::SubSkillChanges& changes) { announcements.push_back(changes); });
        rules::InitAll();
        ASSERT_EQ(rules::LoadAll(), 0);
        w = dynamic_cast<SubSkillWindow*>(Skills::SSWindow().get());
        ASSERT_TRUE(w);
        sampleFile = File();
        kCraft = Skills::GetSubSkillList("Craft");
    }
    void TearDown() override {
        Skills::SetSubSkillsListener(nullptr);
        Skills::SetSubSkillsViewFactory(nullptr);
        rules::ReleaseAll();
        rules::SetDataFolder(fw::FolderItem());
    }

    // Clicks the skill's row in the left list.
    void Choose(const QString& skill) {
        for (int r = 0; r < w->SkillList->ListCount(); ++r) {
            if (w->SkillList->List(r) == skill) return w->SkillList->ClickCell(r, 0);
        }
        FAIL() << "no row " << skill.toStdString();
    }
    QStringList Rows() const {
        QStringList rows;
        for (int r = 0; r < w->SubSkillList->ListCount(); ++r) rows << w->SubSkillList->List(r);
        return rows;
    }
    QByteArray File() const { return testsupport::ReadBytes(tmp.Folder().Child("SubSkills.txt")); }
    // The sub-skills file's line of the skill.
    QString FileLine(const QString& skill) const {
        for (const QString& line : QString::fromUtf8(File()).split('\n')) {
            if (line.startsWith(skill + ":")) return line;
        }
        return QString();
    }
    bool Pending() const { return w->updated && w->UpdateBtn->Enabled(); }
    bool Clean() const { return !w->updated && !w->UpdateBtn->Enabled(); }

    fw::ScriptedDialogs dialogs;
    fw::Application app;
    testsupport::TempFolder tmp;
    std::vector<Announcement> announcements;
    SubSkillWindow* w = nullptr;
    QByteArray sampleFile;
    QStringList kCraft;  // Craft's sub-skills in the sample
};

}  // namespace

TEST_F(SubSkillEditor, StartsVisibleWithTheSkillsThatTakeSubSkills) {
    EXPECT_EQ(w->Title(), "SubSkills");
    EXPECT_EQ(w->Kind(), fw::WindowKind::Document);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Top(), 120);
    EXPECT_EQ(w->Width(), 348);
    EXPECT_EQ(w->Height(), 320);
    EXPECT_TRUE(w->Resizable());
    EXPECT_TRUE(w->HasCloseBox());

    ASSERT_EQ(w->SkillList->ListCount(), 5);
    EXPECT_EQ(w->SkillList->List(0), "Craft");
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(w->SkillList->List(r), Skills::GetSubSkillList("").value(r));
    }
    EXPECT_EQ(w->SkillList->ListIndex(), -1);
    EXPECT_EQ(w->SubSkillList->ListCount(), 0);
    EXPECT_FALSE(w->SubSkillList->Enabled());
    EXPECT_FALSE(w->NewBtn->Enabled());
    EXPECT_FALSE(w->RemoveBtn->Enabled());
    EXPECT_TRUE(w->AutoUpdateRadio->Enabled());
    EXPECT_FALSE(w->AutoUpdateRadio->Value());
    EXPECT_TRUE(Clean());
    EXPECT_EQ(w->prevMother, "");
    EXPECT_EQ(w->NewItemInteger, 0);

    // The right list follows the window's right and bottom edges; the buttons its bottom.
    w->Resize(348, 320);
    w->Resize(448, 420);
    EXPECT_EQ(w->SubSkillList->Width(), 264);
    EXPECT_EQ(w->SubSkillList->Height(), 386);
    EXPECT_EQ(w->SkillList->Height(), 228);
    EXPECT_EQ(w->UpdateBtn->Top(), 380);
    EXPECT_EQ(w->AutoUpdateRadio->Top(), 248);
}

TEST_F(SubSkillEditor, TheRightListFollowsTheChosenSkill) {
    Choose("Craft");
    ASSERT_FALSE(kCraft.isEmpty());
    EXPECT_EQ(Rows(), Skills::GetSubSkillList("Craft"));
    EXPECT_EQ(w->prevMother, "Craft");
    EXPECT_TRUE(w->SubSkillList->Enabled());
    EXPECT_TRUE(w->NewBtn->Enabled());
    EXPECT_FALSE(w->RemoveBtn->Enabled());

    w->SubSkillList->ClickCell(2, 0);
    EXPECT_TRUE(w->RemoveBtn->Enabled());

    Choose("Perform");
    EXPECT_EQ(Rows(), Skills::GetSubSkillList("Perform"));
    EXPECT_FALSE(w->RemoveBtn->Enabled());

    w->SkillList->SetListIndex(-1);
    EXPECT_EQ(w->SubSkillList->ListCount(), 0);
    EXPECT_FALSE(w->SubSkillList->Enabled());
    EXPECT_FALSE(w->NewBtn->Enabled());
    EXPECT_EQ(w->prevMother, "");
    w->NewSubSkill();  // nothing chosen: no row
    EXPECT_EQ(w->SubSkillList->ListCount(), 0);
    EXPECT_TRUE(announcements.empty());
}

TEST_F(SubSkillEditor, NewRowsAreNumberedAcrossSkillsAndOpenForEditing) {
    Choose("Craft");
    for (int i = 0; i < 3; ++i) w->NewBtn->Push();
    EXPECT_EQ(Rows().mid(kCraft.size()), (QStringList{"subskill 0", "subskill 1", "subskill 2"}));
    EXPECT_TRUE(Pending());
    auto* tree = static_cast<QTreeWidget*>(w->SubSkillList->Widget());
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(w->SubSkillList->LastIndex()));
    EXPECT_NE(tree->indexWidget(tree->currentIndex()), nullptr) << "the new row is not edited";

    w->UpdateBtn->Push();
    EXPECT_TRUE(Clean());
    Choose("Knowledge");
    w->SkillsNewSubSkill_MenuAction();
    EXPECT_EQ(Rows().last(), "subskill 3");
    EXPECT_EQ(w->NewItemInteger, 4);
}

// Add, rename in place, remove by button and by Backspace: each is pending until Update, which
// saves the rows in order, rewrites the file and announces what came and went.
TEST_F(SubSkillEditor, EditsArePendingUntilUpdateSavesAndAnnouncesThem) {
    Choose("Craft");
    w->NewBtn->Push();
    w->SubSkillList->TypeInCell(w->SubSkillList->LastIndex(), 0, "Glassblowing");
    EXPECT_TRUE(Pending());
    EXPECT_EQ(File(), sampleFile);
    w->UpdateBtn->Push();
    EXPECT_TRUE(Clean());
    EXPECT_EQ(Skills::GetSubSkillList("Craft"), kCraft + QStringList{"Glassblowing"});
    EXPECT_TRUE(FileLine("Craft").endsWith("\t'Weaving'\t'Glassblowing'"))
        << FileLine("Craft").toStdString();
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements.back(), (Announcement{{"Craft(Glassblowing)"}, {}}));

    // Renamed in place: the old name goes, the new one comes, and the one is the other.
    ASSERT_EQ(w->SubSkillList->List(0), "Alchemy");
    w->SubSkillList->TypeInCell(0, 0, "Alchemistry");
    EXPECT_TRUE(Pending());
    w->SkillsUpdate_MenuAction();
    EXPECT_TRUE(Clean());
    EXPECT_EQ(announcements.back(), (Announcement{{"Craft(Alchemistry)"},
                                                  {"Craft(Alchemy)"},
                                                  {{"Craft(Alchemy)", "Craft(Alchemistry)"}}}));

    // Removed with the button, and with Backspace on the selected row.
    w->SubSkillList->ClickCell(1, 0);
    ASSERT_EQ(w->SubSkillList->List(1), "Armorsmithing");
    w->RemoveBtn->Push();
    EXPECT_TRUE(Pending());
    EXPECT_FALSE(w->RemoveBtn->Enabled());
    w->SubSkillList->ClickCell(0, 0);
    w->SubSkillList->TypeKey(fw::Chr(8));
    EXPECT_EQ(Rows().mid(0, 2), (QStringList{"Basketweaving", "Blacksmithing"}));
    w->SubSkillList->TypeKey("x");  // any other key removes nothing
    EXPECT_EQ(Rows().size(), kCraft.size() - 1);
    w->UpdateBtn->Push();
    EXPECT_EQ(announcements.back(),
              (Announcement{{}, {"Craft(Alchemistry)", "Craft(Armorsmithing)"}}));
    EXPECT_EQ(Skills::GetSubSkillList("Craft"), Rows());
    EXPECT_EQ(announcements.size(), 3u);
    EXPECT_TRUE(dialogs.messages.empty());
}

// A row edited in place renames the sub-skill it showed, wherever a sort has moved it; a row
// New added or one removed renames nothing, nor does a name typed back as it was. Once saved,
// each row is the sub-skill of its new name.
TEST_F(SubSkillEditor, UpdateTellsTheRowsEditedInPlaceAsRenames) {
    Choose("Craft");
    w->SubSkillList->ClickHeading(0);
    w->SubSkillList->ClickHeading(0);  // descending
    ASSERT_EQ(Rows().first(), "Weaving");
    ASSERT_EQ(Rows().last(), "Alchemy");
    w->SubSkillList->TypeInCell(w->SubSkillList->LastIndex(), 0, "Alchemistry");
    w->SubSkillList->ClickCell(0, 0);
    w->RemoveBtn->Push();
    w->NewBtn->Push();
    w->SubSkillList->TypeInCell(w->SubSkillList->LastIndex(), 0, "Glass");
    const int pottery = static_cast<int>(Rows().indexOf("Pottery"));
    w->SubSkillList->TypeInCell(pottery, 0, "Pots");
    w->SubSkillList->TypeInCell(pottery, 0, "Pottery ");
    w->UpdateBtn->Push();
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0], (Announcement{{"Craft(Alchemistry)", "Craft(Glass)"},
                                              {"Craft(Alchemy)", "Craft(Weaving)"},
                                              {{"Craft(Alchemy)", "Craft(Alchemistry)"}}}));

    // Two names swapped, and a row renamed then removed; sorted again before the save.
    const int bowmaking = static_cast<int>(Rows().indexOf("Bowmaking"));
    const int bookbinding = static_cast<int>(Rows().indexOf("Bookbinding"));
    w->SubSkillList->TypeInCell(bowmaking, 0, "Bookbinding");
    w->SubSkillList->TypeInCell(bookbinding, 0, "Bowmaking");
    const int glass = static_cast<int>(Rows().indexOf("Glass"));
    w->SubSkillList->TypeInCell(glass, 0, "Glazing");
    w->SubSkillList->ClickCell(glass, 0);
    w->RemoveBtn->Push();
    w->SubSkillList->ClickHeading(0);  // ascending
    w->UpdateBtn->Push();
    ASSERT_EQ(announcements.size(), 2u);
    EXPECT_EQ(announcements[1].renamed, (Renames{{"Craft(Bowmaking)", "Craft(Bookbinding)"},
                                                 {"Craft(Bookbinding)", "Craft(Bowmaking)"}}));
    EXPECT_EQ(Sorted(announcements[1].removed),
              (QStringList{"Craft(Bookbinding)", "Craft(Bowmaking)", "Craft(Glass)"}));
    EXPECT_EQ(Sorted(announcements[1].added),
              (QStringList{"Craft(Bookbinding)", "Craft(Bowmaking)"}));
    EXPECT_EQ(Skills::GetSubSkillList("Craft"), Rows());
    EXPECT_TRUE(dialogs.messages.empty());
}

// After Backspace the next row is selected (the last when the last went), so Backspace can
// be pressed again until the list is empty.
TEST_F(SubSkillEditor, BackspaceLeavesTheNextRowSelected) {
    Choose("Knowledge");
    QStringList rows = Rows();
    ASSERT_GE(rows.size(), 3);
    w->SubSkillList->ClickCell(rows.size() - 2, 0);
    while (!rows.isEmpty()) {
        const int selected = w->SubSkillList->ListIndex();
        ASSERT_GE(selected, 0);
        SCOPED_TRACE(rows[selected].toStdString());
        EXPECT_TRUE(w->RemoveBtn->Enabled());
        rows.removeAt(selected);
        w->SubSkillList->TypeKey(fw::Chr(8));
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(w->SubSkillList->ListIndex(),
                  rows.isEmpty() ? -1 : std::min<int>(selected, rows.size() - 1));
    }
    EXPECT_FALSE(w->RemoveBtn->Enabled());
    EXPECT_TRUE(Pending());
}

TEST_F(SubSkillEditor, ChoosingAnotherSkillDropsOrSavesThePendingEdits) {
    // Without Auto Update the edits are dropped without a word.
    Choose("Craft");
    w->SubSkillList->TypeInCell(0, 0, "Alchemistry");
    Choose("Knowledge");
    EXPECT_TRUE(Clean());
    EXPECT_TRUE(announcements.empty());
    EXPECT_EQ(File(), sampleFile);
    Choose("Craft");
    EXPECT_EQ(Rows(), kCraft);

    // With it (ticked by the menu command) they are saved for the skill they belong to.
    w->SkillsAutoUpdate_MenuAction();
    EXPECT_TRUE(w->AutoUpdateRadio->Value());
    w->SubSkillList->TypeInCell(0, 0, "Alchemistry");
    Choose("Knowledge");
    EXPECT_TRUE(Clean());
    EXPECT_EQ(Rows(), Skills::GetSubSkillList("Knowledge"));
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0], (Announcement{{"Craft(Alchemistry)"},
                                              {"Craft(Alchemy)"},
                                              {{"Craft(Alchemy)", "Craft(Alchemistry)"}}}));
    EXPECT_TRUE(FileLine("Craft").startsWith("Craft:\t'Alchemistry'\t"))
        << FileLine("Craft").toStdString();

    // Nothing pending: choosing saves nothing. The menu command unticks the box again.
    Choose("Perform");
    EXPECT_EQ(announcements.size(), 1u);
    w->SkillsAutoUpdate_MenuAction();
    EXPECT_FALSE(w->AutoUpdateRadio->Value());
}

// The sub-skills file and the "Skill:" line of a document use these characters as separators
// (the line writes a blank as "_"), a sub-skill stands in parentheses, and a document names it
// by its name alone: such a name, an empty one or a second one of the same name would come
// back changed, or not at all.
TEST_F(SubSkillEditor, NamesTheFilesCannotCarryBackAreRefusedAndStayPending) {
    Choose("Craft");
    const int row = kCraft.indexOf("Cobbling");
    ASSERT_GE(row, 0);
    for (const char* name :
         {"Glass;Stone", "A:B", "Ship[s]", "Ships]", "Glass,Stone", "A=B", "Glass_blowing",
          "Ship's", "", "   ", "Sing)", "(Sing", "alchemy", " Alchemy ", "Tab\tbed"}) {
        SCOPED_TRACE(name);
        dialogs.messages.clear();
        w->SubSkillList->SetCell(row, 0, "Cobbling");
        w->SubSkillList->TypeInCell(row, 0, name);
        if (w->SubSkillList->List(row) != name)
            w->SubSkillList->SetCell(row, 0, name);  // no TAB typed
        w->UpdateBtn->Push();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0],
                  "The sub-skill \"" + QString(name) +
                      "\" cannot be saved: a sub-skill's name may not be empty, be another's of "
                      "its skill, or hold a TAB, a line break or any of ; : [ ] , = _ ' ( )");
        EXPECT_TRUE(Pending());
        EXPECT_EQ(w->SubSkillList->ListIndex(), row);
        EXPECT_EQ(Skills::GetSubSkillList("Craft"), kCraft);
    }

    // Auto Update refuses it too, and keeps the skill chosen with the edit still shown.
    w->AutoUpdateRadio->SetValue(true);
    dialogs.messages.clear();
    Choose("Knowledge");
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(w->SkillList->List(w->SkillList->ListIndex()), "Craft");
    EXPECT_EQ(w->prevMother, "Craft");
    EXPECT_EQ(w->SubSkillList->List(row), "Tab\tbed");
    EXPECT_TRUE(Pending());
    EXPECT_TRUE(announcements.empty());
    EXPECT_EQ(File(), sampleFile);

    // Mended, it saves.
    w->SubSkillList->TypeInCell(row, 0, "Glassblowing");
    Choose("Knowledge");
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0], (Announcement{{"Craft(Glassblowing)"},
                                              {"Craft(Cobbling)"},
                                              {{"Craft(Cobbling)", "Craft(Glassblowing)"}}}));
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// Blanks at either end are not part of a name: the rules and the rows get it trimmed.
TEST_F(SubSkillEditor, NamesAreSavedAndShownTrimmed) {
    Choose("Perform");
    const QStringList perform = Rows();
    w->NewBtn->Push();
    w->SubSkillList->TypeInCell(w->SubSkillList->LastIndex(), 0, " Lute ");
    w->SubSkillList->TypeInCell(0, 0, "Acting  ");
    w->UpdateBtn->Push();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(Clean());
    const QStringList saved = QStringList{"Acting"} + perform.mid(1) + QStringList{"Lute"};
    EXPECT_EQ(Skills::GetSubSkillList("Perform"), saved);
    EXPECT_EQ(Rows(), saved);
    EXPECT_TRUE(FileLine("Perform").startsWith("Perform:\t'Acting'\t"));
    EXPECT_TRUE(FileLine("Perform").endsWith("\t'Lute'"));
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0], (Announcement{{"Perform(Acting)", "Perform(Lute)"},
                                              {"Perform(Act)"},
                                              {{"Perform(Act)", "Perform(Acting)"}}}));
}

TEST_F(SubSkillEditor, ClosingOnlyHidesItAndKeepsThePendingEdits) {
    Choose("Craft");
    w->AutoUpdateRadio->SetValue(true);
    w->NewBtn->Push();
    EXPECT_FALSE(w->Close());
    EXPECT_FALSE(w->Visible());
    EXPECT_FALSE(w->IsClosed());
    w->Show();
    EXPECT_TRUE(w->Visible());
    EXPECT_TRUE(Pending());
    EXPECT_EQ(Rows().last(), "subskill 0");
    EXPECT_TRUE(w->AutoUpdateRadio->Value());
    EXPECT_TRUE(announcements.empty());
}

// Whichever step of the write fails, the edit changes nothing, the message says why, and the
// edit stays pending: Update, or choosing another skill with Auto Update, tries again, and
// choosing another skill asks before the edit is dropped, with Auto Update or without.
TEST_F(SubSkillEditor, AnEditTheFileCannotTakeChangesNothingAndStaysPending) {
    const QString path = tmp.Folder().Child("SubSkills.txt").AbsolutePath();
    Choose("Craft");
    w->SubSkillList->TypeInCell(0, 0, "Alchemistry");
    const auto faults = testsupport::EveryWriteFault([this] { Skills::WriteSubSkills(); });
    ASSERT_FALSE(faults.empty());
    const auto unchanged = [&] {
        EXPECT_EQ(File(), sampleFile);
        EXPECT_EQ(Skills::GetSubSkillList("Craft"), kCraft);
        EXPECT_TRUE(announcements.empty());
        EXPECT_EQ(w->prevMother, "Craft");
        EXPECT_EQ(w->SkillList->List(w->SkillList->ListIndex()), "Craft");
        EXPECT_EQ(Rows(), QStringList{"Alchemistry"} + kCraft.mid(1));
        EXPECT_TRUE(Pending());
    };
    const QString why = "Could not write subskill list to file \"" + path + "\": ";
    for (const bool autoUpdate : {false, true}) {
        w->AutoUpdateRadio->SetValue(autoUpdate);
        for (const testsupport::WriteFault& fault : faults) {
            SCOPED_TRACE(testsupport::Describe(fault) + (autoUpdate ? ", auto update" : ""));
            dialogs.messages.clear();
            dialogs.dialogs.clear();
            {
                const testsupport::FailingWrites failing(fault);
                w->UpdateBtn->Push();
                EXPECT_TRUE(failing.failed);
            }
            EXPECT_EQ(dialogs.messages, std::vector<QString>{why + qt_error_string(fault.error)});
            unchanged();

            // Choosing another skill asks, and keeps the edit unless told to drop it; with Auto
            // Update it tries the file first.
            {
                const testsupport::FailingWrites failing(fault);
                Choose("Knowledge");
            }
            EXPECT_EQ(dialogs.messages.size(), autoUpdate ? 2u : 1u);
            ASSERT_EQ(dialogs.dialogs.size(), 1u);
            EXPECT_EQ(dialogs.dialogs[0].message,
                      "The edits to the sub-skills of Craft are not saved");
            EXPECT_EQ(dialogs.dialogs[0].actionCaption, "Keep Edits");
            EXPECT_EQ(dialogs.dialogs[0].discardCaption, "Drop Edits");
            unchanged();
            {
                const testsupport::FailingWrites failing(fault);
                w->SkillList->SetListIndex(-1);  // no skill chosen: the same
            }
            EXPECT_EQ(dialogs.messages.size(), autoUpdate ? 3u : 1u);
            EXPECT_EQ(dialogs.dialogs.size(), 2u);
            unchanged();
        }
    }

    // Dropped when the user says so, and the next skill is shown.
    dialogs.dialogs.clear();
    w->AutoUpdateRadio->SetValue(false);
    dialogs.dialogAnswers.push_back(fw::DialogButton::Discard);
    Choose("Knowledge");
    EXPECT_EQ(dialogs.dialogs.size(), 1u);
    EXPECT_EQ(Rows(), Skills::GetSubSkillList("Knowledge"));
    EXPECT_TRUE(Clean());
    Choose("Craft");
    EXPECT_EQ(Rows(), kCraft);

    // Once the file can be written, Update applies an edit; edits that never failed are
    // dropped without a word, as before.
    w->SubSkillList->TypeInCell(0, 0, "Alchemistry");
    {
        const testsupport::FailingWrites failing(faults[0]);
        w->UpdateBtn->Push();
    }
    w->UpdateBtn->Push();
    EXPECT_TRUE(Clean());
    EXPECT_TRUE(FileLine("Craft").startsWith("Craft:\t'Alchemistry'\t"))
        << FileLine("Craft").toStdString();
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0], (Announcement{{"Craft(Alchemistry)"},
                                              {"Craft(Alchemy)"},
                                              {{"Craft(Alchemy)", "Craft(Alchemistry)"}}}));
    w->SubSkillList->TypeInCell(0, 0, "Alchemy");
    Choose("Knowledge");
    EXPECT_EQ(dialogs.dialogs.size(), 1u);
    EXPECT_TRUE(Clean());
    EXPECT_EQ(announcements.size(), 1u);
}
