// The feats sheet as the user works it: ticks, Skill Focus rows and Add, the Artist and
// Education choices, hovering, the source boxes and the "Feat:" line read into the sheet.

#include <gtest/gtest.h>

#include <QTest>

#include "childwindows/featwdw.h"
#include "fw/buttons.h"
#include "fw/listbox.h"
#include "sheet/sheettesting.h"

using sheettesting::Column;
using sheettesting::SheetTest;

namespace {

int RowOf(const featWdw& feats, const QString& text) {
    return sheettesting::RowOf(*feats.featList, text);
}

// The rows of the pop-up, top to bottom.
QStringList PopupRows(const fw::PopupMenu& pop) {
    QStringList rows;
    for (int r = 0; r < pop.ListCount(); ++r) rows << pop.List(r);
    return rows;
}

// Whether the sheet rests: nothing disabled, nothing waiting for a pick.
bool Resting(const featWdw& feats) {
    return feats.featList->Enabled() && feats.AddBtn->Enabled() && feats.CloseBtn->Enabled() &&
           feats.SkillListPop->ListIndex() >= 0;
}

// The check box of the feat source of that number, from 1 in the rules' order.
fw::CheckBox* SourceBox(const featWdw& feats, int number) {
    return feats.WorldFeats(number);
}

}  // namespace

TEST_F(SheetTest, SkillFocusRowsAddAndFollowTheirBoxes) {
    const auto ch = sheettesting::NewCharacter();
    featWdw feats(*ch);
    const int rows = feats.featList->ListCount();
    feats.SkillListPop->Pick(PopupRows(*feats.SkillListPop).indexOf("Hide"));
    feats.AddBtn->Push();
    EXPECT_TRUE(ch->Changed());
    ASSERT_EQ(feats.featList->ListCount(), rows + 2);
    EXPECT_EQ(feats.featList->List(rows), "Skill Focus[Hide]");  // at the end, unsorted
    EXPECT_EQ(feats.featList->List(rows + 1), "Epic Skill Focus[Hide]");
    EXPECT_EQ(ch->Feats().FocusSkills().Value("Hide"), 0);

    struct Click {
        int row, column;
        int bonus;
    };
    for (const Click& c :
         {Click{rows, 1, 3}, Click{rows + 1, 1, 13}, Click{rows, 1, 10}, Click{rows + 1, 0, 10}}) {
        ch->ClearChanged();
        feats.featList->ClickCell(c.row, c.column);
        EXPECT_EQ(ch->Feats().FocusSkills().Value("Hide"), c.bonus);
        EXPECT_TRUE(ch->Changed());  // every click, text cells too
    }
    EXPECT_FALSE(ch->Feats().Taken("Skill Focus[Hide]"));
    EXPECT_TRUE(ch->Feats().Taken("Epic Skill Focus[Hide]"));
    EXPECT_EQ(ch->Feats().GetModiferForSkill("Hide"), 10);

    // Again for the same skill, or with no skill in the pop-up: nothing.
    ch->ClearChanged();
    feats.AddBtn->Push();
    feats.SkillListPop->DeleteAllRows();
    feats.AddBtn->Push();
    EXPECT_EQ(feats.featList->ListCount(), rows + 2);
    EXPECT_EQ(ch->Feats().FocusSkills().Count(), 1);
    EXPECT_FALSE(ch->Changed());

    // A rebuild sorts the rows in and ticks them from the bonus.
    SourceBox(feats, 1)->SetValue(true);
    const int epic = RowOf(feats, "Epic Skill Focus[Hide]");
    EXPECT_EQ(epic, RowOf(feats, "Epic Reputation") + 1);
    EXPECT_TRUE(feats.featList->CellCheck(epic, 1));
    EXPECT_FALSE(feats.featList->CellCheck(RowOf(feats, "Skill Focus[Hide]"), 1));
}

