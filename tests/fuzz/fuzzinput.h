#pragma once

// What the fuzz targets share: the lines a rules file of these bytes reads as, the way the
// loaders read them, and a scratch folder for the targets that read and write files.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "fwcore/files.h"
#include "rules/rulesfile.h"

inline QByteArray FuzzBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline QStringList FuzzLines(const std::uint8_t* data, std::size_t size) {
    fw::TextInputStream in(fw::DecodeText(FuzzBytes(data, size)));
    QStringList lines;
    rules::ReadRulesLines(in, lines);
    return lines;
}

// A folder of the process's own, removed when the process ends. In memory where the system
// has such a folder: saving syncs every file it writes to the disk.
inline const QTemporaryDir& ScratchDir() {
    static const QTemporaryDir dir(QDir("/dev/shm").exists() ? "/dev/shm/tallivar-fuzz-XXXXXX"
                                                             : QString());
    if (!dir.isValid()) std::abort();
    return dir;
}

inline fw::FolderItem ScratchFolder() {
    return fw::FolderItem(ScratchDir().path());
}

// Writes bytes to a file of the scratch folder, replacing it; aborts when it cannot, since the
// target would then test nothing.
inline void WriteScratchFile(const QString& name, const QByteArray& bytes) {
    QFile f(QDir(ScratchDir().path()).filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::abort();
    }
}
