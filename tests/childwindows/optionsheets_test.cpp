#include <gtest/gtest.h>

#include "childwindows/copywindow.h"
#include "childwindows/domainwindow.h"
#include "childwindows/expertskillswindow.h"
#include "childwindows/featwdw.h"
#include "fw/buttons.h"
#include "fw/listbox.h"
#include "sheet/sheettesting.h"

using sheettesting::CaptionOf;
using sheettesting::Column;
using sheettesting::SheetTest;

TEST_F(SheetTest, TheOptionSheetsAreBuiltHiddenWithTheirLayouts) {
    const auto sheet = NewSheet();
    struct Expect {
        fw::Window* window;
        const char* name;
        int index;
        int left, top, width, height;
        const char* caption;
    };
    const Expect table[] = {
        {&sheet->FeatsSheet(), "featList", -1, 20, 14, 260, 301, ""},
        {&sheet->FeatsSheet(), "SkillListPop", -1, 20, 330, 143, 20, ""},
        {&sheet->FeatsSheet(), "AddBtn", -1, 200, 330, 80, 20, "Add"},
        {&sheet->FeatsSheet(), "CloseBtn", -1, 200, 368, 80, 20, "Close"},
        {&sheet->FeatsSheet(), "MsgText", -1, 20, 362, 168, 26, ""},
        {&sheet->FeatsSheet(), "Separator1", -1, 20, 407, 260, 3, ""},
        {&sheet->FeatsSheet(), "WorldFeats", 0, 20, 420, 130, 13, "World Feats"},
        {&sheet->DomainsSheet(), "classStatic", -1, 20, 14, 180, 19, "<Class>"},
        {&sheet->DomainsSheet(), "AnimalCheck", -1, 20, 45, 84, 18, "Animal"},
        {&sheet->DomainsSheet(), "TrickeryCheck", -1, 116, 45, 84, 18, "Trickery"},
        {&sheet->DomainsSheet(), "KnowledgeCheck", -1, 20, 75, 84, 18, "Knowledge"},
        {&sheet->DomainsSheet(), "TravelCheck", -1, 116, 75, 84, 18, "Travel"},
        {&sheet->DomainsSheet(), "PlantCheck", -1, 20, 105, 84, 18, "Plant"},
        {&sheet->DomainsSheet(), "CloseBtn", -1, 20, 135, 80, 20, "Close"},
        {&sheet->ExpertSheet(), "ExpSkillList", -1, 20, 14, 185, 234, ""},
        {&sheet->ExpertSheet(), "SkillCountText", -1, 20, 260, 93, 20, "0"},
        {&sheet->ExpertSheet(), "CloseBtn", -1, 125, 260, 80, 20, "Close"},
        {&sheet->CopySheet(), "CopyEdit", -1, 20, 14, 400, 356, ""},
        {&sheet->CopySheet(), "ShowFeatCheck", -1, 107, 405, 81, 20, "Show Feats"},
        {&sheet->CopySheet(), "ZeroRankCheck", -1, 107, 381, 103, 20, "Show Zero Rank"},
        {&sheet->CopySheet(), "SglLineRadio", -1, 20, 382, 75, 20, "Single Line"},
        {&sheet->CopySheet(), "MultiLineRadio", -1, 20, 406, 75, 20, "Multi-line"},
        {&sheet->CopySheet(), "HideRankCheck", -1, 222, 381, 76, 20, "Hide Ranks"},
        {&sheet->CopySheet(), "HideTotalCheck", -1, 222, 405, 76, 20, "Hide Total"},
        {&sheet->CopySheet(), "CloseBtn", -1, 340, 405, 80, 20, "Close"},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.name);
        const fw::Control* c = e.window->FindControl(e.name, e.index);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(QRect(c->Left(), c->Top(), c->Width(), c->Height()),
                  QRect(e.left, e.top, e.width, e.height));
        EXPECT_EQ(CaptionOf(c), e.caption);
    }
    struct Size {
        fw::Window* window;
        int width, height;
        bool resizable;
    };
    // The feats sheet ends below its row of source boxes (Epic and Setting).
    for (const Size& s :
         {Size{&sheet->FeatsSheet(), 300, 453, true}, Size{&sheet->DomainsSheet(), 220, 175, false},
          Size{&sheet->ExpertSheet(), 225, 300, true}, Size{&sheet->CopySheet(), 440, 445, true}}) {
        EXPECT_EQ(s.window->Kind(), fw::WindowKind::Sheet);
        EXPECT_FALSE(s.window->Visible());
        EXPECT_EQ(s.window->Width(), s.width);
        EXPECT_EQ(s.window->Height(), s.height);
        EXPECT_EQ(s.window->Resizable(), s.resizable);
    }
    EXPECT_TRUE(sheet->CopySheet().MultiLineRadio->Value());
    EXPECT_FALSE(sheet->CopySheet().SglLineRadio->Value());
    EXPECT_FALSE(sheet->FeatsSheet().WorldFeats(0)->Visible());
}

