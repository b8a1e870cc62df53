// Loading the rules: the sample folder, and the ones 10, 100 and 1000 times its size that
// make-large-data.sh writes, grown both ways.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <functional>

#include "bench/benchdata.h"
#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "rules/allrules.h"
#include "rules/charclasses.h"
#include "rules/datafolder.h"
#include "rules/featmod.h"
#include "rules/races.h"
#include "rules/skills.h"

namespace {

// Times load() with the tables made empty before each run; prepare() loads what it needs
// first (the feats test their skills against the skills table). Counts what the last run
// loaded. A message means the folder is not what the benchmark is meant to read.
void Load(benchmark::State& state, const fw::FolderItem& folder,
          const std::function<void()>& prepare, const std::function<std::int32_t()>& load) {
    fw::ScriptedDialogs dialogs;  // a bad line must not wait for a person
    rules::SetDataFolder(folder);
    rules::InitAll();
    prepare();
    std::int32_t status = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rules::ReleaseAll();
        rules::InitAll();
        prepare();
        state.ResumeTiming();
        status = load();
        benchmark::DoNotOptimize(status);
    }
    state.counters["races"] = racesModule::Races().Count();
    state.counters["classes"] = CharClasses::Classes().Count();
    state.counters["skills"] = Skills::SkillTable().Count();
    QStringList names;
    Skills::GetSkillStringArray(names);
    state.counters["skillNames"] = names.size();
    state.counters["feats"] = FeatMod::Feats().Count();
    rules::ReleaseAll();
    if (status != 0) state.SkipWithError("a loader failed");
    if (!dialogs.messages.empty()) state.SkipWithError("the rules showed a message");
}

void Nothing() {}

void LoadSkillsFirst() {
    Skills::LoadSkills();
}

void BM_LoadRaces(benchmark::State& state) {
    Load(state, benchdata::Folder(state), Nothing, racesModule::LoadRaces);
}
void BM_LoadClasses(benchmark::State& state) {
    Load(state, benchdata::Folder(state), Nothing, CharClasses::LoadClasses);
}
// The skills file with the sub-skills file.
void BM_LoadSkills(benchmark::State& state) {
    Load(state, benchdata::Folder(state), Nothing, Skills::LoadSkills);
}
void BM_LoadFeats(benchmark::State& state) {
    Load(state, benchdata::Folder(state), LoadSkillsFirst, FeatMod::LoadAllFeats);
}
void BM_LoadAllRules(benchmark::State& state) {
    Load(state, benchdata::Folder(state), Nothing, rules::LoadAll);
}

BENCHMARK(BM_LoadRaces)->Apply(benchdata::Scales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadClasses)->Apply(benchdata::Scales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSkills)->Apply(benchdata::Scales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFeats)->Apply(benchdata::Scales)->Unit(benchmark::kMillisecond);
// The loaders run on threads of their own: wall time, and the CPU time of them all.
BENCHMARK(BM_LoadAllRules)
    ->Apply(benchdata::Scales)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// names names joined by ";", as the rules queries hand their lists out.
QString NameList(std::int64_t names) {
    QStringList list;
    for (std::int64_t i = 0; i < names; ++i) list << QString("Knowledge(Item %1)").arg(i);
    return list.join(';');
}

void BM_SplitNameList(benchmark::State& state) {
    const QString list = NameList(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(fw::Split(list, ";"));
    state.SetComplexityN(state.range(0));
}
void BM_CountFieldsNameList(benchmark::State& state) {
    const QString list = NameList(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(fw::CountFields(list, ";"));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_SplitNameList)->Range(100, 100000)->Complexity()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountFieldsNameList)->Range(100, 100000)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
