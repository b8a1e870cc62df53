// The sheet's document: the save dialogs, SaveChar and OpenCharDoc. The document itself is
// written and read on the model (CharacterDocument); the sheet then shows what was read.

#include <array>
#include <optional>

#include "fw/dialogs.h"
#include "fw/text.h"
#include "optionsheets/featwdw.h"
#include "sheet/characterdocument.h"
#include "sheet/characterwdw.h"
#include "sheet/sheethost.h"
#include "skills/skilldrawer.h"

namespace {

// The sheet's document: the Skill line goes through the drawer, which shows those points.
class SheetDocument : public CharacterDocument {
public:
    explicit SheetDocument(CharacterWdw& sheet) : CharacterDocument(sheet.Model()), sheet_(sheet) {}

protected:
    // The feats sheet shows what the Feat line ticks.
    void SetFeatsFromFile(const QString& value) override {
        if (!sheet_.fw) return CharacterDocument::SetFeatsFromFile(value);
        sheet_.fw->SetFeatsFromFile(value);
    }
    QString GetSkillStringForSave() const override {
        if (!sheet_.skillWdwDrawer) return CharacterDocument::GetSkillStringForSave();
        return sheet_.skillWdwDrawer->GetSkillStringForSave();
    }
    void SetSkillsFromFile(const QString& value) override {
        if (!sheet_.skillWdwDrawer) return CharacterDocument::SetSkillsFromFile(value);
        sheet_.skillWdwDrawer->SetSkillsFromFile(value);
    }

private:
    CharacterWdw& sheet_;
};

// Selects the first row that equals text (case ignored), running the pop-up's handler; none
// matching leaves the selection.
void SelectRow(fw::PopupMenu& popup, const QString& text) {
    for (int row = 0; row < popup.ListCount(); ++row) {
        if (fw::Same(popup.List(row), text)) {
            popup.SetListIndex(row);
            return;
        }
    }
}

}  // namespace

bool CharacterWdw::SaveChar(const fw::FolderItem& f) {
    QString error;
    // Another open character would go on saving there, over this one.
    const SheetHost* host = TheSheetHost();
    const QString other = host ? host->CharacterUsingFile(f, this) : QString();
    if (!other.isEmpty()) {
        error = "it is the file of the open character \"" + other + "\"";
    } else if (SheetDocument(*this).Save(f, &error)) {
        model_.ClearChanged();
        return true;
    }
    fw::MsgBox(QString("Could not save the character to \"%1\": %2").arg(f.AbsolutePath(), error));
    return false;
}

bool CharacterWdw::SaveCharAs() {
    fw::FileDialogSpec spec;
    spec.title = "Save Character";
    spec.prompt = "Select a directory to save the character in";
    spec.filters = {{CharacterDocument::TypeName, {"*." + CharacterDocument::Extension}}};
    spec.initialFolder = fw::FolderItem::Documents();
    // A long name is cut to a file name the system can hold.
    spec.suggestedName =
        spec.initialFolder.FittingChildName(model_.Name(), CharacterDocument::Extension);
    spec.defaultSuffix = CharacterDocument::Extension;
    const fw::FolderItem f = fw::Dialogs().ShowSaveDialog(spec, this);
    // The sheet keeps its file until another one has really been written.
    if (f.IsNull() || !SaveChar(f)) return false;
    charDocLocation = f;
    return true;
}

void CharacterWdw::OpenCharDoc() {
    // The drawer lists once, with every pool read and shown.
    std::optional<SkillDrawer::HeldRelists> held;
    if (skillWdwDrawer) held.emplace(*skillWdwDrawer);
    SheetDocument(*this).Open(charDocLocation);
    ShowModel();
}

void CharacterWdw::ShowModel() {
    // A type's handler chooses its first race and a race's handler its size and hit dice: the
    // values read are put back after them.
    const QString type = model_.Type();
    const QString race = model_.Race();
    const QString hitDice = model_.HitDiceText();
    const int size = model_.Size();
    const QString modifier = model_.ModifierText();
    std::array<QString, 6> scores;
    for (int i = 0; i < 6; ++i) scores[i] = model_.ScoreText(i);

    SelectRow(*TypePopup, type);
    SelectRow(*RacePopup, race);
    HDEdit->SetText(hitDice);
    SizePopup->SetListIndex(size);
    for (int i = 0; i < 6; ++i) StatEdit(i)->SetText(scores[i]);
    SkillPointMod->SetText(modifier);

    ClassList->DeleteAllRows();
    for (const QString& cls : model_.Classes()) {
        const CharSkillDataPtr rec = model_.charSkillPoints.Lookup(cls);
        ClassList->AddRow({cls, fw::Str(rec ? rec->level : 0)});
        if (skillWdwDrawer && rec) skillWdwDrawer->NewClass(cls, rec);
    }
    CalcSkillPoints();
    // The Skill line was read before the drawer knew the classes: what it shows counts them now.
    if (skillWdwDrawer) skillWdwDrawer->Relist();
}
