#include "childwindows/domainwindow.h"

DomainWindow::DomainWindow(Character& c) : fw::Window(fw::WindowKind::Sheet), character_(c) {
    SetCloseBox(false);
    Resize(220, 175);
    classStatic = Make<fw::StaticText>("classStatic", "<Class>");
    classStatic->SetBounds(20, 14, 180, 19);
    auto box = [this](const QString& name, const QString& caption, int left, int top) {
        auto* b = Make<fw::CheckBox>(name, caption);
        b->SetBounds(left, top, 84, 18);
        b->SetLayoutFontSize(10);
        return b;
    };
    AnimalCheck = box("AnimalCheck", "Animal", 20, 45);
    TrickeryCheck = box("TrickeryCheck", "Trickery", 116, 45);
    KnowledgeCheck = box("KnowledgeCheck", "Knowledge", 20, 75);
    TravelCheck = box("TravelCheck", "Travel", 116, 75);
    PlantCheck = box("PlantCheck", "Plant", 20, 105);
    CloseBtn = Make<fw::PushButton>("CloseBtn", "Close");
    CloseBtn->SetBounds(20, 135, 80, 20);
    CloseBtn->SetDefault(true);
    ScaleLayout();

    AnimalCheck->Action = [this] { SetDomain(&DomainData::animal, AnimalCheck); };
    KnowledgeCheck->Action = [this] { SetDomain(&DomainData::knowledge, KnowledgeCheck); };
    PlantCheck->Action = [this] { SetDomain(&DomainData::plant, PlantCheck); };
    TravelCheck->Action = [this] { SetDomain(&DomainData::travel, TravelCheck); };
    TrickeryCheck->Action = [this] { SetDomain(&DomainData::trickery, TrickeryCheck); };
    CloseBtn->Action = [this] { CloseBtn_Action(); };
}

DomainWindow::~DomainWindow() = default;

void DomainWindow::SetClass(const QString& name) {
    classStatic->SetText(name);
    // Set first, so the boxes' handlers find this class while the boxes are set.
    theclass = name;
    // What the boxes are set to is what the record holds: nothing to write back.
    showing_ = true;
    if (character_.Domains().HasKey(name)) {
        const DomainData& d = character_.Domains().Value(name);
        KnowledgeCheck->SetValue(d.knowledge);
        PlantCheck->SetValue(d.plant);
        AnimalCheck->SetValue(d.animal);
        TravelCheck->SetValue(d.travel);
        TrickeryCheck->SetValue(d.trickery);
        CheckEnable(true);
        showing_ = false;
        return;
    }
    classStatic->SetText("<Unknown class>");
    for (fw::CheckBox* b : {KnowledgeCheck, PlantCheck, AnimalCheck, TravelCheck, TrickeryCheck}) {
        b->SetValue(false);
    }
    CheckEnable(false);
    showing_ = false;
}

void DomainWindow::CheckEnable(bool enable) {
    for (fw::CheckBox* b : {KnowledgeCheck, PlantCheck, AnimalCheck, TravelCheck, TrickeryCheck}) {
        b->SetEnabled(enable);
    }
}

void DomainWindow::SetDomain(bool DomainData::*domain, const fw::CheckBox* box) {
    if (showing_) return;
    // The character's windows show the class skills the domains grant at once.
    character_.SetDomain(theclass, domain, box->Value());
}

void DomainWindow::CloseBtn_Action() {
    Hide();
}
