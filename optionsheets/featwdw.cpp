#include "optionsheets/featwdw.h"

#include "fw/text.h"
#include "rules/featmod.h"
#include "rules/skills.h"
#include "sheet/characterwdw.h"

featWdw::featWdw(CharacterWdw& parent)
    : fw::Window(fw::WindowKind::Sheet, "Feats"), parentWindow(parent) {
    SetCloseBox(false);
    Resize(300, 444);

    featList = Make<fw::Listbox>("featList", 2);
    featList->SetBounds(20, 14, 260, 301);
    featList->SetLocks(fw::LockLeft | fw::LockTop | fw::LockRight);
    featList->SetHeadings({"Feat", " "});
    featList->SetHeadingVisible(true);
    featList->SetColumnWidths("75%, *");
    SkillListPop = Make<fw::PopupMenu>("SkillListPop");
    SkillListPop->SetBounds(20, 330, 143, 17);
    SkillListPop->SetHelpTag("Skills for (Epic) Skill Focus");
    AddBtn = Make<fw::PushButton>("AddBtn", "Add");
    AddBtn->SetBounds(200, 330, 80, 20);
    AddBtn->SetLocks(fw::LockRight | fw::LockTop);
    AddBtn->SetHelpTag("Add (Epic) Skill Focus");
    CloseBtn = Make<fw::PushButton>("CloseBtn", "Close");
    CloseBtn->SetBounds(200, 368, 80, 20);
    MsgText = Make<fw::StaticText>("MsgText", "Untitled");
    MsgText->SetBounds(20, 362, 168, 26);
    MsgText->SetMultiline(true);
    MsgText->SetTextColor(QColor(0xFF, 0, 0));
    MsgText->SetLayoutFontSize(10);
    Separator1 = Make<fw::Separator>("Separator1");
    Separator1->SetBounds(20, 407, 260, 3);
    auto* first = Make<fw::CheckBox>("WorldFeats", "World Feats", 0);
    first->SetBounds(20, 420, 130, 13);
    first->SetLayoutFontSize(10);
    first->SetHelpTag("World specific feats");
    first->SetVisible(false);
    first->Action = [this, first] { WorldFeats_Action(first); };
    WorldFeats.Add(first);
    SetResizable(300, 64, 300, 32000);

    CloseBtn->Action = [this] { CloseBtn_Action(); };

    // A failure leaves the sheet partly filled; the character is still built.
    try {
        // The separator and the template lie below the window until a source needs them.
        Resize(300, Separator1->Top());
        sourcesBool.SetValue("SRD", true);
        sources = FeatMod::GetSourcesAsArray();
        for (const QString& source : sources) {
            AddSource(source);
            sourcesBool.SetValue(source, false);
        }
        UpdateFeatList();
        UpdateSkillList();
    } catch (const fw::RuntimeException&) {
    }
}

featWdw::~featWdw() = default;

void featWdw::AddSource(const QString& name) {
    if (name.isEmpty()) return;
    try {
        const fw::CheckBox* tpl = WorldFeats(0);
        auto* box = Make<fw::CheckBox>("WorldFeats", name, worldFeatCheckCount + 1);
        // Two columns of the template's size, row by row, left column first.
        const int n = worldFeatCheckCount;
        box->SetBounds(tpl->Left() + (n % 2) * tpl->Width(),
                       tpl->Top() + (tpl->Height() + 6) * (n / 2), tpl->Width(), tpl->Height());
        box->SetLayoutFontSize(10);
        box->SetHelpTag("World specific feats");
        box->Action = [this, box] { WorldFeats_Action(box); };
        WorldFeats.Add(box);
        Resize(Width(), box->Top() + box->Height() + 20);
        ++worldFeatCheckCount;
        WFC.push_back(box);
    } catch (const fw::RuntimeException&) {
    }
}

void featWdw::WorldFeats_Action(fw::CheckBox* box) {
    sourcesBool.SetValue(box->Caption(), box->Value());
    UpdateFeatList();
}

void featWdw::UpdateFeatList() {
    QStringList names;
    FeatMod::GetFeatListAsArray(names);
    featList->DeleteAllRows();
    auto addRow = [&](const QString& text, bool ticked) {
        const int row = featList->AddRow(text);
        featList->SetCellType(row, 1, fw::Listbox::CellType::CheckBox);
        featList->SetCellCheck(row, 1, ticked);
    };
    for (const QString& name : names) {
        const FeatPtr data = FeatMod::GetDataForFeat(name);
        // A source without a box of its own cannot be switched, so its feats stay listed.
        const bool shown = data ? sourcesBool.Lookup(data->source, true) : false;
        if (!shown || fw::InStr(name, "Skill Focus") > 0) continue;
        if (!featValue.HasKey(name)) featValue.SetValue(name, false);
        addRow(name, featValue.Value(name));
    }
    for (const auto& [skill, bonus] : FocusSkills) {
        if (skill.isEmpty()) continue;
        addRow("Skill Focus[" + skill + "]", bonus == 3 || bonus == 13);
        addRow("Epic Skill Focus[" + skill + "]", bonus == 10 || bonus == 13);
    }
    featList->SetSortedColumn(0, true);
    featList->Sort();
}

void featWdw::UpdateSkillList() {
    QStringList names;
    Skills::GetSkillStringArray(names);
    SkillListPop->DeleteAllRows();
    for (const QString& name : names) SkillListPop->AddRow(name);
    if (SkillListPop->ListCount() > 0) SkillListPop->SetListIndex(0);
}

void featWdw::CloseBtn_Action() {
    Hide();
}

bool featWdw::Feats_IsClassSkill(const QString& skill, const QString& race,
                                 const QString& cls) const {
    (void)race;
    (void)cls;
    return featValue.Lookup("Education", false) && fw::InStr(skill, "Knowledge") == 1;
}

QStringList featWdw::GetSelectedFeats() const {
    QStringList taken;
    for (const auto& [name, value] : featValue) {
        if (value) taken << name;
    }
    return taken;
}

std::int32_t featWdw::GetModiferForSkill(const QString& skill) const {
    (void)skill;
    return 0;
}
