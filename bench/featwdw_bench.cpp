// The feats sheet of the benchmarks' character (benchcharacter.h) on the rules 1, 10 and 100
// times the sample's size: opening it, building it (part of a new sheet) and asking it for every
// skill's feat modifier.

#include <benchmark/benchmark.h>

#include <QWidget>
#include <memory>

#include "bench/benchcharacter.h"
#include "childwindows/featwdw.h"
#include "fw/buttons.h"
#include "fwcore/dialogs.h"
#include "rules/featmod.h"
#include "rules/skills.h"
#include "sheet/characterwdw.h"

namespace {

using benchdata::CharacterSheet;

// The Feats button: the sheet shown over the character's and its first frame drawn.
void BM_OpenFeatsSheet(benchmark::State& state) {
    CharacterSheet c(state);
    if (!c.Ready(state)) return;
    for (auto _ : state) {
        c.dialogs.modalHandlers.push_back([](fw::Window& sheet) { sheet.Widget()->repaint(); });
        c.Sheet().FeatBtn->Push();
    }
    state.counters["feats"] = FeatMod::Feats().Count();
    c.CheckQuiet(state);
}

// Builds the feats sheet as a character's sheet does: source boxes, the feat list, the skill
// pop-up.
void BM_BuildFeatsSheet(benchmark::State& state) {
    CharacterSheet c(state);
    if (!c.Ready(state)) return;
    std::shared_ptr<featWdw> feats;
    for (auto _ : state) {
        feats = std::make_shared<featWdw>(c.Sheet().Model());
        state.PauseTiming();
        feats.reset();
        benchdata::ReleaseWindows();
        state.ResumeTiming();
    }
    state.counters["feats"] = FeatMod::Feats().Count();
    c.CheckQuiet(state);
}

// The feat term of every skill total, with a handful of feats taken.
void BM_FeatModifiersForEverySkill(benchmark::State& state) {
    CharacterSheet c(state);
    if (!c.Ready(state)) return;
    featWdw& feats = c.Sheet().FeatsSheet();
    c.Sheet().Model().EditFeats([](CharacterFeats& f) {
        for (const char* feat : {"Alertness", "Stealthy", "Athletic", "Negotiator", "Endurance"}) {
            f.SetRowTicked(feat, true);
        }
        f.AddFocusSkill("Hide");
        f.SetRowTicked("Skill Focus[Hide]", true);
    });
    QStringList skills;
    Skills::GetSkillStringArray(skills);
    for (auto _ : state) {
        std::int32_t sum = 0;
        for (const QString& skill : skills) sum += feats.GetModiferForSkill(skill);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["skills"] = skills.size();
    c.CheckQuiet(state);
}

BENCHMARK(BM_OpenFeatsSheet)->Apply(benchdata::Scales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildFeatsSheet)->Apply(benchdata::Scales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeatModifiersForEverySkill)->Apply(benchdata::Scales)->Unit(benchmark::kMicrosecond);

}  // namespace
