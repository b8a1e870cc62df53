#include "testsupport.h"

#include <QDir>
#include <QFile>

namespace testsupport {

fw::FolderItem SampleData() {
    return fw::FolderItem(qEnvironmentVariable("TALLIVAR_SAMPLE_DATA"));
}

TempFolder::TempFolder() = default;

fw::FolderItem TempFolder::Write(const QString& name, const QString& text) const {
    return WriteBytes(name, text.toUtf8());
}

fw::FolderItem TempFolder::WriteBytes(const QString& name, const QByteArray& bytes) const {
    const QString path = QDir(dir_.path()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return fw::FolderItem(path);
}

QByteArray ReadBytes(const fw::FolderItem& file) {
    QFile f(file.AbsolutePath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

ScopedEnv::ScopedEnv(const std::vector<std::pair<const char*, QString>>& values) {
    for (const auto& [name, value] : values) {
        old_.emplace_back(name, qgetenv(name));
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, QFile::encodeName(value));
        }
    }
}

ScopedEnv::~ScopedEnv() {
    for (auto it = old_.rbegin(); it != old_.rend(); ++it) {
        if (it->second.isNull()) {
            qunsetenv(it->first);
        } else {
            qputenv(it->first, it->second);
        }
    }
}

}  // namespace testsupport
