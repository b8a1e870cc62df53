#pragma once

// What the tests of the rules files share: a scratch data folder, scripted messages, and the
// small skills table the classes, races and feats are read against.

#include <gtest/gtest.h>

#include <QStringList>

#include "fwcore/dialogs.h"
#include "rules/datafolder.h"
#include "rules/skills.h"
#include "testsupport.h"

namespace rulestesting {

// A fresh skills table read from these lines of a skills file (without its "#skills" marker)
// and of a sub-skills file.
inline void UseSkills(const QStringList& skillLines, const QStringList& subSkillLines = {}) {
    Skills::Init();
    Skills::ParseSkillsLines(QStringList{"#skills"} + skillLines, subSkillLines);
}

// The data folder is the scratch folder while a test runs; the skills table is released after
// it. Fixtures set up and release their own module.
class RulesFileTest : public ::testing::Test {
protected:
    void SetUp() override { rules::SetDataFolder(tmp.Folder()); }
    void TearDown() override {
        Skills::Release();
        rules::SetDataFolder(fw::FolderItem());
    }

    testsupport::TempFolder tmp;
    fw::ScriptedDialogs dialogs;
};

}  // namespace rulestesting
