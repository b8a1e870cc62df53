#pragma once

// Every rules file at once: races, classes, skills with their sub-skills, and feats.

#include <cstdint>

namespace rules {

// Makes every table empty; the skills make their sub-skills window.
void InitAll();
// Loads every file from the data folder, the feats last because they name skills. Stops at
// the first loader that fails and gives its status; 0 when all loaded.
std::int32_t LoadAll();
// InitAll then LoadAll, the sub-skills window made while the files are read: start-up.
std::int32_t InitAndLoadAll();
// Releases every table at the end of the run.
void ReleaseAll();

}  // namespace rules
