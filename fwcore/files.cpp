#include "fwcore/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstddef>

#include <QCryptographicHash>
#include <QDir>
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

// The length of the well-formed UTF-8 sequence of two to four bytes at i, 0 when there is none.
qsizetype MultiByteUtf8At(const QByteArray& bytes, qsizetype i) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    const unsigned char lead = p[i];
    if (lead < 0xC2 || lead > 0xF4) return 0;
    // The second byte's range excludes overlong forms, surrogates and code points past
    // U+10FFFF; the later ones are plain continuation bytes.
    const int length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (n - i < length || p[i + 1] < low || p[i + 1] > high) return 0;
    for (int k = 2; k < length; ++k) {
        if ((p[i + k] & 0xC0) != 0x80) return 0;
    }
    return length;
}

// Whether the bytes hold one well-formed UTF-8 sequence of two to four bytes: a text in
// Mac Roman almost never does.
bool HoldsMultiByteUtf8(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (MultiByteUtf8At(bytes, i) > 0) return true;
    }
    return false;
}

// A byte of a file name that is not UTF-8, as DecodeFileName keeps it.
constexpr char16_t kRawByteBase = 0xDC00;
bool IsRawByte(QChar c) {
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

// The longest start of bytes within most bytes that cuts no UTF-8 character in two.
QByteArray CutUtf8(const QByteArray& bytes, qsizetype most) {
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = std::max<qsizetype>(1, MultiByteUtf8At(bytes, at));
        if (at + length > most) break;
        at += length;
    }
    return bytes.first(at);
}

// The system's longest file name in the folder, in bytes.
long NameMax(const QByteArray& folder) {
    const long limit = ::pathconf(folder.isEmpty() ? "." : folder.constData(), _PC_NAME_MAX);
    return limit > 0 ? limit : NAME_MAX;
}

// The folder part and the name part of a path's bytes.
std::pair<QByteArray, QByteArray> SplitPath(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return {QByteArray("."), path};
    return {slash == 0 ? QByteArray("/") : path.first(slash), path.sliced(slash + 1)};
}

// Why the system refused, as the end of "could not be read: ...".
QString SystemReason(int error) {
    switch (error) {
        case ENOENT:
            return QStringLiteral("it does not exist");
        case EACCES:
        case EPERM:
            return QStringLiteral("permission denied");
        case ELOOP:
            return QStringLiteral("its symbolic links go round in a loop");
        default: {
            QString why = qt_error_string(error);
            if (!why.isEmpty()) why[0] = why[0].toLower();
            return why;
        }
    }
}

