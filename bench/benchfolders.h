#pragma once

// The rules folders the benchmarks read: the sample (TALLIVAR_SAMPLE_DATA, default: the
// repository's) and one 100 times its size (TALLIVAR_LARGE_DATA, default: the folder the build
// writes).

#include <QString>

#include "fw/files.h"

namespace bench {

inline fw::FolderItem Sample() {
    const QString path = qEnvironmentVariable("TALLIVAR_SAMPLE_DATA");
    return fw::FolderItem(path.isEmpty() ? QString(TALLIVAR_SAMPLE_DIR) : path);
}

inline fw::FolderItem Large() {
    const QString path = qEnvironmentVariable("TALLIVAR_LARGE_DATA");
    return fw::FolderItem(path.isEmpty() ? QString(TALLIVAR_LARGE_DIR) : path);
}

}  // namespace bench
