#pragma once

// The character the action benchmarks work on: a human of 20 classes at level 20 with points
// on every skill of the rules (every sub-skill apart), one point each from the classes' pools
// in turn, bought as the drawer's arrows buy them. Its Int (80, or more for rules with more
// than 6,000 skill names) leaves every pool points to spare.

#include <benchmark/benchmark.h>

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "bench/benchdata.h"
#include "charactermodel/opendocuments.h"
#include "charactermodel/skillline.h"
#include "childwindows/skilldrawer.h"
#include "fw/application.h"
#include "fw/listbox.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "fwcore/dialogs.h"
#include "fwcore/files.h"
#include "fwcore/text.h"
#include "rules/allrules.h"
#include "rules/charclasses.h"
#include "rules/datafolder.h"
#include "rules/rulesfile.h"
#include "rules/skills.h"
#include "sheet/characterwdw.h"

namespace benchdata {

constexpr int kClasses = 20;
constexpr std::int32_t kLevel = 20;

// The sample holds fewer than 20 classes: the first ones again under numbered names, as
// make-large-data.sh names its copies.
inline void EnoughClasses(const fw::FolderItem& folder) {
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

// Loads every rules file of the folder, with classes enough; false when a loader failed.
inline bool LoadRules(const fw::FolderItem& folder) {
    rules::SetDataFolder(folder);
    rules::ReleaseAll();
    rules::InitAll();
    if (rules::LoadAll() != 0) return false;
    EnoughClasses(folder);
    return CharClasses::Classes().Count() >= kClasses;
}

// A new character as New makes one.
inline std::shared_ptr<Character> NewBenchCharacter(const QString& name = "Bench") {
    auto character = std::make_shared<Character>();
    character->StartNew(name);
    return character;
}

// Every pool's points, to put back what an action took: read back as a document's "Skill:"
// line is, which puts each entry's points back in its pool.
class PoolsSnapshot {
public:
    explicit PoolsSnapshot(Character& character)
        : character_(character), line_(SkillLine::GetSkillStringForSave(character)) {}
    void Restore() const { SkillLine::SetSkillsFromFile(character_, line_); }

private:
    Character& character_;
    QString line_;
};

// Makes the sheet's character the benchmarks' one, through the sheet's own handlers, and
// leaves its drawer on the last class with one of that class's skills selected. Returns why
// it could not, or "".
inline QString MakeCharacter(CharacterWdw& sheet) {
    for (int row = 0; row < sheet.TypePopup->ListCount(); ++row) {
        if (sheet.TypePopup->List(row) == "Humanoid") sheet.TypePopup->Pick(row);
    }
    // A class's pool holds at least (Int bonus) x 20 points: one for every name of its share.
    QStringList names;
    Skills::GetSkillStringArray(names);
    const qsizetype bonus = names.size() / (kClasses * kLevel) + 2;
    sheet.StatEdit(3)->SetText(QString::number(std::max<qsizetype>(80, 10 + 2 * bonus)));
    for (const QString& cls : CharClasses::Classes().Keys().mid(0, kClasses)) {
        sheet.Model().AddClass(cls, kLevel);
    }
    SkillDrawer& drawer = sheet.Drawer();
    Character& character = sheet.Model();
    const std::shared_ptr<fw::Dictionary<double>> every = character.RanksForAllSkills();
    const QStringList classes = character.Classes();
    if (classes.size() != kClasses) return "the character lacks classes";
    qsizetype next = 0;
    for (const auto& [skill, ranks] : *every) {
        const QString& cls = classes[next++ % classes.size()];
        if (!character.SpendPoints(Character::PoolName::Class(cls), skill, true, 1).taken)
            return "a point on " + skill + " was refused";
    }

    drawer.Show();
    drawer.ClassPopup->Pick(drawer.ClassPopup->ListCount() - 1);
    const QString shown = drawer.ClassPopup->Text();
    const charSkillData* pool = character.Pool(shown);
    for (int row = 0; row < drawer.SkillList->ListCount(); ++row) {
        const QString name = drawer.SkillList->List(row);
        if (!drawer.SkillList->RowIsFolder(row) && character.IsClassSkill(shown, name)) {
            drawer.SkillList->ClickCell(row, 0);
            return pool && pool->PointsLeft() > 0 ? QString() : "the shown pool has no point left";
        }
    }
    return "the shown class has no skill of its own";
}

// Windows go by deleteLater, at a turn of the event loop that a benchmark lacks.
inline void ReleaseWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The rules of the benchmark's folder (its arguments as Scales gives them) loaded, and one
// sheet holding the benchmarks' character, while it lives.
class CharacterSheet {
public:
    explicit CharacterSheet(const benchmark::State& state) {
        if (!LoadRules(Folder(state))) {
            error_ = "the rules did not load";
            return;
        }
        auto character = std::make_shared<Character>();
        character->StartNew("Bench");
        sheet_ = std::make_shared<CharacterWdw>(documents_.Add(character), QColor(200, 220, 255));
        error_ = MakeCharacter(*sheet_);
    }
    ~CharacterSheet() {
        if (sheet_) sheet_->Close();
        sheet_.reset();
        ReleaseWindows();
        rules::ReleaseAll();
    }
    CharacterSheet(const CharacterSheet&) = delete;
    CharacterSheet& operator=(const CharacterSheet&) = delete;

    // False, the benchmark skipped with the reason, when the character could not be made.
    bool Ready(benchmark::State& state) const {
        if (!error_.isEmpty()) state.SkipWithError(error_.toStdString().c_str());
        return error_.isEmpty();
    }
    // A message shown while the benchmark ran fails it.
    void CheckQuiet(benchmark::State& state) const {
        if (!dialogs.messages.empty())
            state.SkipWithError(dialogs.messages.front().toStdString().c_str());
    }
    CharacterWdw& Sheet() { return *sheet_; }
    SkillDrawer& Drawer() { return sheet_->Drawer(); }

    fw::ScriptedDialogs dialogs;  // a bad line or a failed save must not wait for a person

private:
    fw::Application app_;
    QString error_;
    OpenDocuments documents_;
    std::shared_ptr<CharacterWdw> sheet_;
};

// What the benchmarks report of the character.
inline void Counters(benchmark::State& state, CharacterSheet& c) {
    state.counters["skills"] = c.Sheet().Model().RanksForAllSkills()->Count();
    state.counters["drawerRows"] = c.Drawer().SkillList->ListCount();
    state.counters["sheetRows"] = c.Sheet().SkillList->ListCount();
}

}  // namespace benchdata
