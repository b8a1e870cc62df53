#pragma once

// The application object and its character list on the sample rules, as the list's tests
// drive them. The sheets made are closed without asking at the end.

#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "app/app.h"
#include "app/charlistwindow.h"
#include "charactermodel/samplerules.h"
#include "fw/buttons.h"
#include "fw/popups.h"
#include "fwcore/dialogs.h"
#include "sheet/characterwdw.h"

namespace apptesting {

class CharListTest : public ::testing::Test {
protected:
    void SetUp() override {
        sheettesting::LoadSampleRules();
        MakeList();
    }
    void TearDown() override {
        for (const auto& sheet : list->Registry().Values()) sheet->Model().ClearChanged();
        list->DeleteAllWindows();
        app.mainCW.reset();
        sheettesting::ReleaseRules();
    }

    void MakeList() {
        app.mainCW = std::make_shared<CharListWindow>();
        list = app.mainCW.get();
    }
    // Types the name and presses New, as the user makes a character.
    void New(const QString& name) {
        list->charListCombo->SetText(name);
        list->newBtn->Push();
    }

    fw::ScriptedDialogs dialogs;
    App app;
    CharListWindow* list = nullptr;
};

}  // namespace apptesting
