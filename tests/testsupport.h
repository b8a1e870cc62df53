#pragma once

#include <sys/resource.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fwcore/files.h"

namespace testsupport {

// The sample rules folder shipped with the program.
fw::FolderItem SampleData();

// A scratch folder removed with the object.
class TempFolder {
public:
    TempFolder();
    // Empties the folder by the names' bytes: Qt's own removal misses names that are not
    // UTF-8.
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    fw::FolderItem Folder() const { return fw::FolderItem(dir_.path()); }
    // Writes a file (UTF-8) into the folder and returns it.
    fw::FolderItem Write(const QString& name, const QString& text) const;
    fw::FolderItem WriteBytes(const QString& name, const QByteArray& bytes) const;
    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

QByteArray ReadBytes(const fw::FolderItem& file);

// What a file's name may stand for that no reader may read whole: a folder, a FIFO nobody
// writes to, a link to /dev/zero, a file one byte longer than the reader's bound (holey, it
// takes no room on disk), a link to itself.
enum class NotReadable { Folder, Fifo, DevZero, TooLarge, LinkLoop };
inline constexpr NotReadable kEveryNotReadable[] = {NotReadable::Folder, NotReadable::Fifo,
                                                    NotReadable::DevZero, NotReadable::TooLarge,
                                                    NotReadable::LinkLoop};
// Puts one at path, in place of what was there; bound is the reader's limit in bytes.
fw::FolderItem MakeNotReadable(const QString& path, NotReadable kind, qint64 bound);
// Why the reader refuses it, as its message ends: "it is not a regular file" ...
QString WhyNotReadable(NotReadable kind, qint64 bound);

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

// A failure of one step of writing a file: the step by its kind and its count among the
// steps of that kind (from 1; the second Write is {Write, 2}), and the errno value it fails
// with.
struct WriteFault {
    fw::WriteStep step = fw::WriteStep::Open;
    int nth = 1;
    int error = 0;
};
// "write 2: No space left on device"
std::string Describe(const WriteFault& fault);

// Fails one step of the files written while it lives, and records every step asked; without
// a fault it only records.
class FailingWrites : public fw::WriteFaults {
public:
    FailingWrites();
    explicit FailingWrites(const WriteFault& fault);
    ~FailingWrites() override;
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

    int Before(fw::WriteStep step, const QString& path) override;

    std::vector<WriteFault> asked;
    QStringList paths;  // the path each step was asked with
    bool failed = false;

private:
    std::optional<WriteFault> fault_;
};

// A failure for every step that writing with save goes through (recorded in a run where none
// fails), each with an errno value the system gives for that step: the folder refused at the
// open, a full disk at a write, an I/O error at the flush, a busy target at the rename.
std::vector<WriteFault> EveryWriteFault(const std::function<void()>& save);

// The names of the files in a folder, hidden ones too, sorted; as DecodeFileName gives
// them.
QStringList FilesIn(const QString& folder);

// The process ids of this process's children, such as a script runner.
QStringList ChildProcesses();

// A folder nobody may write into while this lives. Permissions do not stop root, so root
// acts as nobody meanwhile (the folder can then be entered by others).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    QString path_;
    bool asNobody_ = false;
};

// A limit on the size of the files this process writes while it lives, as a full disk would
// stop them; the writes fail instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    void (*oldHandler_)(int);
    rlimit saved_{};
};

}  // namespace testsupport
