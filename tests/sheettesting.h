#pragma once

// What the tests of the character sheet and its windows share: the rules they run on, a
// sheet built as the character list builds one, and reading back what controls show.

#include <gtest/gtest.h>

#include <QColor>
#include <QStringList>
#include <memory>

#include "app/app.h"
#include "fw/buttons.h"
#include "fw/dialogs.h"
#include "fw/listbox.h"
#include "fw/text.h"
#include "fw/textcontrols.h"
#include "rules/allrules.h"
#include "rules/charclasses.h"
#include "rules/datafolder.h"
#include "rules/featmod.h"
#include "rules/races.h"
#include "rules/skills.h"
#include "sheet/characterwdw.h"
#include "testsupport.h"

namespace sheettesting {

// The sample rules folder, loaded as start-up loads it.
inline void LoadSampleRules() {
    rules::SetDataFolder(testsupport::SampleData());
    rules::InitAll();
    rules::LoadAll();
}

inline void ReleaseRules() {
    rules::ReleaseAll();
    rules::SetDataFolder(fw::FolderItem());
}

// The text a control shows as its caption; "" for controls without one.
inline QString CaptionOf(const fw::Control* c) {
    if (auto* t = dynamic_cast<const fw::StaticText*>(c)) return t->Text();
    if (auto* b = dynamic_cast<const fw::PushButton*>(c)) return b->Caption();
    if (auto* e = dynamic_cast<const fw::EditField*>(c)) return e->Text();
    if (auto* b = dynamic_cast<const fw::CheckBox*>(c)) return b->Caption();
    if (auto* r = dynamic_cast<const fw::RadioButton*>(c)) return r->Caption();
    return QString();
}

// The cells of one column, top to bottom.
inline QStringList Column(const fw::Listbox& list, int column = 0) {
    QStringList cells;
    for (int r = 0; r < list.ListCount(); ++r) cells << list.Cell(r, column);
    return cells;
}

// An application object (which makes the menu bar), scripted dialogs and the sample rules.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadSampleRules();
        // What the Open event stores, which these tests do not run.
        app.ArrowKeys = fw::Chr(28) + fw::Chr(29) + fw::Chr(30) + fw::Chr(31);
    }
    void TearDown() override { ReleaseRules(); }

    std::shared_ptr<CharacterWdw> NewSheet(const QString& name = "Aldo",
                                           const QColor& colour = QColor(200, 220, 255)) {
        return std::make_shared<CharacterWdw>(name, colour, fw::FolderItem());
    }

    fw::ScriptedDialogs dialogs;
    App app;
};

}  // namespace sheettesting
