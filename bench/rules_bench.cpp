// Loading the rules: the sample folder, and one 100 times its size written by
// make-large-data.sh (TALLIVAR_LARGE_DATA, default: the folder the build writes).

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "fw/dialogs.h"
#include "rules/datafolder.h"
#include "rules/races.h"

namespace {

fw::FolderItem Folder(const char* variable, const char* fallback) {
    const QString path = qEnvironmentVariable(variable);
    return fw::FolderItem(path.isEmpty() ? QString(fallback) : path);
}

void LoadRaces(benchmark::State& state, const fw::FolderItem& folder) {
    fw::ScriptedDialogs dialogs;  // a bad line must not wait for a person
    rules::SetDataFolder(folder);
    for (auto _ : state) {
        racesModule::Init();
        benchmark::DoNotOptimize(racesModule::LoadRaces());
        racesModule::Release();
    }
    racesModule::Init();
    racesModule::LoadRaces();
    state.counters["races"] = racesModule::Races().Count();
    if (!dialogs.messages.empty()) state.SkipWithError("the rules showed a message");
}

void BM_LoadRacesSample(benchmark::State& state) {
    LoadRaces(state, Folder("TALLIVAR_SAMPLE_DATA", TALLIVAR_SAMPLE_DIR));
}
BENCHMARK(BM_LoadRacesSample)->Unit(benchmark::kMicrosecond);

void BM_LoadRacesLarge(benchmark::State& state) {
    LoadRaces(state, Folder("TALLIVAR_LARGE_DATA", TALLIVAR_LARGE_DIR));
}
BENCHMARK(BM_LoadRacesLarge)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
