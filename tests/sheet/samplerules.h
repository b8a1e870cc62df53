#pragma once

// The sample rules folder, loaded and released as start-up and the end of the run do.

#include "fw/files.h"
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

}  // namespace sheettesting
