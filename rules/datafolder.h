#pragma once

#include "fwcore/files.h"

// The data folder the rules are read from and the sub-skills file is written to. The
// application sets it at start-up before any loader runs.
namespace rules {

void SetDataFolder(const fw::FolderItem& folder);
const fw::FolderItem& DataFolder();

}  // namespace rules