TEST_F(SheetTest, TheFeatsSheetShowsTheCoreFeatsAndABoxPerSource) {
    const auto sheet = NewSheet();
    featWdw& feats = sheet->FeatsSheet();
    ASSERT_EQ(feats.WorldFeats.Members().size(), 3u);  // the template and a box per source
    const fw::CheckBox* epic = feats.WorldFeats(1);
    fw::CheckBox* setting = feats.WorldFeats(2);
    EXPECT_EQ(epic->Caption(), "Epic");
    EXPECT_EQ(QPoint(epic->Left(), epic->Top()), QPoint(20, 420));
    EXPECT_EQ(setting->Caption(), "Setting");
    EXPECT_EQ(QPoint(setting->Left(), setting->Top()), QPoint(150, 420));
    EXPECT_FALSE(setting->Value());

    const QStringList core = Column(*feats.featList);
    EXPECT_TRUE(core.contains("Alertness"));
    EXPECT_FALSE(core.contains("Education"));  // a hidden source
    EXPECT_FALSE(core.contains("Skill Focus"));
    EXPECT_EQ(core.first(), "Acrobatic");

    setting->SetValue(true);
    QStringList shown = Column(*feats.featList);
    EXPECT_TRUE(shown.contains("Education"));
    EXPECT_LT(shown.indexOf("Deft Hands"), shown.indexOf("Education"));
    EXPECT_EQ(feats.featList->CellTypeOf(0, 1), fw::Listbox::CellType::CheckBox);

    const Character& c = sheet->Model();
    EXPECT_FALSE(c.Feats().Feats_IsClassSkill("Knowledge(Local)"));
    feats.featList->ClickCell(static_cast<int>(shown.indexOf("Education")), 1);
    feats.SkillListPop->Pick(0);
    feats.SkillListPop->Pick(0);
    EXPECT_TRUE(c.Feats().Feats_IsClassSkill("Knowledge(Local)"));
    EXPECT_FALSE(c.Feats().Feats_IsClassSkill("Craft(Alchemy)"));
    setting->SetValue(false);  // hidden, still taken
    EXPECT_EQ(c.Feats().GetSelectedFeats(), QStringList{"Education"});
}

TEST_F(SheetTest, SourceBoxesFillTwoColumnsRowByRow) {
    FeatMod::Release();
    FeatMod::Init();
    FeatMod::ParseFeatsLines({"#feats", "A:\tSource=One", "B:\tSource=Two", "C:\tSource=Three"});
    const auto sheet = NewSheet();
    const featWdw& feats = sheet->FeatsSheet();
    ASSERT_EQ(feats.WorldFeats.Members().size(), 4u);
    const QPoint expected[] = {{20, 420}, {150, 420}, {20, 439}};
    for (int i = 0; i < 3; ++i) {
        const fw::CheckBox* box = feats.WorldFeats(i + 1);
        EXPECT_EQ(QPoint(box->Left(), box->Top()), expected[i]) << i;
        EXPECT_EQ(QSize(box->Width(), box->Height()), QSize(130, 13)) << i;
    }
    EXPECT_EQ(feats.Height(), 439 + 13 + 20);  // the last row and a margin
}

