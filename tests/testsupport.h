#pragma once

#include <QString>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "fw/files.h"

namespace testsupport {

// The sample rules folder shipped with the program.
fw::FolderItem SampleData();

// A scratch folder removed with the object.
class TempFolder {
public:
    TempFolder();
    fw::FolderItem Folder() const { return fw::FolderItem(dir_.path()); }
    // Writes a file (UTF-8) into the folder and returns it.
    fw::FolderItem Write(const QString& name, const QString& text) const;
    fw::FolderItem WriteBytes(const QString& name, const QByteArray& bytes) const;
    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

QByteArray ReadBytes(const fw::FolderItem& file);

// Sets environment variables (a null value unsets one) and puts the old values back when it
// goes.
class ScopedEnv {
public:
    explicit ScopedEnv(const std::vector<std::pair<const char*, QString>>& values);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::vector<std::pair<const char*, QByteArray>> old_;
};

}  // namespace testsupport
