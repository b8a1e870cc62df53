#include "rules/datafolder.h"

namespace rules {

namespace {
fw::FolderItem g_folder;
}

void SetDataFolder(const fw::FolderItem& folder) {
    g_folder = folder;
}

const fw::FolderItem& DataFolder() {
    return g_folder;
}

}  // namespace rules
