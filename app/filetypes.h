#pragma once

#include <QString>

// The program's document types. On Linux they are registered by the installed
// shared-mime-info type and desktop entry; the old platform's codes are kept as data.
struct FileType {
    QString Name;
    QString Extensions;
    QString MacType;
    QString MacCreator;
    QString MimeType;
};

namespace FileTypes {

extern const FileType pText;
extern const FileType pTallivarChar;

}  // namespace FileTypes
