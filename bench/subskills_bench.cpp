// Saving a sub-skill added in the sub-skills window while characters are open: the rules
// rewrite the sub-skills file and tell every open sheet, whose pools and drawer follow. Runs on
// a scratch copy of the sample folder and of the one 100 times its size (make-large-data.sh).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/app.h"
#include "app/charlistwindow.h"
#include "bench/benchdata.h"
#include "fw/buttons.h"
#include "fw/dialogs.h"
#include "fw/listbox.h"
#include "fw/popups.h"
#include "rules/allrules.h"
#include "rules/datafolder.h"
#include "rules/skills.h"
#include "sheet/characterwdw.h"
#include "skills/subskillwindow.h"

namespace {

// Times Update in the sub-skills window after a new row for Craft, with state.range(0) sheets
// open, each with two classes; the row is taken out again, untimed, after each run.
void AddSubSkill(benchmark::State& state, const fw::FolderItem& folder) {
    fw::ScriptedDialogs dialogs;
    QTemporaryDir scratch;
    const QDir from(folder.AbsolutePath());
    for (const QString& name : from.entryList(QDir::Files)) {
        QFile::copy(from.filePath(name), QDir(scratch.path()).filePath(name));
    }
    {
        App app;  // the shell: it makes the sub-skills window and passes changes to the list
        app.mainCW = std::make_shared<CharListWindow>();
        rules::SetDataFolder(fw::FolderItem(scratch.path()));
        rules::InitAll();
        if (rules::LoadAll() != 0) state.SkipWithError("the rules did not load");
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            app.mainCW->charListCombo->SetText(QString("Character %1").arg(i));
            app.mainCW->newBtn->Push();
        }
        for (const auto& sheet : app.mainCW->Registry().Values()) {
            sheet->AddClass("Wizard", 3);
            sheet->AddClass("Rogue", 2);
        }
        auto* window = dynamic_cast<SubSkillWindow*>(Skills::SSWindow().get());
        if (!window || app.mainCW->GetCharCount() != state.range(0)) {
            state.SkipWithError("no sub-skills window or sheets");
        } else {
            window->SkillList->ClickCell(0, 0);
            for (auto _ : state) {
                state.PauseTiming();
                window->NewBtn->Push();
                window->SubSkillList->TypeInCell(window->SubSkillList->LastIndex(), 0, "Glass");
                state.ResumeTiming();
                window->UpdateBtn->Push();
                state.PauseTiming();
                window->SubSkillList->RemoveRow(window->SubSkillList->LastIndex());
                window->UpdateBtn->Push();
                state.ResumeTiming();
            }
            QStringList names;
            Skills::GetSkillStringArray(names);
            state.counters["skillNames"] = names.size();
            state.counters["sheets"] = app.mainCW->GetCharCount();
        }
        if (!dialogs.messages.empty()) state.SkipWithError("a message was shown");
        app.mainCW->DeleteAllWindows();
    }
    rules::ReleaseAll();
    rules::SetDataFolder(fw::FolderItem());
}

void BM_AddSubSkillSample(benchmark::State& state) {
    AddSubSkill(state, benchdata::Sample());
}
void BM_AddSubSkillLarge(benchmark::State& state) {
    AddSubSkill(state, benchdata::Large());
}

BENCHMARK(BM_AddSubSkillSample)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddSubSkillLarge)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Windows are made, never shown to anyone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
