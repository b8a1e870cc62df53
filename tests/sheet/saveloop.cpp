// A process for the tests of saving under faults to kill or to limit: it writes the large
// character's document through the same path as the sheet.
//
//   saveloop FILE         saves the two versions of the character in turn into FILE (the
//                         second first) until killed. Once the first save is done it prints
//                         "ready", how many microseconds that save took and how many of them
//                         went on the file (from its opening on); then an "o" as each later
//                         save opens its file.
//   saveloop FILE LIMIT   saves the second version once, the size of the files it writes
//                         limited to LIMIT bytes as a full disk would; prints why the save
//                         failed. Exits 0 when the save failed, 1 when it said it succeeded.
//
// The rules come from TALLIVAR_SAMPLE_DATA, as in the tests.

#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "charactermodel/characterdocument.h"
#include "charactermodel/largecharacter.h"
#include "fwcore/dialogs.h"
#include "testsupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// Fails nothing: notes when the file is opened, and tells the parent once it listens.
struct OpenSignal : fw::WriteFaults {
    int Before(fw::WriteStep step, const QString&) override {
        if (step != fw::WriteStep::Open) return 0;
        openedAt = Clock::now();
        if (listening) (void)!write(STDOUT_FILENO, "o", 1);
        return 0;
    }
    Clock::time_point openedAt;
    bool listening = false;
};

long long Micros(Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: saveloop FILE [LIMIT]\n");
        return 2;
    }
    const fw::ScriptedDialogs dialogs;  // a message would otherwise need a display
    sheettesting::LoadLargeRules();
    Character versions[2];
    sheettesting::MakeLargeCharacter(versions[0], 0);
    sheettesting::MakeLargeCharacter(versions[1], 1);
    const fw::FolderItem file(QString::fromLocal8Bit(argv[1]));
    QString error;

    if (argc > 2) {
        bool saved = false;
        {
            const testsupport::FileSizeLimit full(std::strtoull(argv[2], nullptr, 10));
            saved = CharacterDocument(versions[1]).Save(file, &error);
        }
        std::printf("%s\n", qPrintable(error));
        sheettesting::ReleaseRules();
        return saved ? 1 : 0;
    }

    OpenSignal signal;
    fw::SetWriteFaults(&signal);
    for (int i = 1;; i ^= 1) {
        const Clock::time_point start = Clock::now();
        if (!CharacterDocument(versions[i]).Save(file, &error)) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(error));
            return 2;
        }
        if (!signal.listening) {
            const Clock::time_point end = Clock::now();
            std::printf("ready %lld %lld\n", Micros(end - start), Micros(end - signal.openedAt));
            std::fflush(stdout);
            signal.listening = true;
        }
    }
}
