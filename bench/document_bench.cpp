// The benchmarks' character's document (benchcharacter.h) on the rules 1, 10 and 100 times the
// sample's size: saving it, reading it into a sheet, and the whole of opening it (the sheet
// built, then the document read).

#include <benchmark/benchmark.h>

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "bench/benchcharacter.h"
#include "charactermodel/characterdocument.h"
#include "charactermodel/opendocuments.h"
#include "fwcore/files.h"
#include "sheet/characterwdw.h"

namespace {

using benchdata::CharacterSheet;

// The character saved once into a scratch folder, while it lives.
struct SavedCharacter {
    explicit SavedCharacter(benchmark::State& state) : c(state) {
        ready = c.Ready(state) && c.Sheet().SaveChar(file);
        if (ready) state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
    }

    QTemporaryDir scratch;
    QString path = QDir(scratch.path()).filePath("Bench.tlvc");
    fw::FolderItem file{path};
    CharacterSheet c;
    bool ready = false;
};

// Save: the document made and written through a temporary file that replaces the old one.
void BM_SaveDocument(benchmark::State& state) {
    SavedCharacter saved(state);
    if (!saved.ready) return;
    for (auto _ : state) {
        if (!saved.c.Sheet().SaveChar(saved.file)) state.SkipWithError("the save failed");
    }
    saved.c.CheckQuiet(state);
}

// Reading the document into a character, without any window.
void BM_ReadDocument(benchmark::State& state) {
    SavedCharacter saved(state);
    if (!saved.ready) return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CharacterDocument::Load(saved.file));
    }
    saved.c.CheckQuiet(state);
}

// Opening the document as the character list does: the character read, then its sheet.
void BM_OpenDocument(benchmark::State& state) {
    SavedCharacter saved(state);
    if (!saved.ready) return;
    OpenDocuments documents;
    for (auto _ : state) {
        auto sheet = std::make_shared<CharacterWdw>(
            documents.Add(CharacterDocument::Load(saved.file), saved.file), QColor(200, 220, 255));
        state.PauseTiming();
        sheet.reset();
        benchdata::ReleaseWindows();
        state.ResumeTiming();
    }
    saved.c.CheckQuiet(state);
}

BENCHMARK(BM_SaveDocument)->Apply(benchdata::Scales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDocument)->Apply(benchdata::Scales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDocument)->Apply(benchdata::Scales)->Unit(benchmark::kMillisecond);

}  // namespace
