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

}  // namespace testsupport
