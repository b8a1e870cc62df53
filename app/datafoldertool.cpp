// Prints the rules folder the program reads ("QV_Files" in the Documents folder, found as the
// Open event finds it), so that scripts put the sample rules exactly where the program looks.
// Exit status 1, printing nothing, when the platform names no Documents folder.

#include <QCoreApplication>
#include <cstdio>

#include "fwcore/files.h"

int main(int argc, char* argv[]) {
    QCoreApplication qapp(argc, argv);
    QCoreApplication::setApplicationName("Tallivar");
    const fw::FolderItem documents = fw::FolderItem::Documents();
    if (documents.IsNull()) return 1;
    const QByteArray path = fw::EncodeFileName(documents.Child("QV_Files").AbsolutePath());
    std::fwrite(path.constData(), 1, static_cast<size_t>(path.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}
