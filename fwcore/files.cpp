#include "fwcore/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstddef>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <utility>

#include "fwcore/descriptor.h"
#include "fwcore/text.h"

namespace fw {

namespace {

// Mac Roman 0x80..0xFF.
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

std::atomic<WriteFaults*> writeFaults{nullptr};

// The errno value an installed WriteFaults gives the step, 0 to run it.
int FaultBefore(WriteStep step, const QString& path) {
    WriteFaults* const faults = writeFaults.load(std::memory_order_relaxed);
    return faults ? faults->Before(step, path) : 0;
}

QString DecodeMacRoman(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        out.append(QChar(u < 0x80 ? char16_t(u) : kMacRomanHigh[u - 0x80]));
    }
    return out;
}

// Whether the bytes hold one well-formed UTF-8 sequence of two to four bytes: a text in
// Mac Roman almost never does.
bool HoldsMultiByteUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char lead = p[i];
        if (lead < 0xC2 || lead > 0xF4) continue;
        // The second byte's range excludes overlong forms, surrogates and code points past
        // U+10FFFF; the later ones are plain continuation bytes.
        const int length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        if (n - i < length || p[i + 1] < low || p[i + 1] > high) continue;
        bool whole = true;
        for (int k = 2; k < length; ++k) whole = whole && (p[i + k] & 0xC0) == 0x80;
        if (whole) return true;
    }
    return false;
}

// Why the system refused, as the end of "could not be read: ...".
QString SystemReason(int error) {
    switch (error) {
        case ENOENT:
            return QStringLiteral("it does not exist");
        case EACCES:
        case EPERM:
            return QStringLiteral("permission denied");
        default: {
            QString why = qt_error_string(error);
            if (!why.isEmpty()) why[0] = why[0].toLower();
            return why;
        }
    }
}

// A save writes a hidden file of its own beside the document and renames it over the document
// once it is whole on disk: ".Bree.tlvc.saving-" and six characters of mkostemp's. A save
// killed before the rename leaves it; no other program's or person's file is named so.
QString TemporaryPrefix(const QString& fileName) {
    return u'.' + fileName + QStringLiteral(".saving-");
}

// Takes away the temporary files earlier saves of the file left: only regular files of this
// user's named exactly so.
void RemoveLeftoverSaves(const QString& path) {
    const QFileInfo target(path);
    const QString prefix = TemporaryPrefix(target.fileName());
    QDirIterator it(target.absolutePath(), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString name = it.nextFileInfo().fileName();
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)) continue;
        const QStringView random = QStringView(name).sliced(prefix.size());
        const bool fromTemplate = std::all_of(random.begin(), random.end(), [](QChar c) {
            return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        });
        if (!fromTemplate) continue;
        const QByteArray native = QFile::encodeName(it.filePath());
        struct stat st;
        if (::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid()) {
            ::unlink(native.constData());
        }
    }
}

// The mode a new file gets: what the user's umask leaves of 0666.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void SetWriteFaults(WriteFaults* faults) {
    writeFaults.store(faults, std::memory_order_relaxed);
}

QString DecodeText(const QByteArray& bytes, bool* replaced) {
    if (replaced) *replaced = false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        if (!HoldsMultiByteUtf8(bytes)) return DecodeMacRoman(bytes);
        if (replaced) *replaced = true;
    }
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

FolderItem::FolderItem(const QString& path)
    : path_(path.isEmpty() ? QString() : QDir::cleanPath(path)) {}

FolderItem FolderItem::Child(const QString& name) const {
    if (IsNull()) return FolderItem();
    const QDir dir(path_);
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact) || name.isEmpty()) return FolderItem(exact);
    QString match;
    int matches = 0;
    for (const QString& entry :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            match = entry;
            ++matches;
        }
    }
    return FolderItem(matches == 1 ? dir.filePath(match) : exact);
}

FolderItem FolderItem::Parent() const {
    if (IsNull()) return FolderItem();
    return FolderItem(QFileInfo(path_).absolutePath());
}

bool FolderItem::Exists() const {
    return !IsNull() && QFileInfo::exists(path_);
}

bool FolderItem::Directory() const {
    return !IsNull() && QFileInfo(path_).isDir();
}

QString FolderItem::Name() const {
    return QFileInfo(path_).fileName();
}

