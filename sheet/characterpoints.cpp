// The classes of the character and their skill points. The model keeps and computes them;
// the sheet shows them in its class list and total, and tells the palette and the drawer.

#include "fw/dialogs.h"
#include "fw/listbox.h"
#include "fw/text.h"
#include "fw/textcontrols.h"
#include "sheet/characterwdw.h"
#include "sheet/classwindow.h"
#include "skills/skilldrawer.h"

void CharacterWdw::ShowPoints() {
    const QStringList& classes = model_.Classes();
    for (int row = 0; row < ClassList->ListCount() && row < classes.size(); ++row) {
        if (const CharSkillDataPtr rec = model_.charSkillPoints.Lookup(classes[row])) {
            ClassList->SetCell(row, 2, fw::Str(rec->totalSkillPointsForClass));
        }
    }
    TotalPtText->SetText(fw::Str(model_.TotalPoints()));
    if (skillWdwDrawer) skillWdwDrawer->ShowPointsLeft();
}

void CharacterWdw::AddClass(const QString& cls, std::int32_t level) {
    const bool had = model_.HasClass(cls);
    const CharSkillDataPtr rec = model_.AddClass(cls, level);
    if (!rec) return;
    if (!had) {
        ClassList->AddRow({cls, fw::Str(level)});
    } else if (const int row = GetIndexForClass(cls); row >= 0) {
        ClassList->SetCell(row, 1, fw::Str(level));
    }
    ShowPoints();
    if (skillWdwDrawer) skillWdwDrawer->NewClass(cls, rec);
}

bool CharacterWdw::AskRemoveClass(const QString& cls) {
    const CharSkillDataPtr pool = model_.charSkillPoints.Lookup(cls);
    if (pool && pool->pointsSpent > 0) {
        fw::MessageDialogSpec spec;
        spec.title = "Remove Class";
        const QString points =
            pool->pointsSpent == 1 ? QStringLiteral("skill point") : QStringLiteral("skill points");
        spec.message = QString("Remove %1 and the %2 %3 spent from it?")
                           .arg(model_.Classes().value(model_.IndexOfClass(cls), cls),
                                fw::Str(pool->pointsSpent), points);
        spec.actionCaption = "Remove";
        spec.cancelVisible = true;
        if (fw::Dialogs().ShowMessageDialog(spec, this) != fw::DialogButton::Action) return false;
    }
    RemoveClass(cls);
    return true;
}

void CharacterWdw::RemoveClass(const QString& cls) {
    const int row = GetIndexForClass(cls);
    if (!model_.RemoveClass(cls)) return;
    ClassList->RemoveRow(row);
    if (ClassWindow* palette = Palette()) palette->ClassRemoved(cls);
    if (skillWdwDrawer) skillWdwDrawer->RemoveClass(cls);
    CalcSkillPoints();
}

void CharacterWdw::CalcSkillPoints() {
    model_.CalcSkillPoints();
    ShowPoints();
}

void CharacterWdw::CalcPointsForClass(const QString& cls) {
    model_.CalcPointsForClass(cls);
    const CharSkillDataPtr rec = model_.charSkillPoints.Lookup(cls);
    if (const int row = GetIndexForClass(cls); rec && row >= 0)
        ClassList->SetCell(row, 2, fw::Str(rec->totalSkillPointsForClass));
    if (skillWdwDrawer) skillWdwDrawer->ShowPointsLeft();
}

QString CharacterWdw::GetRace(charSkillData& csd) const {
    csd.feats.clear();
    csd.level = model_.HitDice();
    csd.totalSkillPointsForClass = model_.raceSkillPoints->totalSkillPointsForClass;
    return model_.Race();
}

bool CharacterWdw::IsCharSkill(const QString& skill) const {
    return model_.IsCharSkill(skill);
}
