#include "app/subskillwindow.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "fw/menus.h"
#include "fwcore/dialogs.h"
#include "fwcore/text.h"

SubSkillWindow::SubSkillWindow() : fw::Window(fw::WindowKind::Document, "SubSkills") {
    if (fw::MenuBar* bar = fw::TheMenuBar()) bar->Install(*this);
    Resize(348, 320);

    SkillList = Make<fw::Listbox>("SkillList", 1);
    SkillList->SetBounds(20, 14, 132, 128);
    SkillList->SetLocks(fw::LockLeft | fw::LockTop | fw::LockBottom);
    SkillList->SetHeadings({"Skill"});
    SkillList->SetHeadingVisible(true);
    SubSkillList = Make<fw::Listbox>("SubSkillList", 1);
    SubSkillList->SetBounds(164, 14, 164, 286);
    SubSkillList->SetLocks(fw::LockLeft | fw::LockTop | fw::LockRight | fw::LockBottom);
    SubSkillList->SetHeadings({"Subskill"});
    SubSkillList->SetHeadingVisible(true);
    SubSkillList->SetEnabled(false);
    NewBtn = Make<fw::PushButton>("NewBtn", "New");
    NewBtn->SetBounds(20, 154, 80, 20);
    NewBtn->SetLocks(fw::LockLeft | fw::LockBottom);
    NewBtn->SetEnabled(false);
    RemoveBtn = Make<fw::PushButton>("RemoveBtn", "Remove");
    RemoveBtn->SetBounds(20, 186, 80, 20);
    RemoveBtn->SetLocks(fw::LockLeft | fw::LockBottom);
    RemoveBtn->SetEnabled(false);
    AutoUpdateRadio = Make<fw::CheckBox>("AutoUpdateRadio", "Auto Update");
    AutoUpdateRadio->SetBounds(20, 248, 104, 20);
    AutoUpdateRadio->SetLocks(fw::LockNone);
    UpdateBtn = Make<fw::PushButton>("UpdateBtn", "Update");
    UpdateBtn->SetBounds(20, 280, 80, 20);
    UpdateBtn->SetLocks(fw::LockLeft | fw::LockBottom);
    UpdateBtn->SetEnabled(false);
    SetResizable(340, 320, 600, 600);
    ScaleLayout();

    SkillList->Change = [this] { SkillList_Change(); };
    SubSkillList->Change = [this] { SubSkillList_Change(); };
    SubSkillList->KeyDown = [this](const QString& key) { return SubSkillList_KeyDown(key); };
    SubSkillList->CellTextChange = [this](int row, int column) {
        SubSkillList_CellTextChange(row, column);
    };
    SubSkillList->Sorted = [this](const std::vector<int>& from) { SubSkillList_Sorted(from); };
    NewBtn->Action = [this] { NewBtn_Action(); };
    RemoveBtn->Action = [this] { RemoveBtn_Action(); };
    UpdateBtn->Action = [this] { UpdateBtn_Action(); };
    AddMenuHandlers();

    Move(Left(), 120);
    SubSkillList->SetColumnEditable(0, true);
    Show();
}

SubSkillWindow::~SubSkillWindow() = default;

void SubSkillWindow::AddMenuHandlers() {
    BindMenuHandler("SkillsNewSubSkill", [this](int) { return SkillsNewSubSkill_MenuAction(); });
    BindMenuHandler("SkillsUpdate", [this](int) { return SkillsUpdate_MenuAction(); });
    BindMenuHandler("SkillsAutoUpdate", [this](int) { return SkillsAutoUpdate_MenuAction(); });
}

void SubSkillWindow::Relist() {
    // One insertion for the whole list: the rules may name many skills with sub-skills.
    std::vector<QStringList> rows;
    for (const QString& skill : Skills::GetSubSkillList("")) rows.push_back({skill});
    if (!rows.empty()) SkillList->AddRows(rows);
}

void SubSkillWindow::SkillList_Change() {
    if (keepingPrevious_) return;
    if (updated) {
        // Auto Update saves the edits first; edits whose save failed are never dropped
        // unasked, whatever Auto Update says.
        const bool saved = AutoUpdateRadio->Value() && DoUpdate(prevMother);
        if (!saved && (AutoUpdateRadio->Value() || notWritten_) && KeepsEdits()) {
            KeepPreviousSkill();
            return;
        }
    }
    SubSkillList->DeleteAllRows();
    savedNames_.clear();
    const int row = SkillList->ListIndex();
    if (row < 0) {
        SubSkillList->SetEnabled(false);
        NewBtn->SetEnabled(false);
        prevMother = "";
    } else {
        SubSkillList->SetEnabled(true);
        NewBtn->SetEnabled(true);
        prevMother = SkillList->List(row);
        for (const QString& sub : Skills::GetSubSkillList(prevMother)) {
            SubSkillList->AddRow(sub);
            savedNames_.push_back(sub);
        }
    }
    updated = false;
    notWritten_ = false;
    UpdateBtn->SetEnabled(false);
}

bool SubSkillWindow::KeepsEdits() {
    // Edits the rules refused stay to be mended; those the file refused may be given up.
    if (!notWritten_) return true;
    fw::MessageDialogSpec spec;
    spec.title = "SubSkills";
    spec.message = "The edits to the sub-skills of " + prevMother + " are not saved";
    spec.explanation =
        "SubSkills.txt could not be written. Keep them to save them with Update once it can be, "
        "or drop them.";
    spec.actionCaption = "Keep Edits";
    spec.discardCaption = "Drop Edits";
    spec.discardVisible = true;
    return fw::Dialogs().ShowMessageDialog(spec, this) != fw::DialogButton::Discard;
}

