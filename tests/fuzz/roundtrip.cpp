// A character document that the reader takes and the writer would write, written again and
// read back, gives the same character: the text written from the second reading is the text
// written from the first. A document the writer wrote must always read back.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "characterinput.h"
#include "fuzzinput.h"
#include "fwcore/exceptions.h"

namespace {

// Texts are written whole: a document may hold any character, NUL included.
void Print(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

[[noreturn]] void Fail(const char* what, const QString& first, const QString& second) {
    std::fprintf(stderr, "%s\n--- first written:\n", what);
    Print(first);
    std::fprintf(stderr, "--- second written:\n");
    Print(second);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadSampleRulesOnce();
    Character first;
    try {
        ReadDocument(FuzzBytes(data, size), first);
    } catch (const fw::RuntimeException&) {
        return 0;  // refused by the reader
    }
    const CharacterDocument firstDoc(first);
    if (!firstDoc.RefusalReason().isEmpty()) return 0;  // the writer would not write it
    QString written;
    try {
        written = firstDoc.Text();
    } catch (const fw::RuntimeException& e) {
        Fail(e.what(), QString(), QString());
    }

    Character second;
    try {
        ReadDocument(written.toUtf8(), second);
    } catch (const fw::RuntimeException& e) {
        Fail(e.what(), written, QString());
    }
    const CharacterDocument secondDoc(second);
    if (const QString why = secondDoc.RefusalReason(); !why.isEmpty()) {
        Fail(qPrintable("refused once read back: " + why), written, QString());
    }
    QString rewritten;
    try {
        rewritten = secondDoc.Text();
    } catch (const fw::RuntimeException& e) {
        Fail(e.what(), written, QString());
    }
    if (rewritten != written) Fail("the round trip changed the character", written, rewritten);
    return 0;
}
