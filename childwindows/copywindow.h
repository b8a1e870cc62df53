#pragma once

// The copy sheet: the character's skills and feats as text the user can copy. It keeps no
// reference to its character sheet and only shows what it is handed.

#include <QString>
#include <QStringList>
#include <vector>

#include "charactermodel/charrecords.h"
#include "fw/buttons.h"
#include "fw/textcontrols.h"
#include "fw/window.h"

class CopyWindow : public fw::Window {
public:
    CopyWindow();
    ~CopyWindow() override;

    std::vector<SimpleSkillInfoPtr> localSSI;
    QStringList localFeats;

    fw::TextArea* CopyEdit = nullptr;
    fw::CheckBox* ShowFeatCheck = nullptr;
    fw::CheckBox* ZeroRankCheck = nullptr;
    fw::RadioButton* SglLineRadio = nullptr;
    fw::RadioButton* MultiLineRadio = nullptr;
    fw::CheckBox* HideRankCheck = nullptr;
    fw::CheckBox* HideTotalCheck = nullptr;
    fw::PushButton* CloseBtn = nullptr;

    void SkillList(const std::vector<SimpleSkillInfoPtr>& lines);
    void FeatList(const QStringList& feats);
    // Both lists at once, the text built once for them.
    void Lists(const std::vector<SimpleSkillInfoPtr>& lines, const QStringList& feats);
    // Rebuilds the text from the lists and the options.
    void Relist();

private:
    void CloseBtn_Action();
};
