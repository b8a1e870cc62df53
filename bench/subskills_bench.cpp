// Saving a sub-skill added in the sub-skills window while characters are open: the rules
// rewrite the sub-skills file and tell every open sheet, whose pools and drawer follow. Each
// sheet holds the benchmarks' character (benchcharacter.h). Runs on a scratch copy of the rules
// 1, 10 and 100 times the sample's size.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/app.h"
#include "app/charlistwindow.h"
#include "app/subskillwindow.h"
#include "bench/benchcharacter.h"
#include "childwindows/skilldrawer.h"
#include "fw/buttons.h"
#include "fw/listbox.h"
#include "fw/popups.h"
#include "fwcore/dialogs.h"
#include "rules/allrules.h"
#include "rules/datafolder.h"
#include "rules/skills.h"
#include "sheet/characterwdw.h"

namespace {

// Times Update in the sub-skills window after a new row for Craft, on the rules of the
// benchmark's size and growth with state.range(2) sheets open; the row is taken out again, untimed,
// after each run. A hidden drawer lists its rows when next shown, at the cost of choosing its
// class in the pop-up (skills_bench's BM_DrawerShowsClass).
void BM_AddSubSkill(benchmark::State& state) {
    fw::ScriptedDialogs dialogs;
    QTemporaryDir scratch;
    const QDir from(benchdata::Folder(state).AbsolutePath());
    for (const QString& name : from.entryList(QDir::Files)) {
        QFile::copy(from.filePath(name), QDir(scratch.path()).filePath(name));
    }
    {
        App app;  // the shell: it makes the sub-skills window and passes changes to the list
        app.mainCW = std::make_shared<CharListWindow>();
        QString error;
        if (!benchdata::LoadRules(fw::FolderItem(scratch.path()))) error = "the rules did not load";
        for (std::int64_t i = 0; i < state.range(2) && error.isEmpty(); ++i) {
            app.mainCW->charListCombo->SetText(QString("Character %1").arg(i));
            app.mainCW->newBtn->Push();
        }
        // As in the application, only the active sheet's drawer is shown: the last one's.
        std::int64_t shown = 0;
        for (const auto& sheet : app.mainCW->Registry().Values()) {
            if (error.isEmpty()) error = benchdata::MakeCharacter(*sheet);
            sheet->Drawer().Hide();
        }
        if (state.range(2) > 0) {
            app.mainCW->Registry().Values().back()->Drawer().Show();
            for (const auto& sheet : app.mainCW->Registry().Values())
                shown += sheet->Drawer().Visible() ? 1 : 0;
        }
        auto* window = dynamic_cast<SubSkillWindow*>(Skills::SSWindow().get());
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
        } else if (!window || app.mainCW->GetCharCount() != state.range(2)) {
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
            state.counters["drawersShown"] = static_cast<double>(shown);
        }
        if (!dialogs.messages.empty()) state.SkipWithError("a message was shown");
        app.mainCW->DeleteAllWindows();
    }
    rules::ReleaseAll();
    rules::SetDataFolder(fw::FolderItem());
}

void SheetScales(benchmark::internal::Benchmark* b) {
    benchdata::ScalesWith(b, "sheets", {0, 10});
}

BENCHMARK(BM_AddSubSkill)->Apply(SheetScales)->Unit(benchmark::kMillisecond);

}  // namespace
