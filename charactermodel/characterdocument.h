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
    // A character read from the document in f (at most kMaxBytes), named as its header names
    // it ("" when it does not), with no unsaved change. Raises fw::UnreadableFileException,
    // with the message for the user, when f cannot be read, fw::UnsupportedFormatException
    // (its what() the message) for the header, and InvalidRaceException or
    // InvalidCharFormatException for a line it refuses. replaced, if given, says whether some
    // bytes of the file were no text (they read as U+FFFD); leftOut gets the entries left out
    // for skills the rules do not hold (LeftOut).
    static std::shared_ptr<Character> Load(const fw::FolderItem& f, bool* replaced = nullptr,
                                           QStringList* leftOut = nullptr);
    // The same from a stream of the whole document.
    static std::shared_ptr<Character> Load(fw::TextInputStream& in, QStringList* leftOut = nullptr);
    // The message that tells the user of the entries a document left out; "" for none.
    static QString LeftOutNotice(const QString& fileName, const QStringList& leftOut);
    // Every line from the stream's next one to its end, read into the character, which then has
    // no unsaved change; the exceptions of Load for a line.
    void Read(fw::TextInputStream& in);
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

    // What the lines read so far left out, since the rules hold no skill for it: each entry of
    // a skill with points ("Craft(Painting), 3 points (Wizard)") and each Skill Focus row
    // ("Skill Focus[Craft(Painting)]"), in the order read.
    const QStringList& LeftOut() const { return leftOut_; }

private:
    Character& character_;
    QStringList leftOut_;
};
