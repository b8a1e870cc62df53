/*
 * Names files by cleaned paths and reads and writes them as text. A file is read whole into
 * memory, decoded as UTF-8 or, when that fails, as Mac Roman, and TextInputStream then hands out
 * its lines, splitting at LF, CR or CRLF. Writing goes through a QSaveFile held by
 * TextOutputStream: the first failure is recorded, later writes are dropped, and only Close
 * flushes, syncs and commits, so the old file stays in place until a complete new one replaces it.
 * An installed WriteFaults can make any open, write, flush or commit step fail with a chosen errno
 * value.
 */
#include "fw/files.h"

#include <unistd.h>
#include <cstdint>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <atomic>
#include <cerrno>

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

// Null lets every write step run.
std::atomic<WriteFaults*> writeFaults{nullptr};

// The errno value an installed WriteFaults gives the step, 0 to run it.
int FaultBefore(WriteStep step, const QString& path) {
    WriteFaults* const faults = writeFaults.load(std::memory_order_relaxed);
    return faults ? faults->Before(step, path) : 0;
}

// One character per byte: bytes below 0x80 stay as they are and the rest come from the table at
// byte - 0x80, so byte 0x80 reads entry 0.
QString DecodeMacRoman(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        out.append(QChar(u < 0x80 ? char16_t(u) : kMacRomanHigh[u - 0x80]));
    }
    return out;
}

}  // namespace

void SetWriteFaults(WriteFaults* faults) {
    writeFaults.store(faults, std::memory_order_relaxed);
}

QString DecodeText(const QByteArray& bytes) {
    // Stateless, so any invalid UTF-8 anywhere sends the whole file to the Mac Roman decoder; a
    // leading byte order mark is dropped only from the UTF-8 result.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return DecodeMacRoman(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

FolderItem::FolderItem(const QString& path)
    : path_(path.isEmpty() ? QString() : QDir::cleanPath(path)) {}

FolderItem FolderItem::Child(const QString& name) const {
    if (IsNull()) return FolderItem();
    const QDir dir(path_);
    const QString exact = dir.filePath(name);
    // The name as given wins when it exists; otherwise a case-insensitive match is used only if
    // exactly one entry matches, so asking for "Notes.TXT" where only "notes.txt" exists gives
    // "notes.txt", while no match or several give the exact path.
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
    // canonicalFilePath is empty for a file that does not exist, so such an item falls back to its
    // absolute path.
    const QString canonical = QFileInfo(path_).canonicalFilePath();
    return canonical.isEmpty() ? AbsolutePath() : canonical;
}

std::unique_ptr<TextInputStream> FolderItem::OpenAsTextFile() const {
    // Null for a null item, a folder, a file that will not open, or a read error.
    if (IsNull() || Directory()) return nullptr;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return nullptr;
    return std::make_unique<TextInputStream>(DecodeText(bytes));
}

std::unique_ptr<TextOutputStream> FolderItem::CreateTextFile(QString* error) const {
    // error is optional; the lambda returns nullptr, which becomes an empty unique_ptr.
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return nullptr;
    };
    if (IsNull()) return fail(QStringLiteral("No file was named"));
    if (Directory()) return fail(QStringLiteral("It is a folder"));
    if (const int fault = FaultBefore(WriteStep::Open, path_)) return fail(qt_error_string(fault));
    auto file = std::make_unique<QSaveFile>(path_);
    // Unbuffered: every Write reaches the system, which says then why it fails.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(file->errorString());
    return std::make_unique<TextOutputStream>(std::move(file));
}

FolderItem FolderItem::Documents() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return path.isEmpty() ? FolderItem() : FolderItem(path);
}

bool operator==(const FolderItem& a, const FolderItem& b) {
    // Two null items are equal, since both have empty absolute paths; paths that differ only in
    // case are not.
    return a.AbsolutePath() == b.AbsolutePath();
}

TextInputStream::TextInputStream(const QString& text) : text_(text) {}

QString TextInputStream::ReadLine() {
    return ReadLineView().toString();
}

// The view points into text_ and holds no copy. The returned line leaves out its ending, and CRLF
// counts as one ending: for "a\r\nb" the first call gives "a" and leaves pos_ at 3, the second
// gives "b" and leaves pos_ at 4, the end.
QStringView TextInputStream::ReadLineView() {
    readOnce_ = true;
    const QStringView text(text_);
    const qsizetype n = text.size();
    qsizetype i = pos_;
    // Four characters at a time while none of them is a line end.
    constexpr std::uint64_t kOnes = 0x0001000100010001u, kHighs = 0x8000800080008000u;
    // XOR with a character repeated in all four 16-bit lanes zeroes every lane holding that
    // character; hasZero is true when any lane of the block is zero.
    const auto hasZero = [](std::uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
    for (std::uint64_t block; i + 4 <= n; i += 4) {
        std::memcpy(&block, text.utf16() + i, sizeof block);
        if (hasZero(block ^ (kOnes * u'\n')) || hasZero(block ^ (kOnes * u'\r'))) break;
    }
    while (i < n && text[i] != u'\n' && text[i] != u'\r') ++i;
    const QStringView line = text.sliced(pos_, i - pos_);
    if (i < n) {
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        ++i;
    }
    pos_ = i;
    return line;
}

bool TextInputStream::EndOfFile() const {
    // Empty text is at its end before any read.
    return pos_ >= text_.size() && (readOnce_ || text_.isEmpty());
}

QString TextInputStream::ReadAll() {
    readOnce_ = true;
    const QString rest = text_.mid(pos_);
    pos_ = text_.size();
    return rest;
}

TextOutputStream::TextOutputStream(std::unique_ptr<QSaveFile> file) : file_(std::move(file)) {}

TextOutputStream::~TextOutputStream() {
    // A stream dropped without Close cancels the write, so the old file stays as it was.
    if (file_) file_->cancelWriting();
}

void TextOutputStream::Write(const QString& text) {
    // After the first failure every write is ignored; the reason waits for Close.
    if (!file_ || failed_) return;
    if (const int fault = FaultBefore(WriteStep::Write, file_->fileName())) {
        return Fail(qt_error_string(fault));
    }
    const QByteArray bytes = text.toUtf8();
    // A write that the disk cuts short is tried again for the rest: Qt gives no reason for a
    // short write, the next one fails with the system's.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 n = file_->write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) return Fail(file_->errorString());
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
    if (!file_) return false;
    const QString path = file_->fileName();
    // Qt's commit looks neither at the last flush nor at the sync to disk: a full disk would
    // put an empty or short file in place of the good one.
    if (!failed_) {
        if (const int fault = FaultBefore(WriteStep::Flush, path)) {
            Fail(qt_error_string(fault));
        } else if (!file_->flush()) {
            Fail(file_->errorString());
        } else if (::fsync(file_->handle()) != 0 && errno != EINVAL) {
            Fail(qt_error_string(errno));
        }
    }
    if (!failed_) {
        if (const int fault = FaultBefore(WriteStep::Commit, path)) {
            Fail(qt_error_string(fault));
        } else if (!file_->commit()) {
            Fail(file_->errorString());
        }
    }
    // Dropping an uncommitted file removes the temporary one, the old file as it was.
    if (failed_) file_->cancelWriting();
    // With the file gone, a second Close returns false and sets no error.
    file_.reset();
    if (failed_ && error) *error = error_;
    return !failed_;
}

}  // namespace fw
