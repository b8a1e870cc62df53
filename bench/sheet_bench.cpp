// The windows the rules fill: the Classes palette that start-up builds after the loaders, and a
// new character's sheet, at the sample's size and 10, 100 and 1000 times it. Windows are built on
// the offscreen platform unless QT_QPA_PLATFORM names another.

#include <benchmark/benchmark.h>

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <memory>

#include "bench/benchdata.h"
#include "charactermodel/opendocuments.h"
#include "fwcore/dialogs.h"
#include "rules/allrules.h"
#include "rules/charclasses.h"
#include "rules/datafolder.h"
#include "sheet/characterwdw.h"
#include "sheet/classwindow.h"

namespace {

std::shared_ptr<Character> NewCharacter(const QString& name) {
    auto character = std::make_shared<Character>();
    character->StartNew(name);
    return character;
}

// Loads the rules of the benchmark's folder; false after a failure.
bool LoadRules(benchmark::State& state) {
    rules::SetDataFolder(benchdata::Folder(state));
    rules::ReleaseAll();
    rules::InitAll();
    if (rules::LoadAll() != 0) {
        state.SkipWithError("a loader failed");
        return false;
    }
    return true;
}

// Windows go by deleteLater: let them go while the clock is stopped.
void ReleaseWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The Classes palette built and timed, then let go with the clock stopped.
void BuildPalette(benchmark::State& state) {
    auto palette = std::make_unique<ClassWindow>();
    benchmark::DoNotOptimize(palette->ClassPopup->ListCount());
    state.PauseTiming();
    palette.reset();
    ReleaseWindows();
    state.ResumeTiming();
}

// What start-up does once the data folder is known: load every rules file, then build the
// Classes palette, which lists every class.
void BM_StartUpWork(benchmark::State& state) {
    fw::ScriptedDialogs dialogs;
    rules::SetDataFolder(benchdata::Folder(state));
    for (auto _ : state) {
        state.PauseTiming();
        rules::ReleaseAll();
        rules::InitAll();
        state.ResumeTiming();
        if (rules::LoadAll() != 0) {
            state.SkipWithError("a loader failed");
            break;
        }
        BuildPalette(state);
    }
    state.counters["classes"] = CharClasses::Classes().Count();
    rules::ReleaseAll();
}

void BM_ClassesPalette(benchmark::State& state) {
    fw::ScriptedDialogs dialogs;
    if (!LoadRules(state)) return;
    for (auto _ : state) {
        BuildPalette(state);
    }
    state.counters["classes"] = CharClasses::Classes().Count();
    rules::ReleaseAll();
}

// New: a character's sheet built with its drawer and option sheets, as the New button does.
void BM_NewCharacter(benchmark::State& state) {
    fw::ScriptedDialogs dialogs;
    if (!LoadRules(state)) return;
    OpenDocuments documents;
    for (auto _ : state) {
        auto sheet = std::make_shared<CharacterWdw>(documents.Add(NewCharacter("Name0")),
                                                    QColor(200, 220, 255));
        benchmark::DoNotOptimize(sheet->TypePopup->ListCount());
        state.PauseTiming();
        sheet.reset();
        ReleaseWindows();
        state.ResumeTiming();
    }
    rules::ReleaseAll();
}

// Start-up loads the rules on threads: wall time, and the CPU time of them all.
BENCHMARK(BM_StartUpWork)
    ->Apply(benchdata::Scales)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_ClassesPalette)->Apply(benchdata::Scales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewCharacter)->Apply(benchdata::Scales)->Unit(benchmark::kMillisecond);

}  // namespace
