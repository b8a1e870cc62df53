#pragma once

// The domains sheet: which of five domains a domain-using class of the character has.

#include <QString>
#include <memory>

#include "charactermodel/character.h"
#include "charactermodel/charrecords.h"
#include "fw/buttons.h"
#include "fw/textcontrols.h"
#include "fw/window.h"
#include "fwcore/dictionary.h"

class DomainWindow : public fw::Window {
public:
    explicit DomainWindow(Character& character);
    ~DomainWindow() override;

    Character& character;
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
    // A box sets its own domain of the shown class, if it has a domains record.
    void WriteFlag(bool DomainData::*flag, const fw::CheckBox* box);
    bool showing_ = false;
    void CloseBtn_Action();
};
