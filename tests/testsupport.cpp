#include "testsupport.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>

namespace testsupport {

fw::FolderItem SampleData() {
    return fw::FolderItem(qEnvironmentVariable("TALLIVAR_SAMPLE_DATA"));
}

TempFolder::TempFolder() = default;

TempFolder::~TempFolder() {
    const QByteArray root = QFile::encodeName(dir_.path());
    ::nftw(
        root.constData(),
        [](const char* path, const struct stat*, int, FTW* at) {
            if (at->level > 0) ::remove(path);
            return 0;
        },
        16, FTW_PHYS | FTW_DEPTH);
}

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

fw::FolderItem MakeNotReadable(const QString& path, NotReadable kind, qint64 bound) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray native = QFile::encodeName(path);
    if (QFileInfo(path).isDir()) {
        QDir(path).removeRecursively();
    } else {
        ::unlink(native.constData());
    }
    switch (kind) {
        case NotReadable::Folder:
            QDir().mkpath(path);
            break;
        case NotReadable::Fifo:
            ::mkfifo(native.constData(), 0644);
            break;
        case NotReadable::DevZero:
            QFile::link("/dev/zero", path);
            break;
        case NotReadable::TooLarge: {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly)) f.resize(bound + 1);
            break;
        }
        case NotReadable::LinkLoop:
            (void)!::symlink(QFile::encodeName(QFileInfo(path).fileName()).constData(),
                             native.constData());
            break;
    }
    return fw::FolderItem(path);
}

QString WhyNotReadable(NotReadable kind, qint64 bound) {
    switch (kind) {
        case NotReadable::Folder:
            return "it is a folder";
        case NotReadable::Fifo:
        case NotReadable::DevZero:
            return "it is not a regular file";
        case NotReadable::TooLarge:
            return QString("it is larger than %1 MB").arg(bound / (1024 * 1024));
        case NotReadable::LinkLoop:
            return "its symbolic links go round in a loop";
    }
    return QString();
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

std::string Describe(const WriteFault& fault) {
    static const char* const kNames[] = {"open", "write", "flush", "commit"};
    std::string text = kNames[static_cast<int>(fault.step)];
    // Appended piece by piece: GCC's -Wrestrict takes " " + a temporary for an overlapping copy.
    if (fault.step == fw::WriteStep::Write) text.append(" ").append(std::to_string(fault.nth));
    return text + ": " + qt_error_string(fault.error).toStdString();
}

FailingWrites::FailingWrites() {
    fw::SetWriteFaults(this);
}

FailingWrites::FailingWrites(const WriteFault& fault) : fault_(fault) {
    fw::SetWriteFaults(this);
}

FailingWrites::~FailingWrites() {
    fw::SetWriteFaults(nullptr);
}

int FailingWrites::Before(fw::WriteStep step, const QString& path) {
    int nth = 1;
    for (const WriteFault& a : asked) nth += a.step == step;
    asked.push_back({step, nth, 0});
    paths << path;
    if (!fault_ || fault_->step != step || fault_->nth != nth) return 0;
    failed = true;
    return fault_->error;
}

std::vector<WriteFault> EveryWriteFault(const std::function<void()>& save) {
    static const int kErrors[] = {EACCES, ENOSPC, EIO, EBUSY};
    std::vector<WriteFault> faults;
    {
        const FailingWrites recorder;
        save();
        faults = recorder.asked;
    }
    for (WriteFault& f : faults) f.error = kErrors[static_cast<int>(f.step)];
    return faults;
}

QStringList FilesIn(const QString& folder) {
    QStringList names;
    const QByteArray path = fw::EncodeFileName(folder);
    if (DIR* const dir = ::opendir(path.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            struct stat st;
            if (::stat((path + '/' + entry->d_name).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
                names << fw::DecodeFileName(QByteArray(entry->d_name));
            }
        }
        ::closedir(dir);
    }
    names.sort();
    return names;
}

QStringList ChildProcesses() {
    QStringList children;
    const QDir tasks("/proc/self/task");
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(tasks.filePath(task + "/children"));
        if (list.open(QIODevice::ReadOnly))
            children += QString::fromLatin1(list.readAll()).split(' ', Qt::SkipEmptyParts);
    }
    return children;
}

ReadOnlyFolder::ReadOnlyFolder(const QString& path) : path_(path) {
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ReadOther | QFileDevice::ExeOther);
    if (geteuid() == 0) asNobody_ = seteuid(65534) == 0;
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (asNobody_) (void)!seteuid(0);
    QFile::setPermissions(path_,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
}

}  // namespace testsupport
