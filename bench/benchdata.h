#pragma once

// The rules folders the benchmarks read: the sample, and the ones make-large-data.sh writes
// 10 and 100 times its size. TALLIVAR_SAMPLE_DATA and TALLIVAR_LARGE_DATA (the 100-fold one)
// name others.

#include <QString>
#include <cstdint>

#include "fw/files.h"

namespace benchdata {

inline fw::FolderItem Sample() {
    const QString path = qEnvironmentVariable("TALLIVAR_SAMPLE_DATA");
    return fw::FolderItem(path.isEmpty() ? QString(TALLIVAR_SAMPLE_DIR) : path);
}

inline fw::FolderItem Large() {
    const QString path = qEnvironmentVariable("TALLIVAR_LARGE_DATA");
    return fw::FolderItem(path.isEmpty() ? QString(TALLIVAR_LARGE_DIR) : path);
}

// The folder copies times the sample's size: 1, 10 or 100.
inline fw::FolderItem Folder(std::int64_t copies) {
    if (copies == 1) return Sample();
    if (copies == 100) return Large();
    return fw::FolderItem(QString(TALLIVAR_TENFOLD_DIR));
}

}  // namespace benchdata
