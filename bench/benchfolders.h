#pragma once

// The two rules folders the benchmarks read: the sample, and the one make-large-data.sh
// writes 100 times its size (TALLIVAR_SAMPLE_DATA and TALLIVAR_LARGE_DATA override them).

#include <QString>

#include "fw/files.h"

namespace benchfolders {

inline fw::FolderItem Sample() {
    const QString path = qEnvironmentVariable("TALLIVAR_SAMPLE_DATA");
    return fw::FolderItem(path.isEmpty() ? QString(TALLIVAR_SAMPLE_DIR) : path);
}

inline fw::FolderItem Large() {
    const QString path = qEnvironmentVariable("TALLIVAR_LARGE_DATA");
    return fw::FolderItem(path.isEmpty() ? QString(TALLIVAR_LARGE_DIR) : path);
}

}  // namespace benchfolders