TEST_F(SheetTest, ArtistAsksForOneCraftAndHoverShowsIt) {
    const auto ch = sheettesting::NewCharacter();
    featWdw feats(*ch);
    SourceBox(feats, 2)->SetValue(true);  // the setting's feats
    const int artist = RowOf(feats, "Artist");
    ASSERT_GE(artist, 0);

    feats.featList->ClickCell(artist, 1);
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_TRUE(feats.featList->CellCheck(artist, 1));
    EXPECT_TRUE(ch->Feats().Taken("Artist"));
    EXPECT_EQ(PopupRows(*feats.SkillListPop), (QStringList{"Craft(Calligraphy)", "Craft(Painting)",
                                                           "Craft(Sculpture)", "Craft(Weaving)"}));
    EXPECT_EQ(feats.SkillListPop->ListIndex(), -1);
    // The refill's own notification was taken for no pick.
    EXPECT_TRUE(ch->Feats().ArtistSkill().isEmpty());
    EXPECT_EQ(feats.MsgText->Text(), "Select one Craft skill for the +2 feat bonus");
    EXPECT_FALSE(feats.featList->Enabled() || feats.AddBtn->Enabled() || feats.CloseBtn->Enabled());

    feats.SkillListPop->Pick(1);
    EXPECT_EQ(ch->Feats().ArtistSkill(), "Craft(Painting)");
    EXPECT_TRUE(Resting(feats));
    EXPECT_EQ(feats.MsgText->Text(), "");
    QStringList all;
    Skills::GetSkillStringArray(all);
    EXPECT_EQ(PopupRows(*feats.SkillListPop), all);
    EXPECT_EQ(feats.SkillListPop->ListIndex(), 0);
    EXPECT_EQ(ch->Feats().GetModiferForSkill("Craft(Painting)"), 2);
    EXPECT_EQ(ch->Feats().GetModiferForSkill("Perform(Dance)"), 2);

    // The choice is over: a pick only chooses the skill for Add.
    feats.SkillListPop->Pick(all.indexOf("Craft(Weaving)"));
    feats.AddBtn->Push();
    EXPECT_EQ(ch->Feats().ArtistSkill(), "Craft(Painting)");
    EXPECT_TRUE(ch->Feats().FocusSkills().HasKey("Craft(Weaving)"));

    // Unticked, the craft is kept and shown on hover; other rows leave the message alone.
    feats.featList->ClickCell(artist, 1);
    EXPECT_FALSE(ch->Feats().Taken("Artist"));
    EXPECT_EQ(ch->Feats().GetModiferForSkill("Craft(Painting)"), 0);
    feats.featList->MovePointer(artist);
    EXPECT_EQ(feats.MsgText->Text(), "Craft(Painting)");
    feats.featList->MovePointer(RowOf(feats, "Alertness"));
    feats.featList->MovePointer(-1);
    EXPECT_EQ(feats.MsgText->Text(), "Craft(Painting)");
    ch->ReadFeatLine("\tMercantile_Background[Appraise]\t");
    feats.featList->MovePointer(RowOf(feats, "Mercantile Background"));
    EXPECT_EQ(feats.MsgText->Text(), "Appraise");
}

// Space on the selected row does what a click on its box does: ticks or clears the feat, and
// asks for the choice the feat needs. Without a selected row it does nothing.
TEST_F(SheetTest, SpaceTicksTheSelectedFeatRow) {
    const auto ch = sheettesting::NewCharacter();
    featWdw feats(*ch);
    SourceBox(feats, 2)->SetValue(true);  // the setting's feats
    feats.Show();
    QWidget* list = feats.featList->Widget();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(ch->Feats().GetSelectedFeats().isEmpty());

    const int alertness = RowOf(feats, "Alertness");
    feats.featList->ClickCell(alertness, 0);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(feats.featList->CellCheck(alertness, 1));
    EXPECT_TRUE(ch->Feats().Taken("Alertness"));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_FALSE(feats.featList->CellCheck(alertness, 1));
    EXPECT_FALSE(ch->Feats().Taken("Alertness"));

    const int artist = RowOf(feats, "Artist");
    feats.featList->ClickCell(artist, 0);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(ch->Feats().Taken("Artist"));
    EXPECT_EQ(feats.MsgText->Text(), "Select one Craft skill for the +2 feat bonus");
    EXPECT_FALSE(feats.CloseBtn->Enabled());
}