// Takes away the temporary files earlier saves of the file left: only regular files of this
// user's named exactly as a save of this file names them, found and removed by their bytes.
void RemoveLeftoverSaves(const QByteArray& path) {
    const auto [folder, name] = SplitPath(path);
    const QByteArray prefix = FolderItem::TemporaryPrefix(name, NameMax(folder));
    const Descriptor dirFd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.Get() < 0) return;
    DIR* const dir = ::fdopendir(::dup(dirFd.Get()));
    if (!dir) return;
    QList<QByteArray> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArrayView entryName(entry->d_name);
        if (entryName.size() != prefix.size() + 6 || !entryName.startsWith(prefix)) continue;
        const QByteArrayView random = entryName.sliced(prefix.size());
        const bool fromTemplate = std::all_of(random.begin(), random.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        });
        if (fromTemplate) leftovers << entryName.toByteArray();
    }
    ::closedir(dir);
    for (const QByteArray& leftover : leftovers) {
        struct stat st;
        if (::fstatat(dirFd.Get(), leftover.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
            ::unlinkat(dirFd.Get(), leftover.constData(), 0);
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

QString DecodeFileName(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = utf8.decode(bytes);
    if (!utf8.hasError()) return name;
    name.clear();
    qsizetype run = 0;  // where the UTF-8 not yet added starts
    for (qsizetype i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const qsizetype length = byte < 0x80 ? 1 : MultiByteUtf8At(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        name += QString::fromUtf8(bytes.sliced(run, i - run));
        name += QChar(char16_t(kRawByteBase + byte));
        run = ++i;
    }
    return name + QString::fromUtf8(bytes.sliced(run));
}

QByteArray EncodeFileName(const QString& name) {
    QByteArray bytes;
    qsizetype run = 0;  // where the text not yet encoded starts
    for (qsizetype i = 0; i < name.size(); ++i) {
        // The low half of a surrogate pair is a character's, not a byte's.
        if (!IsRawByte(name[i]) || (i > 0 && name[i - 1].isHighSurrogate())) continue;
        bytes += QStringView(name).sliced(run, i - run).toUtf8();
        bytes += static_cast<char>(name[i].unicode() - kRawByteBase);
        run = i + 1;
    }
    if (run == 0) return name.toUtf8();
    return bytes + QStringView(name).sliced(run).toUtf8();
}

QString ShownFileName(const QString& name) {
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (IsRawByte(shown[i]) && !(i > 0 && shown[i - 1].isHighSurrogate())) {
            shown[i] = QChar::ReplacementCharacter;
        }
    }
    return shown;
}

FolderItem::FolderItem(const QString& path)
    : path_(path.isEmpty() ? QString() : QDir::cleanPath(path)) {}

FolderItem FolderItem::Child(const QString& name) const {
    if (IsNull()) return FolderItem();
    const QString exact = path_ == u'/' ? u'/' + name : path_ + u'/' + name;
    struct stat st;
    if (name.isEmpty() || ::lstat(EncodeFileName(exact).constData(), &st) == 0) {
        return FolderItem(exact);
    }
    QByteArray match;
    int matches = 0;
    if (DIR* const dir = ::opendir(EncodeFileName(path_).constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray entryName(entry->d_name);
            if (entryName == "." || entryName == "..") continue;
            if (DecodeFileName(entryName).compare(name, Qt::CaseInsensitive) == 0) {
                match = entryName;
                ++matches;
            }
        }
        ::closedir(dir);
    }
    if (matches != 1) return FolderItem(exact);
    return FolderItem(path_ == u'/' ? u'/' + DecodeFileName(match)
                                    : path_ + u'/' + DecodeFileName(match));
}

FolderItem FolderItem::Parent() const {
    if (IsNull()) return FolderItem();
    const QString absolute = AbsolutePath();
    const qsizetype slash = absolute.lastIndexOf(u'/');
    return FolderItem(slash <= 0 ? QStringLiteral("/") : absolute.first(slash));
}

bool FolderItem::Exists() const {
    if (IsNull()) return false;
    struct stat st;
    return ::stat(EncodeFileName(path_).constData(), &st) == 0 ||
           (errno != ENOENT && errno != ENOTDIR);
}

bool FolderItem::Directory() const {
    struct stat st;
    return !IsNull() && ::stat(EncodeFileName(path_).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QString FolderItem::Name() const {
    return ShownFileName(path_.sliced(path_.lastIndexOf(u'/') + 1));
}

QString FolderItem::AbsolutePath() const {
    if (IsNull() || path_.startsWith(u'/')) return path_;
    QByteArray folder(PATH_MAX, Qt::Uninitialized);
    if (!::getcwd(folder.data(), static_cast<size_t>(folder.size()))) return path_;
    folder.truncate(qstrlen(folder.constData()));
    return QDir::cleanPath(DecodeFileName(folder) + u'/' + path_);
}

QString FolderItem::CanonicalPath() const {
    if (IsNull()) return QString();
    char* const resolved = ::realpath(EncodeFileName(path_).constData(), nullptr);
    if (!resolved) return AbsolutePath();
    const QString canonical = DecodeFileName(QByteArray(resolved));
    ::free(resolved);
    return canonical;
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
    const QByteArray native = EncodeFileName(path_);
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
    QByteArray target = EncodeFileName(AbsolutePath());
    struct stat st;
    if (::lstat(target.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* const resolved = ::realpath(target.constData(), nullptr)) {
            target = resolved;
            ::free(resolved);
        }
    }
    // A file the user may not write is kept, though the folder would let a new one take its
    // place.
    if (::faccessat(AT_FDCWD, target.constData(), F_OK, AT_EACCESS) == 0 &&
        ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return fail(qt_error_string(errno));
    RemoveLeftoverSaves(target);
    const auto [folder, name] = SplitPath(target);
    QByteArray temporary =
        (folder == "/" ? folder : folder + '/') + TemporaryPrefix(name, NameMax(folder)) + "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return fail(qt_error_string(errno));
    // The new file keeps the old one's permissions; a new one gets the usual ones.
    const mode_t mode = ::stat(target.constData(), &st) == 0 ? (st.st_mode & 07777) : NewFileMode();
    ::fchmod(fd, mode);
    return std::make_unique<TextOutputStream>(fd, target, temporary);
}

QByteArray FolderItem::TemporaryPrefix(const QByteArray& fileName, long nameMax) {
    static constexpr qsizetype kUnique = 6;  // mkostemp's characters
    QByteArray prefix = '.' + fileName + ".saving-";
    if (prefix.size() + kUnique <= nameMax) return prefix;
    const QByteArray check =
        QCryptographicHash::hash(fileName, QCryptographicHash::Sha256).toHex().first(8);
    const QByteArray mark = ".saving~" + check + '-';
    return '.' + CutUtf8(fileName, nameMax - 1 - mark.size() - kUnique) + mark;
}

QString FolderItem::FittingChildName(const QString& name, const QString& extension) const {
    const long most = NameMax(IsNull() ? QByteArray() : EncodeFileName(path_)) -
                      EncodeFileName(u'.' + extension).size();
    // Whole characters as the user sees them: an accent stays with its letter.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
    qsizetype fits = 0;
    long bytes = 0;
    for (qsizetype at = 0, next; (next = characters.toNextBoundary()) > 0; at = next) {
        bytes += EncodeFileName(name.sliced(at, next - at)).size();
        if (bytes > most) break;
        fits = next;
    }
    return name.first(fits) + u'.' + extension;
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
    return DecodeFileName(target_);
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
            const QByteArray folder = SplitPath(target_).first;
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
