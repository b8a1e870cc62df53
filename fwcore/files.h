#pragma once

// Files as the rest of the program sees them: a FolderItem names a file or folder whether or
// not it exists; text streams read any of the three line endings and write UTF-8 atomically.
// A file is read whole, and only a regular file of a bounded size: a FIFO or a device named
// as a file would otherwise never end.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace fw {

class TextInputStream;
class TextOutputStream;

// A file's name is bytes to the system, most often UTF-8 but not always. As text, each byte
// that is not part of UTF-8 is kept as a code unit of its own, U+DC80 to U+DCFF (which no
// UTF-8 text decodes to), so that the text names the same file again: the two functions undo
// each other.
QString DecodeFileName(const QByteArray& bytes);
QByteArray EncodeFileName(const QString& name);
// The name as the user reads it: each such byte shown as U+FFFD.
QString ShownFileName(const QString& name);

class FolderItem {
public:
    FolderItem() = default;
    explicit FolderItem(const QString& path);

    bool IsNull() const { return path_.isEmpty(); }
    explicit operator bool() const { return !IsNull(); }

    // The item of that name in this folder, existing or not. When no item has exactly that
    // name but exactly one differs from it only in case, that one is taken: data folders are
    // often copied from disks that ignore case.
    FolderItem Child(const QString& name) const;
    FolderItem Parent() const;

    // False only when the system says there is nothing of that name; a link in a loop, or a
    // file in a folder that may not be entered, exists (and cannot be read, which its reader
    // says).
    bool Exists() const;
    bool Directory() const;
    // The last part of the path, as the user reads it (ShownFileName).
    QString Name() const;
    // The path that names the file (its bytes kept, DecodeFileName), made absolute.
    QString AbsolutePath() const;
    // The path with links and "." or ".." resolved, case kept: two names of one file give the
    // same text. The absolute path for an item that does not exist.
    QString CanonicalPath() const;

    // The whole file as text. Nil (nullptr) when it cannot be read: it is missing, a folder,
    // not a regular file, longer than maxBytes, or the system refuses; then error, if given,
    // is the message for the user: "The 'Races.txt' file could not be read: " and why.
    std::unique_ptr<TextInputStream> OpenAsTextFile(QString* error = nullptr,
                                                    qint64 maxBytes = kMaxTextFileBytes) const;
    // Nil when the file cannot be created, with the reason in error if given. The old file, if
    // any, is replaced only when the stream is closed successfully: the new one is written
    // into a hidden file beside it (TemporaryPrefix), which fits whatever the file's name. The
    // temporary files that a save killed before its rename left beside the file are removed
    // first, and nothing else.
    std::unique_ptr<TextOutputStream> CreateTextFile(QString* error = nullptr) const;

    // The hidden file's name for a file of that name (bytes) in a folder whose names hold at
    // most nameMax bytes, less the six characters that make it unique: "." + fileName +
    // ".saving-". When that leaves no room, the name is cut at a whole UTF-8 character and
    // marked with a check of the whole name: "." + cut + ".saving~" + 8 hex digits + "-". No
    // other file's name gives either form.
    static QByteArray TemporaryPrefix(const QByteArray& fileName, long nameMax);

    // name + "." + extension, the name cut at a whole character (the extension kept) so that
    // it is a file name this folder can hold: the system's longest name, in bytes.
    QString FittingChildName(const QString& name, const QString& extension) const;

    // The most OpenAsTextFile reads unless told otherwise: rules files and scripts.
    static constexpr qint64 kMaxTextFileBytes = 64 * 1024 * 1024;

    // The user's Documents folder from the platform's standard places (the XDG user-dirs
    // setting included); a null item when the platform names none.
    static FolderItem Documents();

    friend bool operator==(const FolderItem& a, const FolderItem& b);

private:
    QString path_;
};

// The steps of writing a file through CreateTextFile: creating the temporary file beside it,
// each Write, the flush in Close, and the commit that renames it over the old one.
enum class WriteStep { Open, Write, Flush, Commit };

// Tests install one to make a step fail as the system would: asked before each step with the
// file's path, it answers an errno value (ENOSPC, EACCES, EIO ...) for the step to fail with,
// or 0 to let it run. While none is installed no step asks anything.
class WriteFaults {
public:
    virtual ~WriteFaults() = default;
    virtual int Before(WriteStep step, const QString& path) = 0;
};
// Installs faults for every file written from now on; nullptr removes them.
void SetWriteFaults(WriteFaults* faults);

// Decodes file bytes: UTF-8 (a leading byte-order mark dropped) when they are valid UTF-8 or
// hold at least one valid multi-byte sequence, the invalid bytes then read as U+FFFD (and
// replaced, if given, set); otherwise Mac Roman, the encoding of older rules folders.
QString DecodeText(const QByteArray& bytes, bool* replaced = nullptr);

class TextInputStream {
public:
    // replaced: some bytes of the file were no text and read as U+FFFD.
    explicit TextInputStream(const QString& text, bool replaced = false);

    bool SomeBytesReplaced() const { return replaced_; }

    // The next line without its ending. Reading at the end gives "".
    QString ReadLine();
    // The same as a view into the stream's text, valid while the stream lives.
    QStringView ReadLineView();
    // True once the last line has been read; a file that is empty is at its end after its one
    // (empty) line.
    bool EndOfFile() const;
    // Hands each line from here to the end to each, as ReadLineView gives it. A line is read
    // before the end is tested, so an empty text gives one empty line: rules files and
    // documents are read this way.
    template <typename F>
    void ForEachLine(F&& each) {
        do {
            each(ReadLineView());
        } while (!EndOfFile());
    }
    // The same lines as texts.
    QStringList ReadLines();
    // Everything not yet read, as it stands.
    QString ReadAll();
    // Reads from the first line again.
    void Rewind() {
        pos_ = 0;
        readOnce_ = false;
    }
    void Close() {}

private:
    QString text_;
    qsizetype pos_ = 0;
    bool readOnce_ = false;
    bool replaced_ = false;
};

class TextOutputStream {
public:
    // Writes into fd, a temporary file beside target, which Close renames over target.
    TextOutputStream(int fd, const QByteArray& target, const QByteArray& temporary);
    ~TextOutputStream();  // discards what was written unless Close succeeded
    TextOutputStream(const TextOutputStream&) = delete;
    TextOutputStream& operator=(const TextOutputStream&) = delete;

    void Write(const QString& text);
    void WriteLine(const QString& text);
    // Flushes the new file to disk and puts it in place of the old one; false when that or a
    // write failed (the old file stays), with the reason in error if given.
    bool Close(QString* error = nullptr);

private:
    void Fail(const QString& why);
    // Closes and removes the temporary file, if it is still open.
    void Discard();
    QString Path() const;

    int fd_;
    QByteArray target_;
    QByteArray temporary_;
    bool failed_ = false;
    QString error_;  // why the first failed step failed
};

}  // namespace fw
