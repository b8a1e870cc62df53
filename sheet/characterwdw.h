#pragma once

// The character sheet: the window of one open character. It shows the character (a
// Character, which owns all of its state) and hands the user's edits to it; whatever changes
// the character, the sheet shows again. It owns the character's skill drawer and option
// sheets, which show the same character. Its document (an OpenDocument) knows the file and
// decides where a save may go; the sheet asks the user and shows what failed.

#include <QColor>
#include <QHash>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "charactermodel/character.h"
#include "charactermodel/charrecords.h"
#include "charactermodel/opendocuments.h"
#include "fw/buttons.h"
#include "fw/decor.h"
#include "fw/listbox.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "fw/window.h"
#include "fwcore/files.h"
#include "rules/skills.h"

class ClassWindow;
class SkillDrawer;
class featWdw;
class ExpertSkillsWindow;
class CopyWindow;
class DomainWindow;

class CharacterWdw : public fw::Window {
public:
    // Builds the window of an open character, already made or read from its document's file,
    // with its drawer and option sheets.
    CharacterWdw(std::shared_ptr<OpenDocument> document, const QColor& col);
    ~CharacterWdw() override;

    // --- Properties --------------------------------------------------------------------------
    Character& Model() { return *character_; }
    const Character& Model() const { return *character_; }
    OpenDocument& Document() const { return *document_; }
    QColor charCol;

    // The character's own windows, each made the first time it is needed: most characters
    // never open most of them.
    SkillDrawer& Drawer();
    featWdw& FeatsSheet();
    ExpertSkillsWindow& ExpertSheet();
    CopyWindow& CopySheet();
    DomainWindow& DomainsSheet();
    // Whether the drawer has been made (and so may be shown).
    bool HasDrawer() const { return skillWdwDrawer_ != nullptr; }

    // --- Controls ----------------------------------------------------------------------------
    fw::Listbox* SkillList = nullptr;
    fw::PopupMenu* TypePopup = nullptr;
    fw::StaticText* StaticText1 = nullptr;
    fw::StaticText* StaticText2 = nullptr;
    fw::PopupMenu* RacePopup = nullptr;
    fw::StaticText* StaticText3 = nullptr;
    fw::EditField* HDEdit = nullptr;
    fw::StaticText* StaticText4 = nullptr;
    fw::PopupMenu* SizePopup = nullptr;
    fw::PushButton* TemplateBtn = nullptr;
    // Ability labels 0, 1, 2, 4, 5 (IntBtn stands in for 3) and the six score fields.
    fw::ControlArray<fw::StaticText> Stat;
    fw::ControlArray<fw::EditField> StatEdit;
    fw::PushButton* IntBtn = nullptr;
    fw::Separator* Separator1 = nullptr;
    fw::Separator* Separator2 = nullptr;
    fw::Listbox* ClassList = nullptr;
    fw::StaticText* StaticText5 = nullptr;
    fw::EditField* SkillPointMod = nullptr;
    fw::StaticText* StaticText6 = nullptr;
    fw::StaticText* TotalPtText = nullptr;
    fw::PushButton* ZeroBtn = nullptr;
    fw::PushButton* UpdateBtn = nullptr;
    fw::DisclosureTriangle* SkillDisclosure = nullptr;
    fw::StaticText* StaticText7 = nullptr;
    fw::PushButton* FeatBtn = nullptr;
    fw::PushButton* CopyBtn = nullptr;
    fw::PushButton* DomainBtn = nullptr;

    void Event_EnableMenuItems() override;

    // --- Menu handlers -----------------------------------------------------------------------
    bool FileSave_MenuAction();
    // Saves the character to a file the user chooses, which is then its file.
    bool FileSaveAs_MenuAction();
    bool WindowFeatWindow_MenuAction();
    bool FileClose_MenuAction();

    // --- Sheet controls ----------------------------------------------------------------------
    bool SkillList_CompareRows(int row1, int row2, int column, int& result);
    bool ClassList_KeyDown(const QString& key);
    void ClassList_Change();
    void ClassList_DoubleClick();
    void SkillDisclosure_Action();
    void FeatBtn_Action();
    void CopyBtn_Action();
    void DomainBtn_Action();

