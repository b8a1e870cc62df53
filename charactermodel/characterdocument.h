#pragma once

// The character document: one plain-text file per character, a keyed line for each part of
// it, written from a Character and read back into one without any window.
//
// In the Race, Class and Domain lines and the Feat and Skill bodies every blank of a name is
// written as "_", and read back as a blank; a name that the rules (or the character) do not
// know with blanks is looked up as written, so names with a "_" of their own read back too.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "fwcore/files.h"

class Character;

class CharacterDocument {
public:
    // The document type the save and open dialogs offer, and its extension.
    static const QString TypeName;
    static const QString Extension;
    // The longest document read: far more than any character needs.
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

    explicit CharacterDocument(Character& character);
    ~CharacterDocument();
    CharacterDocument(const CharacterDocument&) = delete;
    CharacterDocument& operator=(const CharacterDocument&) = delete;

    // --- Writing ---------------------------------------------------------------------------
    // Why the reader would refuse the character as it stands, naming the field ("" when it
    // would read it back): the writer never writes a document that cannot be opened again.
    QString RefusalReason() const;
    // The whole document, every line ended by "\n".
    QString Text() const;
    // Writes the document into f; the old file is replaced only once the new one is complete.
    // False, with the reason in error (for a message that names the file), when the character
    // would not read back or the file could not be written; f is then as it was.
    bool Save(const fw::FolderItem& f, QString* error) const;

    // --- Reading ---------------------------------------------------------------------------
    // The header check of a document about to be opened: the first line is the Version line
    // of version 0.9. Returns the name from the first line that holds "Name:", its blanks and
    // TABs trimmed; "" when there is none. Raises fw::UnsupportedFormatException whose what()
    // is the message for the user.
    static QString ReadHeader(fw::TextInputStream& in);
    // Reads every line of the document in f (at most kMaxBytes) into the character, which then
    // has no unsaved change. Raises InvalidRaceException or InvalidCharFormatException for a
    // line it refuses (the lines before it have acted), and fw::UnreadableFileException, with
    // the message for the user, when f cannot be read.
    void Open(const fw::FolderItem& f);
    // As Open, from the stream's next line to its end.
    void Read(fw::TextInputStream& in);
    // A character read from the document in f, named as its header names it ("" when it
    // does not): the header check and Open, with their exceptions. replaced, if given, says
    // whether some bytes of the file were no text (they read as U+FFFD).
    static std::shared_ptr<Character> Load(const fw::FolderItem& f, bool* replaced = nullptr);
    // Hands each line, in order, to the reader of its key (the text before its first ":",
    // compared without regard to case); lines of other keys are ignored. The exception for a
    // line refused carries the line's number.
    void Read(const QStringList& lines);

    // The line readers; each is given the text after the line's first ":".
    void ParseRaceLine(const QString& value);
    void ParseAbilityLine(const QString& value);
    void ParseClassLine(const QString& value);
    void ParseSkillPointModLine(const QString& value);
    void ParseDomainLine(const QString& value);
    void ParseExpertLine(const QString& value);

    // --- Shared by the line readers --------------------------------------------------------
    // A number in a document: Val of the text after its leading blanks and TABs.
    static double Number(const QString& text);
    // The name a written name stands for: with every "_" a blank when known() holds that,
    // else as written when known() holds that; the form with blanks when it holds neither.
    static QString KnownName(const QString& written,
                             const std::function<bool(const QString&)>& known);

    // The bodies of the Feat and Skill lines, with their names' blanks (Text writes them as
    // "_"), and their readers, given the text after the line's key.
    QString GetFeatsStringForSave() const;
    void SetFeatsFromFile(const QString& value);
    QString GetSkillStringForSave() const;
    void SetSkillsFromFile(const QString& value);

private:
    Character& character_;
};
