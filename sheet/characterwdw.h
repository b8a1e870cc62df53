#pragma once

// The character sheet: the window of one open character. It holds the character's model,
// which its controls show and their handlers write, and owns the character's skill drawer and
// option sheets.

#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

#include "fw/buttons.h"
#include "fw/decor.h"
#include "fw/files.h"
#include "fw/listbox.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "fw/window.h"
#include "rules/charrecords.h"
#include "sheet/character.h"

class ClassWindow;
class SkillDrawer;
class featWdw;
class ExpertSkillsWindow;
class CopyWindow;
class DomainWindow;

class CharacterWdw : public fw::Window {
public:
    // Builds the whole character: window, controls, subsidiary windows and, given a file,
    // the document. Exceptions of the document reader reach the caller.
    CharacterWdw(const QString& name, const QColor& col, const fw::FolderItem& f);
    ~CharacterWdw() override;

    // --- Properties --------------------------------------------------------------------------
    // The character: its name, what it is, its classes, points and the tables the drawer and
    // the option sheets share.
    Character& Model() { return model_; }
    const Character& Model() const { return model_; }
    // False until the constructor has finished; closing asks nothing before then.
    bool ready = false;
    QColor charCol;
    fw::FolderItem charDocLocation;

    std::shared_ptr<SkillDrawer> skillWdwDrawer;
    std::shared_ptr<featWdw> fw;
    std::shared_ptr<ExpertSkillsWindow> esw;
    std::shared_ptr<CopyWindow> copyWdw;
    std::shared_ptr<DomainWindow> dw;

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

    // --- Window events -----------------------------------------------------------------------
    // Runs once while the sheet is built: places it below the character list and fills the
    // creature types.
    void Event_Open();
    void Event_EnableMenuItems() override;

    // --- Menu handlers -----------------------------------------------------------------------
    bool _FileSave_Action();
    // Saves the character to a file the user chooses, which is then its file.
    bool _FileSaveAs_Action();
    bool _WindowFeatWindow_Action();
    bool _FileClose_Action();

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
    // Size is saved: the user's choice marks the character changed.
    void SizePopup_Change();

    // --- Classes and skill points ------------------------------------------------------------
    bool HasClass(const QString& cls) const { return model_.HasClass(cls); }
    // Adds the class at level, or sets the level of a class the character has, and shows it.
    void AddClass(const QString& cls, std::int32_t level);
    void RemoveClass(const QString& cls);
    // RemoveClass as the user asks it: a class with points spent from its pool goes only once
    // the user agrees to lose them. False when the class stays.
    bool AskRemoveClass(const QString& cls);
    // The class's row in ClassList; -1 when absent.
    std::int32_t GetIndexForClass(const QString& cls) const { return model_.IndexOfClass(cls); }
    // Chooses who receives the first-level bonus; run before the points are computed.
    void SelectFirstClass() { model_.SelectFirstClass(); }
    // Recomputes the points and shows them in the class list and the total.
    void CalcSkillPoints();
    void CalcPointsForClass(const QString& cls);
    void CalcPointsForRace() { model_.CalcPointsForRace(); }
    std::int32_t GetIntModForSkillPoints() const { return model_.GetIntModForSkillPoints(); }
    // The race chosen, with csd filled from the hit dice and the race's points.
    QString GetRace(charSkillData& csd) const;
    std::int32_t GetTotalHD() const { return model_.GetTotalHD(); }
    // A racial skill, a class skill of one of the classes, or one a feat makes a class skill.
    bool IsCharSkill(const QString& skill) const;
    QString GetName() const { return model_.Name(); }

    // --- Skill totals ------------------------------------------------------------------------
    // Lists every skill the character can use with its ranks and total.
    void UpdateBtn_Action();
    // +2 for each of the skill's synergy sources with 5 ranks or more; 0 when that fails.
    double GetSynergyBonusFor(const QString& skill) const;

    // --- The character document --------------------------------------------------------------
    // True when the save completed; a failed save says why in a message box and leaves the
    // character changed and the file as it was.
    virtual bool SaveChar(const fw::FolderItem& f);
    // Asks for the file; it becomes the sheet's once the document is written there.
    virtual bool SaveCharAs();
    // Reads the document into the model and shows it; the reader's exceptions pass through.
    void OpenCharDoc();
    fw::FolderItem GetDocLocation() const { return charDocLocation; }

    // --- Class-skill tests and notices -------------------------------------------------------
    bool IsClassSkill(const QString& cls, const QString& skill) const {
        return model_.IsClassSkill(cls, skill);
    }
    bool IsDomainSkill(const QString& cls, const QString& skill) const {
        return model_.IsDomainSkill(cls, skill);
    }
    // The drawer lists its skills again, with the class skills the option sheets grant.
    virtual void SkillWindowRelist();
    void SubSkillsChanged(const QStringList& added, const QStringList& removed);
    // How the sheet's own handlers and its windows record an unsaved change.
    void MarkAsChanged() { model_.MarkAsChanged(); }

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
    // Shows the points last computed in the class list's "Pts" cells and the total.
    void ShowPoints();
    void Layout();
    void CreateControls();
    // Holds pasted and dropped text in the numeric fields to what their keys accept.
    void BindFieldFilters();
    void AddMenuHandlers();
    // Shows one of the option sheets modal on this window, the drawer out of the way.
    void ShowSheet(fw::Window& sheet);
    // Shows a character just read: the controls, the class list, the drawer's pools.
    void ShowModel();

    Character model_;
};