TEST_F(SheetTest, EducationAsksForTwoDifferentKnowledgeSkills) {
    const auto ch = sheettesting::NewCharacter();
    featWdw feats(*ch);
    SourceBox(feats, 2)->SetValue(true);
    ch->ChooseArtistSkill("Craft(Painting)");
    const int education = RowOf(feats, "Education");
    EXPECT_FALSE(ch->FeatMakesClassSkill("Knowledge(Nature)"));

    feats.featList->ClickCell(education, 1);
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(feats.MsgText->Text(), "Select two Knowledge skills for the +2 feat bonus");
    QStringList candidates = PopupRows(*feats.SkillListPop);
    ASSERT_EQ(candidates.size(), 10);
    EXPECT_EQ(candidates.first(), "Knowledge(Arcana)");
    EXPECT_EQ(feats.SkillListPop->ListIndex(), -1);
    EXPECT_TRUE(ch->FeatMakesClassSkill("Knowledge(Nature)"));  // before the picks

    feats.SkillListPop->Pick(candidates.indexOf("Knowledge(Local)"));
    EXPECT_EQ(ch->Feats().EducationSkillOne(), "Knowledge(Local)");
    EXPECT_EQ(feats.MsgText->Text(), "Select second skill for Education feat");
    candidates.removeAll("Knowledge(Local)");
    EXPECT_EQ(PopupRows(*feats.SkillListPop), candidates);
    EXPECT_EQ(feats.SkillListPop->ListIndex(), -1);
    EXPECT_FALSE(Resting(feats));

    feats.SkillListPop->Pick(candidates.indexOf("Knowledge(History)"));
    EXPECT_EQ(ch->Feats().EducationSkillTwo(), "Knowledge(History)");
    EXPECT_TRUE(Resting(feats));
    EXPECT_EQ(feats.MsgText->Text(), "");
    EXPECT_EQ(ch->Feats().ArtistSkill(), "Craft(Painting)");
    EXPECT_EQ(ch->Feats().GetModiferForSkill("Knowledge(Local)"), 2);
    EXPECT_EQ(ch->Feats().GetModiferForSkill("Knowledge(History)"), 2);
    EXPECT_EQ(dialogs.beeps, 1);

    // Ticking it again starts a new choice with both picks cleared.
    feats.featList->ClickCell(education, 1);
    feats.featList->ClickCell(education, 1);
    EXPECT_TRUE(ch->Feats().EducationSkillOne().isEmpty() &&
                ch->Feats().EducationSkillTwo().isEmpty());
    EXPECT_EQ(PopupRows(*feats.SkillListPop), CharacterFeats::EducationCandidates());
    EXPECT_EQ(feats.MsgText->Text(), "Select two Knowledge skills for the +2 feat bonus");
    EXPECT_FALSE(feats.CloseBtn->Enabled());
}

TEST_F(SheetTest, EducationIsRefusedWithoutTwoKnowledgeSkillsToPick) {
    const auto ch = sheettesting::NewCharacter();
    featWdw feats(*ch);
    SourceBox(feats, 2)->SetValue(true);
    const int education = RowOf(feats, "Education");
    // Many desktops play no beep: a message says why, each time.
    for (const QString& subSkills : QStringList{"Arcana", ""}) {
        SCOPED_TRACE(subSkills.toStdString());
        Skills::GetSkillData("Knowledge")->SetSubSkills(subSkills);
        ch->ClearChanged();
        dialogs.beeps = 0;
        dialogs.messages.clear();

        feats.featList->ClickCell(education, 1);
        EXPECT_EQ(dialogs.beeps, 1);
        EXPECT_EQ(dialogs.messages,
                  std::vector<QString>{"Education needs two Knowledge sub-skills to choose from; "
                                       "add them in the SubSkills window."});
        EXPECT_FALSE(feats.featList->CellCheck(education, 1));
        EXPECT_FALSE(ch->Feats().Taken("Education"));
        EXPECT_TRUE(Resting(feats));
        EXPECT_FALSE(ch->Changed());
    }
}

