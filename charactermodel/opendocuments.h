#pragma once

// The documents of the open characters: the file each character lives in, and saving it there
// or to another file, which then becomes its own. No two open characters share a file: the
// later save would go over the other character, so a save into the file of another open
// character is refused. Windows ask for the file and show the message; what is saved where is
// decided here.

#include <QString>
#include <memory>
#include <vector>

#include "fwcore/files.h"

class Character;
class OpenDocuments;

// One open character with its document, from the moment it is listed among the open ones
// until it is closed.
class OpenDocument {
public:
    ~OpenDocument();
    OpenDocument(const OpenDocument&) = delete;
    OpenDocument& operator=(const OpenDocument&) = delete;

    Character& Model() const { return *character_; }
    const std::shared_ptr<Character>& SharedModel() const { return character_; }
    // The file the character was read from or last saved to; null for one never saved.
    const fw::FolderItem& File() const { return file_; }
    // Where a Save As proposes to save: the Documents folder (null when the platform names
    // none), under the character's name cut to a file name the system can hold there.
    static fw::FolderItem ProposedFolder() { return fw::FolderItem::Documents(); }
    QString ProposedName() const;

    // Writes the document into file, which is then the character's file, and clears its
    // unsaved change. False, with why in error (for a message that names the file), when file
    // is that of another open character, or the document could not be written; then the file
    // on disk, the character's file and its unsaved change are as they were.
    bool SaveAs(const fw::FolderItem& file, QString* error);

    // Leaves the open documents: a closed character's file is free for the others.
    void Close();
    bool IsOpen() const { return documents_ != nullptr; }

private:
    friend class OpenDocuments;
    OpenDocument(OpenDocuments* documents, std::shared_ptr<Character> character,
                 const fw::FolderItem& file);

    OpenDocuments* documents_;
    std::shared_ptr<Character> character_;
    fw::FolderItem file_;
};

class OpenDocuments {
public:
    OpenDocuments() = default;
    ~OpenDocuments();
    OpenDocuments(const OpenDocuments&) = delete;
    OpenDocuments& operator=(const OpenDocuments&) = delete;

    // Lists a character as open, read from file or new (a null file). It stays listed until
    // its document is closed or released.
    std::shared_ptr<OpenDocument> Add(std::shared_ptr<Character> character,
                                      const fw::FolderItem& file = fw::FolderItem());
    // The open document, other than except, whose file is file under any of its names (a
    // link, ".."); null for none. Two names that differ only in case are two files.
    const OpenDocument* UsingFile(const fw::FolderItem& file,
                                  const OpenDocument* except = nullptr) const;

private:
    friend class OpenDocument;
    std::vector<OpenDocument*> open_;
};
