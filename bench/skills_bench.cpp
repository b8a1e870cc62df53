// The user's actions on a character's skills: one arrow step in the drawer, the drawer's Zero
// button, the sheet's Update button and the copy sheet's options, for the benchmarks' character
// (benchcharacter.h) on the rules 1, 10 and 100 times the sample's size. Each should take well
// under a frame.

#include <benchmark/benchmark.h>

#include "bench/benchcharacter.h"
#include "childwindows/copywindow.h"
#include "childwindows/skilldrawer.h"
#include "fw/buttons.h"
#include "fw/listbox.h"
#include "fw/popups.h"
#include "sheet/characterwdw.h"

namespace {

using benchdata::CharacterSheet;

// Up and down in turn, so that every step is taken.
void BM_ArrowStep(benchmark::State& state) {
    CharacterSheet c(state);
    if (!c.Ready(state)) return;
    SkillDrawer& drawer = c.Drawer();
    const CharSkillDataPtr pool = c.Sheet().Model().Pool(drawer.ClassPopup->Text());
    const std::int32_t spent = pool->pointsSpent;
    drawer.PointsModifiers->ClickUp();
    const bool taken = pool->pointsSpent == spent + 1;
    drawer.PointsModifiers->ClickDown();
    if (!taken || pool->pointsSpent != spent) {
        state.SkipWithError("a step was refused");
        return;
    }
    bool up = true;
    for (auto _ : state) {
        if (up) {
            drawer.PointsModifiers->ClickUp();
        } else {
            drawer.PointsModifiers->ClickDown();
        }
        up = !up;
    }
    benchdata::Counters(state, c);
    c.CheckQuiet(state);
}

// The drawer's pop-up turned from one class to another, which relists the drawer.
void BM_DrawerShowsClass(benchmark::State& state) {
    CharacterSheet c(state);
    if (!c.Ready(state)) return;
    fw::PopupMenu& popup = *c.Drawer().ClassPopup;
    const int last = popup.ListCount() - 1;
    int next = last - 1;
    for (auto _ : state) {
        popup.Pick(next);
        next = next == last ? last - 1 : last;
    }
    benchdata::Counters(state, c);
    c.CheckQuiet(state);
}

void BM_Zero(benchmark::State& state) {
    CharacterSheet c(state);
    if (!c.Ready(state)) return;
    const benchdata::PoolsSnapshot spent(c.Sheet().Model());
    for (auto _ : state) {
        state.PauseTiming();
        spent.Restore();
        state.ResumeTiming();
        c.Drawer().ZeroBtn->Push();
    }
    benchdata::Counters(state, c);
    c.CheckQuiet(state);
}

// With the list sorted by its totals, the slowest way it is filled.
void BM_Update(benchmark::State& state) {
    CharacterSheet c(state);
    if (!c.Ready(state)) return;
    c.Sheet().SkillList->ClickHeading(2);
    c.Sheet().UpdateBtn->Push();  // each press replaces a full list
    for (auto _ : state) c.Sheet().UpdateBtn->Push();
    benchdata::Counters(state, c);
    c.CheckQuiet(state);
}

// As the user does: a step in the drawer, then Update, each list a row moved from the last.
void BM_UpdateAfterStep(benchmark::State& state) {
    CharacterSheet c(state);
    if (!c.Ready(state)) return;
    c.Sheet().SkillList->ClickHeading(2);
    c.Sheet().UpdateBtn->Push();
    bool up = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (up) {
            c.Drawer().PointsModifiers->ClickUp();
        } else {
            c.Drawer().PointsModifiers->ClickDown();
        }
        up = !up;
        state.ResumeTiming();
        c.Sheet().UpdateBtn->Push();
    }
    benchdata::Counters(state, c);
    c.CheckQuiet(state);
}

// One of the copy sheet's options changed while it is shown on the listed totals, which writes
// its whole text again.
void BM_CopyRelist(benchmark::State& state) {
    CharacterSheet c(state);
    if (!c.Ready(state)) return;
    c.Sheet().UpdateBtn->Push();
    c.dialogs.modalHandlers.push_back([&](fw::Window&) {
        fw::CheckBox& option = *c.Sheet().CopySheet().HideTotalCheck;
        if (state.range(2)) c.Sheet().CopySheet().SglLineRadio->SetValue(true);
        for (auto _ : state) option.SetValue(!option.Value());
    });
    c.Sheet().CopyBtn->Push();
    benchdata::Counters(state, c);
    state.counters["textLength"] = c.Sheet().CopySheet().CopyEdit->Text().size();
    c.CheckQuiet(state);
}

// The Copy button: the sheet's list handed over and the text written.
void BM_CopyOpen(benchmark::State& state) {
    CharacterSheet c(state);
    if (!c.Ready(state)) return;
    c.Sheet().UpdateBtn->Push();
    for (auto _ : state) c.Sheet().CopyBtn->Push();
    benchdata::Counters(state, c);
    c.CheckQuiet(state);
}

BENCHMARK(BM_ArrowStep)->Apply(benchdata::Scales)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawerShowsClass)->Apply(benchdata::Scales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zero)->Apply(benchdata::Scales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Update)->Apply(benchdata::Scales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAfterStep)->Apply(benchdata::Scales)->Unit(benchmark::kMillisecond);
void CopyScales(benchmark::internal::Benchmark* b) {
    benchdata::ScalesWith(b, "singleLine", {0, 1});
}

BENCHMARK(BM_CopyRelist)->Apply(CopyScales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyOpen)->Apply(benchdata::Scales)->Unit(benchmark::kMillisecond);

}  // namespace