TEST_F(SheetTest, AFeatLineReadIntoTheCharacterShowsAtOnce) {
    const auto ch = sheettesting::NewCharacter();
    featWdw feats(*ch);
    ch->ReadFeatLine("\tAlertness\tSkill_Focus[Hide]\tArtist[Craft(Painting)]\t");
    EXPECT_TRUE(feats.featList->CellCheck(RowOf(feats, "Alertness"), 1));
    EXPECT_TRUE(feats.featList->CellCheck(RowOf(feats, "Skill Focus[Hide]"), 1));
    EXPECT_FALSE(feats.featList->CellCheck(RowOf(feats, "Epic Skill Focus[Hide]"), 1));
    // Artist's source, hidden in a new sheet, is shown: what was taken counts as it did.
    EXPECT_TRUE(SourceBox(feats, 2)->Value());
    EXPECT_TRUE(feats.featList->CellCheck(RowOf(feats, "Artist"), 1));
    EXPECT_EQ(ch->Feats().GetModiferForSkill("Perform(Act)"), 2);

    // The user may still hide it: taken, not listed, no bonus.
    SourceBox(feats, 2)->SetValue(false);
    EXPECT_EQ(RowOf(feats, "Artist"), -1);
    EXPECT_EQ(ch->Feats().GetModiferForSkill("Perform(Act)"), 0);
    EXPECT_EQ(ch->Feats().FeatLineBody(),
              "Alertness\tArtist[Craft(Painting)]\tSkill Focus[Hide]\t");
}

TEST_F(SheetTest, TheSheetGrowsByARowOfSourceBoxesPerTwoSources) {
    for (int n : {0, 1, 2, 5}) {
        SCOPED_TRACE(n);
        FeatMod::Release();
        FeatMod::Init();
        QStringList lines{"#feats", "Core:\tListen+1"};
        for (int i = 1; i <= n; ++i) lines << QString("F%1:\tSource=S%1").arg(i);
        FeatMod::ParseFeatsLines(lines);
        const auto ch = sheettesting::NewCharacter();
        const featWdw feats(*ch);
        ASSERT_EQ(static_cast<int>(feats.WorldFeats.Members().size()), n + 1);  // and the model
        EXPECT_EQ(feats.Height(), n == 0 ? 407 : 453 + 19 * ((n - 1) / 2));
        if (n > 0) {
            const fw::CheckBox* last = SourceBox(feats, n);
            EXPECT_EQ(QPoint(last->Left(), last->Top()),
                      QPoint(n % 2 == 1 ? 20 : 150, 420 + 19 * ((n - 1) / 2)));
        }
        EXPECT_EQ(Column(*feats.featList), QStringList{"Core"});
    }
}

// A sub-skill renamed or removed takes its Skill Focus rows with it, as it takes back the
// points spent on it; a character that had one taken has changed.
TEST_F(SheetTest, ARemovedSubSkillTakesItsSkillFocusRowsAlong) {
    const auto sheet = NewSheet();
    const auto other = NewSheet("Bree");
    featWdw& feats = sheet->FeatsSheet();
    for (const featWdw* f : {&sheet->FeatsSheet(), &other->FeatsSheet()}) {
        f->SkillListPop->Pick(PopupRows(*f->SkillListPop).indexOf("Perform(Sing)"));
        f->AddBtn->Push();
    }
    feats.featList->ClickCell(RowOf(feats, "Skill Focus[Perform(Sing)]"), 1);
    ASSERT_EQ(sheet->Model().Feats().GetModiferForSkill("Perform(Sing)"), 3);
    sheet->Model().ClearChanged();
    other->Model().ClearChanged();

    QStringList subs = Skills::GetSubSkillList("Perform");
    subs[subs.indexOf("Sing")] = "Singing";
    Skills::GetSkillData("Perform")->SetSubSkills(subs.join(";"));
    for (const auto& s : {sheet, other})
        s->SubSkillsChanged(
            {{"Perform(Singing)"}, {"Perform(Sing)"}, {{"Perform(Sing)", "Perform(Singing)"}}});

    for (const auto& s : {sheet, other}) {
        EXPECT_EQ(RowOf(s->FeatsSheet(), "Skill Focus[Perform(Sing)]"), -1);
        EXPECT_EQ(RowOf(s->FeatsSheet(), "Epic Skill Focus[Perform(Sing)]"), -1);
        EXPECT_FALSE(s->Model().Feats().FocusSkills().HasKey("Perform(Sing)"));
    }
    EXPECT_EQ(sheet->Model().Feats().FeatLineBody(), "");
    EXPECT_TRUE(sheet->Model().Changed());
    EXPECT_FALSE(other->Model().Changed());  // nothing it saves changed
}