    // --- Race, size, hit dice and ability fields ---------------------------------------------
    void TypePopup_Change();
    void RacePopup_Change();
    void HDEdit_TextChange();
    bool HDEdit_KeyDown(const QString& key);
    // index: the ability index of the StatEdit member that raised the event.
    void StatEdit_TextChange(int index);
    bool StatEdit_KeyDown(int index, const QString& key);
    bool SkillPointMod_KeyDown(const QString& key);
    void SkillPointMod_TextChange();
    void SizePopup_Change();

    // --- Classes -----------------------------------------------------------------------------
    // Asks, over this window, whether a class with points spent from its pool may go with
    // them ("Remove Rogue and the 3 skill points spent from it?"); true at once for a class
    // with none spent. The class list's Backspace and the palette's Remove ask it.
    bool ConfirmRemoveClass(const QString& cls);
    QString GetName() const { return character_->Name(); }

    // --- Skill totals ------------------------------------------------------------------------
    // Lists every skill the character can use with its ranks and total, as they stand now;
    // the list keeps them until the next press.
    void UpdateBtn_Action();
    // The lines the list shows, in the order computed.
    const std::vector<Character::Total>& ShownTotals() const { return shownTotals_; }

    // --- The character document --------------------------------------------------------------
    // Saves the character into f (its own file, or the one chosen for Save As), which is then
    // its file. True when the save completed; a failed save says why in a message box and
    // leaves the character changed, its file and f as they were.
    virtual bool SaveChar(const fw::FolderItem& f);
    // Asks for the file, and saves there.
    virtual bool SaveCharAs();
    // The character's file; null for one never saved.
    fw::FolderItem GetDocLocation() const { return document_->File(); }
    // What the user answered when asked, over the sheet, whether to save the changed
    // character: saved (or nothing to save), let go unsaved (Don't Save), or kept as it is
    // (Cancel, or a save that did not complete).
    enum class SaveAnswer { Saved, LetGo, Kept };
    // The question closing the sheet asks; the sheet stays open whatever the answer.
    SaveAnswer AskToSave();

    // A sub-skill edit reached the character list: the character takes it.
    void SubSkillsChanged(const Skills::SubSkillChanges& changes);
    // How the sheet's own handlers record an unsaved change.
    void MarkAsChanged() { character_->MarkAsChanged(); }

protected:
    void Event_Activate() override;
    void Event_Deactivate() override;
    void Event_Moved() override;
    // Asks whether to save; true refuses the close.
    bool Event_CancelClose(bool appQuitting) override;
    void Event_Close() override;

private:
    // What the host gives: the Classes palette, null without one; the character list's
    // bottom edge, none without one.
    static ClassWindow* Palette();
    static std::optional<int> CharListBottom();
    void Layout();
    void CreateControls();
    // Holds pasted and dropped text in the numeric fields to what their keys accept.
    void BindFieldFilters();
    // Screen readers name each field by the label beside it.
    void NameFieldsByLabels();
    void AddMenuHandlers();
    // Shows one of the option sheets modal on this window, the drawer out of the way.
    void ShowSheet(fw::Window& sheet);

    // Shows the parts of the character that changed. The controls' own handlers do nothing
    // meanwhile: what they would hand the character is what it holds.
    void ShowCharacter(Character::Parts parts);
    void ShowIdentity();
    void ShowScores();
    void ShowClasses();
    void ShowPoints();
    // Below the character list, and off the last sheet opened.
    void PlaceOnScreen();

    std::shared_ptr<OpenDocument> document_;
    std::shared_ptr<Character> character_;
    QMetaObject::Connection watching_;
    std::shared_ptr<SkillDrawer> skillWdwDrawer_;
    std::shared_ptr<featWdw> featsSheet_;
    std::shared_ptr<ExpertSkillsWindow> expertSheet_;
    std::shared_ptr<CopyWindow> copyWdw_;
    std::shared_ptr<DomainWindow> domainsSheet_;
    bool showing_ = false;
    // The line of shownTotals_ a row of the skill list shows, or null: the lines by name are
    // indexed when first asked for after an Update, which a sort by name or no sort never does.
    const Character::Total* ShownLine(int row);

    // What the last Update listed, and each skill's line by name (empty until ShownLine).
    std::vector<Character::Total> shownTotals_;
    QHash<QString, int> shownIndex_;
};
