#pragma once

// The domains sheet: which of five domains a domain-using class of the character has.

#include <QString>
#include <memory>

#include "fw/buttons.h"
#include "fw/dictionary.h"
#include "fw/textcontrols.h"
#include "fw/window.h"
#include "rules/charrecords.h"

class CharacterWdw;

class DomainWindow : public fw::Window {
public:
    // domains is the sheet's own table, edited in place.
    DomainWindow(CharacterWdw& parent, std::shared_ptr<fw::Dictionary<DomainDataPtr>> domains);
    ~DomainWindow() override;

    CharacterWdw& parent;
    std::shared_ptr<fw::Dictionary<DomainDataPtr>> CWDomainData;
    QString theclass;

    fw::StaticText* classStatic = nullptr;
    fw::CheckBox* AnimalCheck = nullptr;
    fw::CheckBox* TrickeryCheck = nullptr;
    fw::CheckBox* KnowledgeCheck = nullptr;
    fw::CheckBox* TravelCheck = nullptr;
    fw::CheckBox* PlantCheck = nullptr;
    fw::PushButton* CloseBtn = nullptr;

    // Shows the class and its domains; "<Unknown class>" and no boxes for one without.
    void SetClass(const QString& name);
    void CheckEnable(bool enable);

private:
    // A box writes its own flag of the shown class's record, if there is one, and a change
    // marks the character changed.
    void WriteFlag(bool DomainData::*flag, const fw::CheckBox* box);
    void CloseBtn_Action();
};