// Artist's craft follows a rename of its sub-skill, on hover too; removed, the choice is
// cleared and the sheet asks for a craft again the next time it opens, as when Artist is ticked.
TEST_F(SheetTest, ArtistsCraftFollowsARenameAndIsAskedForAgainAfterARemoval) {
    const auto sheet = NewSheet();
    featWdw& feats = sheet->FeatsSheet();
    SourceBox(feats, 2)->SetValue(true);
    feats.featList->ClickCell(RowOf(feats, "Artist"), 1);
    feats.SkillListPop->Pick(
        static_cast<int>(PopupRows(*feats.SkillListPop).indexOf("Craft(Painting)")));
    ASSERT_EQ(sheet->Model().Feats().ArtistSkill(), "Craft(Painting)");
    sheet->Model().ClearChanged();

    QStringList crafts = Skills::GetSubSkillList("Craft");
    crafts[crafts.indexOf("Painting")] = "Paintings";
    Skills::GetSkillData("Craft")->SetSubSkills(crafts.join(";"));
    sheet->SubSkillsChanged(
        {{"Craft(Paintings)"}, {"Craft(Painting)"}, {{"Craft(Painting)", "Craft(Paintings)"}}});
    EXPECT_TRUE(sheet->Model().Changed());
    feats.featList->MovePointer(RowOf(feats, "Artist"));
    EXPECT_EQ(feats.MsgText->Text(), "Craft(Paintings)");
    EXPECT_EQ(sheet->Model().Feats().GetModiferForSkill("Craft(Paintings)"), 2);

    crafts.removeAll("Paintings");
    Skills::GetSkillData("Craft")->SetSubSkills(crafts.join(";"));
    sheet->SubSkillsChanged({.removed = {"Craft(Paintings)"}});
    EXPECT_TRUE(sheet->Model().Feats().ArtistSkill().isEmpty());
    bool asked = false;
    dialogs.modalHandlers.push_back([&](fw::Window&) {
        asked = feats.MsgText->Text() == "Select one Craft skill for the +2 feat bonus";
        EXPECT_FALSE(feats.CloseBtn->Enabled());
        EXPECT_FALSE(feats.featList->Enabled());
        const QStringList offered = PopupRows(*feats.SkillListPop);
        EXPECT_EQ(offered,
                  (QStringList{"Craft(Calligraphy)", "Craft(Sculpture)", "Craft(Weaving)"}));
        feats.SkillListPop->Pick(static_cast<int>(offered.indexOf("Craft(Weaving)")));
        EXPECT_TRUE(Resting(feats));
        feats.CloseBtn->Push();
    });
    sheet->FeatBtn->Push();
    EXPECT_TRUE(asked);
    EXPECT_EQ(sheet->Model().Feats().ArtistSkill(), "Craft(Weaving)");
    EXPECT_TRUE(feats.featList->CellCheck(RowOf(feats, "Artist"), 1));

    // Chosen again, it asks no more.
    dialogs.modalHandlers.push_back([&](fw::Window&) {
        EXPECT_TRUE(Resting(feats));
        feats.CloseBtn->Push();
    });
    sheet->FeatBtn->Push();
}
