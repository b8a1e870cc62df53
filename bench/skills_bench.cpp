// The user's actions on a character's skills: one arrow step in the drawer, the drawer's Zero
// button and the sheet's Update button, for a character with 20 classes, on the sample rules
// and on the folder 100 times their size (TALLIVAR_SAMPLE_DATA, TALLIVAR_LARGE_DATA as in
// rules_bench). Each should take well under a frame.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "bench/benchdata.h"
#include "fw/application.h"
#include "fw/buttons.h"
#include "fw/dialogs.h"
#include "fw/listbox.h"
#include "fw/popups.h"
#include "fw/text.h"
#include "rules/allrules.h"
#include "rules/charclasses.h"
#include "rules/datafolder.h"
#include "rules/rulesfile.h"
#include "rules/skills.h"
#include "sheet/characterwdw.h"
#include "skills/skilldrawer.h"

namespace {

constexpr int kClasses = 20;

using benchdata::Large;
using benchdata::Sample;

// The sample holds fewer than 20 classes: the first ones again under numbered names, as
// make-large-data.sh names its copies.
void EnoughClasses(const fw::FolderItem& folder) {
    QStringList lines;
    rules::ReadRulesLines(folder.Child("Class_Skills.txt"), lines);
    QStringList more = {"#class_skills"};
    for (const QString& line : lines) {
        if (CharClasses::Classes().Count() + more.size() - 1 >= kClasses) break;
        const int colon = fw::InStr(line, ":");
        if (line.startsWith('#') || colon < 2) continue;
        more << fw::Left(line, colon - 1) + " 2" + fw::Mid(line, colon);
    }
    CharClasses::ParseClassLines(more);
}

// A human with 20 classes of level 5, each class with points on the first few of its skills,
// its drawer showing the last class with one of its class skills selected.
struct Character20 {
    explicit Character20(const fw::FolderItem& folder) {
        rules::SetDataFolder(folder);
        rules::InitAll();
        if (rules::LoadAll() != 0) return;
        EnoughClasses(folder);
        sheet = std::make_shared<CharacterWdw>("Bench", QColor(200, 220, 255), fw::FolderItem());
        for (int row = 0; row < sheet->TypePopup->ListCount(); ++row) {
            if (sheet->TypePopup->List(row) == "Humanoid") sheet->TypePopup->Pick(row);
        }
        const QStringList classes = CharClasses::Classes().Keys().mid(0, kClasses);
        for (const QString& cls : classes) sheet->AddClass(cls, 5);
        drawer = sheet->skillWdwDrawer.get();
        drawer->ClassPopup->Pick(drawer->ClassPopup->ListCount() - 1);
        const QString shown = drawer->ClassPopup->Text();
        for (int row = 0; row < drawer->SkillList->ListCount() && skill.isEmpty(); ++row) {
            const QString name = drawer->SkillList->List(row);
            if (!drawer->SkillList->RowIsFolder(row) && sheet->IsClassSkill(shown, name)) {
                skill = name;
                drawer->SkillList->ClickCell(row, 0);
            }
        }
        Spend();
    }
    ~Character20() {
        if (sheet) sheet->Close();
        sheet.reset();
        rules::ReleaseAll();
    }
    // Two points on each of the first skills of every pool.
    void Spend() {
        std::vector<SkillPtr> skills;
        Skills::GetAllSkills(skills, true);
        for (const auto& [cls, pool] : drawer->classSkillPoints) {
            for (size_t i = 0; i < 6 && i < skills.size(); ++i) {
                if (skills[i]->subskill) continue;
                pool->pointsForSkill.SetValue(skills[i]->name, 2);
                pool->pointsSpent += 2;
            }
        }
    }
    bool Ready(benchmark::State& state) const {
        if (!sheet || skill.isEmpty()) state.SkipWithError("the rules did not load");
        return sheet && !skill.isEmpty();
    }

    fw::ScriptedDialogs dialogs;
    fw::Application app;
    std::shared_ptr<CharacterWdw> sheet;
    SkillDrawer* drawer = nullptr;
    QString skill;
};

void Counters(benchmark::State& state, const Character20& c) {
    state.counters["classes"] = c.drawer->classSkillPoints.Count();
    state.counters["drawerRows"] = c.drawer->SkillList->ListCount();
    state.counters["sheetRows"] = c.sheet->SkillList->ListCount();
}

// Up and down in turn, so that every step is taken.
void ArrowStep(benchmark::State& state, const fw::FolderItem& folder) {
    Character20 c(folder);
    if (!c.Ready(state)) return;
    const std::int32_t spent = c.drawer->currentCSD->pointsSpent;
    c.drawer->PointsModifiers->ClickUp();
    const bool taken = c.drawer->currentCSD->pointsSpent == spent + 1;
    c.drawer->PointsModifiers->ClickDown();
    if (!taken || c.drawer->currentCSD->pointsSpent != spent) {
        state.SkipWithError("a step was refused");
        return;
    }
    bool up = true;
    for (auto _ : state) {
        if (up) {
            c.drawer->PointsModifiers->ClickUp();
        } else {
            c.drawer->PointsModifiers->ClickDown();
        }
        up = !up;
    }
    Counters(state, c);
}

void Zero(benchmark::State& state, const fw::FolderItem& folder) {
    Character20 c(folder);
    if (!c.Ready(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        c.Spend();
        state.ResumeTiming();
        c.drawer->ZeroBtn->Push();
    }
    Counters(state, c);
}

// With the list sorted by its totals, the slowest way it is filled.
void Update(benchmark::State& state, const fw::FolderItem& folder) {
    Character20 c(folder);
    if (!c.Ready(state)) return;
    c.sheet->SkillList->ClickHeading(2);
    c.sheet->UpdateBtn->Push();  // each press replaces a full list
    for (auto _ : state) c.sheet->UpdateBtn->Push();
    Counters(state, c);
    if (!c.dialogs.messages.empty()) state.SkipWithError("Update showed a message");
}

void BM_ArrowStepSample(benchmark::State& state) {
    ArrowStep(state, Sample());
}
void BM_ArrowStepLarge(benchmark::State& state) {
    ArrowStep(state, Large());
}
void BM_ZeroSample(benchmark::State& state) {
    Zero(state, Sample());
}
void BM_ZeroLarge(benchmark::State& state) {
    Zero(state, Large());
}
void BM_UpdateSample(benchmark::State& state) {
    Update(state, Sample());
}
void BM_UpdateLarge(benchmark::State& state) {
    Update(state, Large());
}

BENCHMARK(BM_ArrowStepSample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArrowStepLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZeroSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZeroLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateLarge)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
