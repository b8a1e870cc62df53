// Opening the feats sheet and asking it for every skill's feat modifier, on the sample rules
// and on a folder 100 times their size (TALLIVAR_LARGE_DATA, default: the folder the build
// writes).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QColor>
#include <memory>

#include "bench/benchdata.h"
#include "fw/dialogs.h"
#include "optionsheets/featwdw.h"
#include "rules/allrules.h"
#include "rules/datafolder.h"
#include "rules/featmod.h"
#include "rules/skills.h"
#include "sheet/characterwdw.h"

namespace {

using benchdata::Large;
using benchdata::Sample;

// The rules of a folder loaded and one character sheet built on them, while it lives.
class LoadedSheet {
public:
    explicit LoadedSheet(const fw::FolderItem& folder) {
        rules::SetDataFolder(folder);
        rules::InitAll();
        status_ = rules::LoadAll();
        sheet_ = std::make_shared<CharacterWdw>("Bench", QColor(200, 220, 255), fw::FolderItem());
    }
    ~LoadedSheet() {
        sheet_.reset();
        rules::ReleaseAll();
    }
    bool Failed() const { return status_ != 0 || !dialogs_.messages.empty(); }
    CharacterWdw& Sheet() { return *sheet_; }

private:
    fw::ScriptedDialogs dialogs_;  // a bad line must not wait for a person
    std::int32_t status_ = 0;
    std::shared_ptr<CharacterWdw> sheet_;
};

// Builds the sheet as a character window does: source boxes, the feat list, the skill pop-up.
void OpenFeatsSheet(benchmark::State& state, const fw::FolderItem& folder) {
    LoadedSheet c(folder);
    std::shared_ptr<featWdw> feats;
    for (auto _ : state) {
        feats = std::make_shared<featWdw>(c.Sheet());
        state.PauseTiming();
        feats.reset();
        // A window's widgets go at the next turn of the event loop, which a benchmark lacks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["feats"] = FeatMod::Feats().Count();
    if (c.Failed()) state.SkipWithError("the rules did not load cleanly");
}

// The feat term of every skill total, with a handful of feats taken.
void ModifiersForEverySkill(benchmark::State& state, const fw::FolderItem& folder) {
    LoadedSheet c(folder);
    featWdw& feats = *c.Sheet().fw;
    for (const char* feat : {"Alertness", "Stealthy", "Athletic", "Negotiator", "Endurance"}) {
        feats.Model().SetRowTicked(feat, true);
    }
    feats.AddFocusSkill("Hide");
    feats.Model().SetRowTicked("Skill Focus[Hide]", true);
    QStringList skills;
    Skills::GetSkillStringArray(skills);
    for (auto _ : state) {
        std::int32_t sum = 0;
        for (const QString& skill : skills) sum += feats.GetModiferForSkill(skill);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["skills"] = skills.size();
    if (c.Failed()) state.SkipWithError("the rules did not load cleanly");
}

void BM_OpenFeatsSheetSample(benchmark::State& state) {
    OpenFeatsSheet(state, Sample());
}
void BM_OpenFeatsSheetLarge(benchmark::State& state) {
    OpenFeatsSheet(state, Large());
}
void BM_FeatModifiersForEverySkillSample(benchmark::State& state) {
    ModifiersForEverySkill(state, Sample());
}
void BM_FeatModifiersForEverySkillLarge(benchmark::State& state) {
    ModifiersForEverySkill(state, Large());
}

BENCHMARK(BM_OpenFeatsSheetSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFeatsSheetLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeatModifiersForEverySkillSample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeatModifiersForEverySkillLarge)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