TEST_F(SheetTest, TheDomainsSheetShowsTheSelectedClassesRecord) {
    const auto ch = sheettesting::NewCharacter();
    DomainWindow dw(*ch);
    ch->AddClass("Cleric", 1);
    ch->AddClass("Druid", 1);
    ch->SetDomain("Cleric", &DomainData::travel, true);
    const auto cleric = [&] { return ch->Domains().Value("Cleric"); };

    dw.SetClass("cleric");
    EXPECT_EQ(dw.classStatic->Text(), "cleric");
    EXPECT_TRUE(dw.TravelCheck->Value());
    EXPECT_TRUE(dw.AnimalCheck->Enabled());
    dw.AnimalCheck->SetValue(true);
    EXPECT_TRUE(cleric().animal);
    EXPECT_TRUE(cleric().travel);

    dw.SetClass("Druid");  // a record of its own
    EXPECT_FALSE(dw.TravelCheck->Value());
    EXPECT_FALSE(dw.AnimalCheck->Value());

    dw.SetClass("Fighter");
    EXPECT_EQ(dw.classStatic->Text(), "<Unknown class>");
    for (const fw::CheckBox* b :
         {dw.AnimalCheck, dw.KnowledgeCheck, dw.PlantCheck, dw.TravelCheck, dw.TrickeryCheck}) {
        EXPECT_FALSE(b->Value());
        EXPECT_FALSE(b->Enabled());
    }
    EXPECT_TRUE(cleric().animal && cleric().travel);
    EXPECT_FALSE(ch->Domains().HasKey("Fighter"));
}

TEST_F(SheetTest, TheExpertSheetListsEverySkillWithTheChosenSelected) {
    const auto ch = sheettesting::NewCharacter();
    ExpertSkillsWindow esw(*ch);
    ch->SetExpertSkill("bluff", true);
    ch->SetExpertSkill("Knowledge(Local)", true);
    ch->SetExpertSkill("Hide", false);
    ch->SetExpertSkill("Juggling", true);  // not a skill of the rules
    ch->ClearChanged();
    esw.UpdateSkillList();

    QStringList names;
    Skills::GetSkillStringArray(names);
    EXPECT_EQ(Column(*esw.ExpSkillList), names);
    EXPECT_EQ(ch->ExpertSkillCount(), 2);  // the one the rules do not list counts for nothing
    EXPECT_EQ(esw.SkillCountText->Text(), "2");
    EXPECT_TRUE(esw.ExpSkillList->Selected(names.indexOf("Bluff")));
    EXPECT_TRUE(esw.ExpSkillList->Selected(names.indexOf("Knowledge(Local)")));
    EXPECT_FALSE(esw.ExpSkillList->Selected(names.indexOf("Hide")));
    // Listing changes no choice; the unknown one stays as it was.
    EXPECT_FALSE(ch->ExpertSkills().HasKey("Appraise"));
    EXPECT_TRUE(ch->ExpertSkills().Value("Juggling"));
    EXPECT_FALSE(ch->Changed());
}

TEST_F(SheetTest, CloseButtonsEndTheModalShowing) {
    const auto sheet = NewSheet();
    sheet->Model().AddClass("Cleric", 1);
    for (fw::Window* w :
         std::initializer_list<fw::Window*>{&sheet->FeatsSheet(), &sheet->DomainsSheet(),
                                            &sheet->ExpertSheet(), &sheet->CopySheet()}) {
        bool shown = false;
        bool hiddenByClose = false;
        dialogs.modalHandlers.push_back([&](fw::Window& modal) {
            shown = modal.Visible();
            static_cast<fw::PushButton*>(modal.FindControl("CloseBtn"))->Push();
            hiddenByClose = !modal.Visible();
        });
        w->ShowModalWithin(*sheet);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(hiddenByClose);
        EXPECT_FALSE(w->IsClosed());
    }
}
