// The classes of the character and their skill points. The character keeps and computes them;
// the sheet shows them in its class list and total, and asks before points go with a class.

#include "fw/listbox.h"
#include "fw/textcontrols.h"
#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "sheet/characterwdw.h"

void CharacterWdw::ShowClasses() {
    const Character& c = *character_;
    // The rows stay where the classes stay, so that a selection stays too.
    std::vector<QStringList> rows;
    for (const QString& cls : c.Classes()) {
        const charSkillData* rec = c.Pool(cls);
        rows.push_back({cls, fw::Str(rec ? rec->Level() : 0)});
    }
    bool same = ClassList->ListCount() == static_cast<int>(rows.size());
    for (int row = 0; same && row < ClassList->ListCount(); ++row) {
        same = ClassList->Cell(row, 0) == rows[static_cast<size_t>(row)][0];
    }
    if (!same) {
        const int selected = ClassList->ListIndex();
        const QString selectedClass = selected >= 0 ? ClassList->Cell(selected, 0) : QString();
        ClassList->DeleteAllRows();
        ClassList->AddRows(rows);
        const int row = c.IndexOfClass(selectedClass);
        if (!selectedClass.isEmpty() && row >= 0) ClassList->SetListIndex(row);
        DomainBtn->SetEnabled(ClassList->ListIndex() >= 0 &&
                              c.Domains().HasKey(ClassList->Cell(ClassList->ListIndex(), 0)));
    }
    for (int row = 0; row < ClassList->ListCount(); ++row) {
        ClassList->SetCell(row, 1, rows[static_cast<size_t>(row)][1]);
    }
}

void CharacterWdw::ShowPoints() {
    const Character& c = *character_;
    const QStringList& classes = c.Classes();
    for (int row = 0; row < ClassList->ListCount() && row < classes.size(); ++row) {
        if (const charSkillData* rec = c.Pool(classes[row])) {
            ClassList->SetCell(row, 2, fw::Str(rec->TotalPoints()));
        }
    }
    TotalPtText->SetText(fw::Str(c.TotalPoints()));
}

bool CharacterWdw::ConfirmRemoveClass(const QString& cls) {
    const charSkillData* pool = character_->Pool(cls);
    if (pool && pool->PointsSpent() > 0) {
        fw::MessageDialogSpec spec;
        spec.title = "Remove Class";
        const QString points = pool->PointsSpent() == 1 ? QStringLiteral("skill point")
                                                        : QStringLiteral("skill points");
        spec.message = QString("Remove %1 and the %2 %3 spent from it?")
                           .arg(character_->Classes().value(character_->IndexOfClass(cls), cls),
                                fw::Str(pool->PointsSpent()), points);
        spec.actionCaption = "Remove";
        spec.cancelVisible = true;
        return fw::Dialogs().ShowMessageDialog(spec, this) == fw::DialogButton::Action;
    }
    return true;
}
