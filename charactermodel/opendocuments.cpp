#include "charactermodel/opendocuments.h"

#include <algorithm>

#include "charactermodel/character.h"
#include "charactermodel/characterdocument.h"

OpenDocument::OpenDocument(OpenDocuments* documents, std::shared_ptr<Character> character,
                           const fw::FolderItem& file)
    : documents_(documents), character_(std::move(character)), file_(file) {}

OpenDocument::~OpenDocument() {
    Close();
}

void OpenDocument::Close() {
    if (!documents_) return;
    std::erase(documents_->open_, this);
    documents_ = nullptr;
}

QString OpenDocument::ProposedName() const {
    return ProposedFolder().FittingChildName(character_->Name(), CharacterDocument::Extension);
}

bool OpenDocument::SaveAs(const fw::FolderItem& file, QString* error) {
    const OpenDocument* other = documents_ ? documents_->UsingFile(file, this) : nullptr;
    if (other) {
        if (error)
            *error = "it is the file of the open character \"" + other->Model().Name() + "\"";
        return false;
    }
    if (!CharacterDocument(*character_).Save(file, error)) return false;
    character_->ClearChanged();
    file_ = file;
    return true;
}

OpenDocuments::~OpenDocuments() {
    // A document that outlives the list has no others left to keep clear of.
    for (OpenDocument* doc : open_) doc->documents_ = nullptr;
}

std::shared_ptr<OpenDocument> OpenDocuments::Add(std::shared_ptr<Character> character,
                                                 const fw::FolderItem& file) {
    std::shared_ptr<OpenDocument> doc(new OpenDocument(this, std::move(character), file));
    open_.push_back(doc.get());
    return doc;
}

const OpenDocument* OpenDocuments::UsingFile(const fw::FolderItem& file,
                                             const OpenDocument* except) const {
    if (file.IsNull()) return nullptr;
    const QString path = file.CanonicalPath();
    const auto found = std::find_if(open_.begin(), open_.end(), [&](const OpenDocument* doc) {
        return doc != except && !doc->File().IsNull() && doc->File().CanonicalPath() == path;
    });
    return found == open_.end() ? nullptr : *found;
}
