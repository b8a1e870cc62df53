// Loading the rules: the sample folder, and one 100 times its size written by
// make-large-data.sh.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <functional>

#include "bench/benchdata.h"
#include "fw/dialogs.h"
#include "fw/text.h"
#include "rules/allrules.h"
#include "rules/charclasses.h"
#include "rules/datafolder.h"
#include "rules/featmod.h"
#include "rules/races.h"
#include "rules/skills.h"

namespace {

using benchdata::Large;
using benchdata::Sample;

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

void BM_LoadRacesSample(benchmark::State& state) {
    Load(state, Sample(), Nothing, racesModule::LoadRaces);
}
void BM_LoadRacesLarge(benchmark::State& state) {
    Load(state, Large(), Nothing, racesModule::LoadRaces);
}
void BM_LoadClassesSample(benchmark::State& state) {
    Load(state, Sample(), Nothing, CharClasses::LoadClasses);
}
void BM_LoadClassesLarge(benchmark::State& state) {
    Load(state, Large(), Nothing, CharClasses::LoadClasses);
}
// The skills file with the sub-skills file.
void BM_LoadSkillsSample(benchmark::State& state) {
    Load(state, Sample(), Nothing, Skills::LoadSkills);
}
void BM_LoadSkillsLarge(benchmark::State& state) {
    Load(state, Large(), Nothing, Skills::LoadSkills);
}
void BM_LoadFeatsSample(benchmark::State& state) {
    Load(state, Sample(), LoadSkillsFirst, FeatMod::LoadAllFeats);
}
void BM_LoadFeatsLarge(benchmark::State& state) {
    Load(state, Large(), LoadSkillsFirst, FeatMod::LoadAllFeats);
}
void BM_LoadAllRulesSample(benchmark::State& state) {
    Load(state, Sample(), Nothing, rules::LoadAll);
}
void BM_LoadAllRulesLarge(benchmark::State& state) {
    Load(state, Large(), Nothing, rules::LoadAll);
}

BENCHMARK(BM_LoadRacesSample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadRacesLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadClassesSample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadClassesLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSkillsSample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadSkillsLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFeatsSample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFeatsLarge)->Unit(benchmark::kMillisecond);
// The loaders run on threads of their own: wall time, and the CPU time of them all.
BENCHMARK(BM_LoadAllRulesSample)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_LoadAllRulesLarge)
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
