#pragma once

// The sample rules folder, loaded and released as start-up and the end of the run do.

#include "charactermodel/character.h"
#include "fwcore/files.h"
#include "rules/allrules.h"
#include "rules/datafolder.h"
#include "testsupport.h"

namespace sheettesting {

inline void LoadSampleRules() {
    rules::SetDataFolder(testsupport::SampleData());
    rules::InitAll();
    rules::LoadAll();
}

inline void ReleaseRules() {
    rules::ReleaseAll();
    rules::SetDataFolder(fw::FolderItem());
}

// The race chosen as the sheet chooses it: its size and hit dice come with it.
inline void ChooseRace(Character& c, const QString& type, const QString& race) {
    c.ChooseType(type);
    c.ChooseRace(race);
}

}  // namespace sheettesting