void SubSkillWindow::KeepPreviousSkill() {
    for (int row = 0; row < SkillList->ListCount(); ++row) {
        if (SkillList->List(row) != prevMother) continue;
        keepingPrevious_ = true;
        SkillList->SetListIndex(row);
        keepingPrevious_ = false;
        return;
    }
}

void SubSkillWindow::SubSkillList_Change() {
    RemoveBtn->SetEnabled(SubSkillList->ListIndex() >= 0);
}

bool SubSkillWindow::SubSkillList_KeyDown(const QString& key) {
    if (key == fw::Chr(8)) {
        if (const int row = SubSkillList->ListIndex(); row >= 0) {
            RemoveSubSkillRow(row);
            // The next row (the last, when the last went) takes its place, so that Backspace
            // can go on removing.
            if (SubSkillList->ListCount() > 0)
                SubSkillList->SetListIndex(std::min(row, SubSkillList->LastIndex()));
        }
    }
    return false;
}

void SubSkillWindow::SubSkillList_CellTextChange(int row, int column) {
    (void)row;
    (void)column;
    MarkPending();
}

void SubSkillWindow::SubSkillList_Sorted(const std::vector<int>& from) {
    std::vector<QString> names;
    names.reserve(from.size());
    for (const int row : from) names.push_back(savedNames_.at(static_cast<size_t>(row)));
    savedNames_ = std::move(names);
}

void SubSkillWindow::RemoveSubSkillRow(int row) {
    SubSkillList->RemoveRow(row);
    savedNames_.erase(savedNames_.begin() + row);
    MarkPending();
}

void SubSkillWindow::MarkPending() {
    updated = true;
    UpdateBtn->SetEnabled(true);
}

void SubSkillWindow::NewSubSkill() {
    if (SkillList->ListIndex() < 0) return;
    const QString text = "subskill " + fw::Str(NewItemInteger);
    ++NewItemInteger;
    SubSkillList->AddRow(text);
    savedNames_.emplace_back();
    SubSkillList->EditCell(SubSkillList->LastIndex(), 0);
    MarkPending();
}

void SubSkillWindow::NewBtn_Action() {
    NewSubSkill();
}

void SubSkillWindow::RemoveBtn_Action() {
    const int row = SubSkillList->ListIndex();
    if (row < 0) return;
    RemoveSubSkillRow(row);
}

void SubSkillWindow::UpdateBtn_Action() {
    const int row = SkillList->ListIndex();
    DoUpdate(row < 0 ? QString() : SkillList->List(row));
}

bool SubSkillWindow::DoUpdate(const QString& mother) {
    if (mother.isEmpty()) return true;
    QStringList subs;
    for (int row = 0; row < SubSkillList->ListCount(); ++row) subs << SubSkillList->List(row);
    // The file or a character document would give such a name back changed, or not at all.
    if (const qsizetype row = Skills::FirstUnfitSubSkill(subs); row >= 0) {
        SubSkillList->SetListIndex(static_cast<int>(row));
        fw::MsgBox("The sub-skill \"" + subs[row] +
                   "\" cannot be saved: " + Skills::SubSkillNameRule());
        return false;
    }
    // A row edited in place renames the sub-skill it showed; a row New added renames nothing.
    std::vector<std::pair<QString, QString>> renames;
    if (mother == prevMother && savedNames_.size() == static_cast<size_t>(subs.size())) {
        for (size_t row = 0; row < savedNames_.size(); ++row) {
            const QString name =
                Skills::TrimSubSkillName(subs[static_cast<qsizetype>(row)]).toString();
            if (!savedNames_[row].isEmpty() && name != savedNames_[row])
                renames.emplace_back(savedNames_[row], name);
        }
    }
    switch (Skills::UpdateSubSkills(mother, subs, renames)) {
        case Skills::SubSkillsUpdate::Done:
            break;
        case Skills::SubSkillsUpdate::NotWritten:
            // The user has been told why; nothing changed, and Update stays on to try again.
            notWritten_ = true;
            return false;
        case Skills::SubSkillsUpdate::Refused:
            return false;
    }
    // The rows show the names as saved, trimmed, and each is now the sub-skill of its name.
    if (mother == prevMother) {
        savedNames_.clear();
        for (int row = 0; row < SubSkillList->ListCount(); ++row) {
            const QString saved = Skills::TrimSubSkillName(subs[row]).toString();
            if (saved != subs[row]) SubSkillList->SetCell(row, 0, saved);
            savedNames_.push_back(saved);
        }
    }
    updated = false;
    notWritten_ = false;
    UpdateBtn->SetEnabled(false);
    return true;
}

bool SubSkillWindow::SkillsNewSubSkill_MenuAction() {
    NewSubSkill();
    return false;
}

bool SubSkillWindow::SkillsUpdate_MenuAction() {
    UpdateBtn_Action();
    return false;
}

bool SubSkillWindow::SkillsAutoUpdate_MenuAction() {
    AutoUpdateRadio->SetValue(!AutoUpdateRadio->Value());
    return false;
}

void SubSkillWindow::Event_EnableMenuItems() {
    fw::MenuBar* bar = fw::TheMenuBar();
    if (!bar) return;
    if (fw::MenuItem* item = bar->Item("SkillsNewSubSkill")) {
        item->SetEnabled(SkillList->ListIndex() >= 0);
    }
    if (fw::MenuItem* item = bar->Item("SkillsUpdate")) item->SetEnabled(updated);
}

bool SubSkillWindow::Event_CancelClose(bool appQuitting) {
    Hide();
    return !appQuitting;
}