QString FolderItem::AbsolutePath() const {
    return IsNull() ? QString() : QFileInfo(path_).absoluteFilePath();
}

QString FolderItem::CanonicalPath() const {
    if (IsNull()) return QString();
    const QString canonical = QFileInfo(path_).canonicalFilePath();
    return canonical.isEmpty() ? AbsolutePath() : canonical;
}

std::unique_ptr<TextInputStream> FolderItem::OpenAsTextFile(QString* error, qint64 maxBytes) const {
    const auto fail = [this, error](const QString& why) {
        if (error) *error = "The '" + Name() + "' file could not be read: " + why;
        return nullptr;
    };
    const QString tooLarge = QString("it is larger than %1 MB").arg(maxBytes / (1024 * 1024));
    const auto kind = [&](const struct stat& st) -> QString {
        if (S_ISDIR(st.st_mode)) return QStringLiteral("it is a folder");
        if (!S_ISREG(st.st_mode)) return QStringLiteral("it is not a regular file");
        if (st.st_size > maxBytes) return tooLarge;
        return QString();
    };
    if (IsNull()) return fail(SystemReason(ENOENT));
    const QByteArray native = QFile::encodeName(path_);
    // Anything but a regular file is refused before it is opened (opening a device may do
    // something), and again on the descriptor, which is what is read. Opened without
    // blocking: a FIFO would wait for a writer.
    struct stat st;
    if (::stat(native.constData(), &st) != 0) return fail(SystemReason(errno));
    if (const QString why = kind(st); !why.isEmpty()) return fail(why);
    const Descriptor fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) return fail(SystemReason(errno));
    if (::fstat(fd.Get(), &st) != 0) return fail(SystemReason(errno));
    if (const QString why = kind(st); !why.isEmpty()) return fail(why);
    if (const int flags = ::fcntl(fd.Get(), F_GETFL);
        flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return fail(SystemReason(errno));
    }
    // One byte more than the bound tells a file that grew past it since.
    QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
    qsizetype size = 0;
    for (;;) {
        if (size == bytes.size()) {
            if (size > maxBytes) return fail(tooLarge);
            bytes.resize(std::min<qint64>(maxBytes + 1, 2 * size + 4096));
        }
        const ssize_t n =
            ::read(fd.Get(), bytes.data() + size, static_cast<size_t>(bytes.size() - size));
        if (n > 0) {
            size += n;
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            return fail(SystemReason(errno));
        }
    }
    if (size > maxBytes) return fail(tooLarge);
    bytes.truncate(size);
    bool replaced = false;
    QString text = DecodeText(bytes, &replaced);
    return std::make_unique<TextInputStream>(std::move(text), replaced);
}

std::unique_ptr<TextOutputStream> FolderItem::CreateTextFile(QString* error) const {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return nullptr;
    };
    if (IsNull()) return fail(QStringLiteral("No file was named"));
    if (Directory()) return fail(QStringLiteral("It is a folder"));
    if (const int fault = FaultBefore(WriteStep::Open, path_)) return fail(qt_error_string(fault));
    // A link is followed: the file it names is the one replaced, the link stays.
    const QFileInfo info(path_);
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path_;
    // A file the user may not write is kept, though the folder would let a new one take its
    // place.
    const QByteArray targetName = QFile::encodeName(target);
    if (::faccessat(AT_FDCWD, targetName.constData(), F_OK, AT_EACCESS) == 0 &&
        ::faccessat(AT_FDCWD, targetName.constData(), W_OK, AT_EACCESS) != 0)
        return fail(qt_error_string(errno));
    RemoveLeftoverSaves(target);
    const QFileInfo targetInfo(target);
    QByteArray temporary = QFile::encodeName(targetInfo.absolutePath() + u'/' +
                                             TemporaryPrefix(targetInfo.fileName()) + "XXXXXX");
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return fail(qt_error_string(errno));
    // The new file keeps the old one's permissions; a new one gets the usual ones.
    struct stat st;
    const mode_t mode =
        ::stat(targetName.constData(), &st) == 0 ? (st.st_mode & 07777) : NewFileMode();
    ::fchmod(fd, mode);
    return std::make_unique<TextOutputStream>(fd, QFile::encodeName(target), temporary);
}

QString FolderItem::FittingChildName(const QString& name, const QString& extension) const {
    long most = NAME_MAX;
    if (!IsNull()) {
        const long limit = ::pathconf(QFile::encodeName(path_).constData(), _PC_NAME_MAX);
        if (limit > 0) most = limit;
    }
    const QString ending = u'.' + extension;
    most -= QFile::encodeName(TemporaryPrefix(ending) + "XXXXXX").size();
    // Whole characters as the user sees them: an accent stays with its letter.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
    qsizetype fits = 0;
    long bytes = 0;
    for (qsizetype at = 0, next; (next = characters.toNextBoundary()) > 0; at = next) {
        bytes += QFile::encodeName(name.sliced(at, next - at)).size();
        if (bytes > most) break;
        fits = next;
    }
    return name.first(fits) + ending;
}

FolderItem FolderItem::Documents() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return path.isEmpty() ? FolderItem() : FolderItem(path);
}

bool operator==(const FolderItem& a, const FolderItem& b) {
    return a.AbsolutePath() == b.AbsolutePath();
}

TextInputStream::TextInputStream(const QString& text, bool replaced)
    : text_(text), replaced_(replaced) {}

QString TextInputStream::ReadLine() {
    return ReadLineView().toString();
}

QStringView TextInputStream::ReadLineView() {
    readOnce_ = true;
    const QStringView text(text_);
    const qsizetype n = text.size();
    const qsizetype end = IndexOfLineEnd(text, pos_);
    qsizetype i = end < 0 ? n : end;
    const QStringView line = text.sliced(pos_, i - pos_);
    if (i < n) {
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        ++i;
    }
    pos_ = i;
    return line;
}

QStringList TextInputStream::ReadLines() {
    QStringList lines;
    ForEachLine([&lines](QStringView line) { lines << line.toString(); });
    return lines;
}

bool TextInputStream::EndOfFile() const {
    return pos_ >= text_.size() && (readOnce_ || text_.isEmpty());
}

QString TextInputStream::ReadAll() {
    readOnce_ = true;
    const QString rest = text_.mid(pos_);
    pos_ = text_.size();
    return rest;
}

TextOutputStream::TextOutputStream(int fd, const QByteArray& target, const QByteArray& temporary)
    : fd_(fd), target_(target), temporary_(temporary) {}

TextOutputStream::~TextOutputStream() {
    Discard();
}

void TextOutputStream::Discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(temporary_.constData());
    fd_ = -1;
}

QString TextOutputStream::Path() const {
    return QFile::decodeName(target_);
}

void TextOutputStream::Write(const QString& text) {
    if (fd_ < 0 || failed_) return;
    if (const int fault = FaultBefore(WriteStep::Write, Path()))
        return Fail(qt_error_string(fault));
    const QByteArray bytes = text.toUtf8();
    // A write that the disk cuts short is tried again for the rest: the next one fails with
    // the system's reason.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n =
            ::write(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(qt_error_string(n < 0 ? errno : ENOSPC));
        done += n;
    }
}

void TextOutputStream::WriteLine(const QString& text) {
    Write(text + u'\n');
}

void TextOutputStream::Fail(const QString& why) {
    failed_ = true;
    error_ = why;
}

bool TextOutputStream::Close(QString* error) {
    if (fd_ < 0) return false;
    const QString path = Path();
    // The whole new file reaches the disk before it takes the old one's place: a full disk
    // must not put an empty or short file there.
    if (!failed_) {
        if (const int fault = FaultBefore(WriteStep::Flush, path)) {
            Fail(qt_error_string(fault));
        } else if (::fsync(fd_) != 0 && errno != EINVAL) {
            Fail(qt_error_string(errno));
        }
    }
    if (!failed_) {
        if (const int fault = FaultBefore(WriteStep::Commit, path)) {
            Fail(qt_error_string(fault));
        } else if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) {
            Fail(qt_error_string(errno));
            ::unlink(temporary_.constData());
        } else if (::rename(temporary_.constData(), target_.constData()) != 0) {
            Fail(qt_error_string(errno));
            ::unlink(temporary_.constData());
        } else {
            // The rename itself reaches the disk with the folder.
            const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
            const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir >= 0) {
                ::fsync(dir);
                ::close(dir);
            }
        }
    }
    // A failed save leaves the old file as it was.
    Discard();
    if (failed_ && error) *error = error_;
    return !failed_;
}

}  // namespace fw
