// The classes of the character and their skill points. The arithmetic is skillpoints'; the
// sheet reads its fields into it and shows what comes out.

#include "fw/text.h"
#include "optionsheets/featwdw.h"
#include "rules/charclasses.h"
#include "rules/races.h"
#include "sheet/characterwdw.h"
#include "sheet/classwindow.h"
#include "sheet/skillpoints.h"
#include "skills/skilldrawer.h"

namespace {

std::int32_t IntValue(const QString& text) {
    return fw::ToInt32(fw::Val(text));
}

}  // namespace

std::int32_t CharacterWdw::HitDice() const {
    return IntValue(HDEdit->Text());
}

skillpoints::Character CharacterWdw::PointsInput() const {
    const QString race = RacePopup->Text();
    skillpoints::Character c;
    c.variableHD = racesModule::RaceHasSkills(race);
    c.pointBonus = racesModule::RaceHasPointBouns(race);
    c.pointsPerHD = racesModule::GetPointsForRace(race);
    c.hitDice = HitDice();
    c.intScore = IntValue(StatEdit(3)->Text());
    c.modifier = fw::Val(SkillPointMod->Text());
    for (int row = 0; row < ClassList->ListCount(); ++row) {
        const QString cls = ClassList->Cell(row, 0);
        c.classes.push_back(
            {cls, IntValue(ClassList->Cell(row, 1)), CharClasses::GetPointsPerLevel(cls)});
    }
    return c;
}

bool CharacterWdw::HasClass(const QString& cls) const {
    return charSkillPoints.HasKey(cls);
}

void CharacterWdw::AddClass(const QString& cls, std::int32_t level) {
    // A nameless class would be saved and make the document unreadable.
    if (level < 1 || cls.isEmpty()) return;
    CharSkillDataPtr rec = charSkillPoints.Lookup(cls);
    if (!rec) {
        rec = std::make_shared<charSkillData>();
        rec->level = level;
        charSkillPoints.SetValue(cls, rec);
        ClassList->AddRow({cls, fw::Str(level)});
    } else {
        if (const int row = GetIndexForClass(cls); row >= 0)
            ClassList->SetCell(row, 1, fw::Str(level));
        rec->level = level;
    }
    SelectFirstClass();
    CalcSkillPoints();

    CharClassPtr data;
    if (CharClasses::GetClassData(cls, data) && data->usesDomains && CWDomainData) {
        CWDomainData->SetValue(cls, std::make_shared<DomainData>());
    }
    if (skillWdwDrawer) skillWdwDrawer->NewClass(cls, rec);
}

void CharacterWdw::RemoveClass(const QString& cls) {
    const int row = GetIndexForClass(cls);
    if (row < 0 || !charSkillPoints.HasKey(cls)) return;
    charSkillPoints.Remove(cls);
    ClassList->RemoveRow(row);
    SelectFirstClass();
    if (ClassWindow* palette = Palette()) palette->ClassRemoved(cls);
    if (skillWdwDrawer) skillWdwDrawer->RemoveClass(cls);
    CalcSkillPoints();
}

std::int32_t CharacterWdw::GetIndexForClass(const QString& cls) const {
    for (int row = 0; row < ClassList->ListCount(); ++row) {
        if (fw::Same(ClassList->Cell(row, 0), cls)) return row;
    }
    return -1;
}

void CharacterWdw::SelectFirstClass() {
    const QString race = RacePopup->Text();
    FirstClass =
        skillpoints::FirstClass(racesModule::RaceHasSkills(race), HitDice(),
                                ClassList->ListCount() > 0 ? ClassList->Cell(0, 0) : QString());
}

std::int32_t CharacterWdw::GetIntModForSkillPoints() const {
    return skillpoints::IntModifier(IntValue(StatEdit(3)->Text()));
}

void CharacterWdw::CalcPointsForClass(const QString& cls) {
    const CharSkillDataPtr rec = charSkillPoints.Lookup(cls);
    if (!rec) return;
    const int row = GetIndexForClass(cls);
    if (row < 0) {
        rec->totalSkillPointsForClass = 0;
        return;
    }
    const std::int32_t points = skillpoints::Compute(PointsInput(), FirstClass).classes[row];
    ClassList->SetCell(row, 2, fw::Str(points));
    rec->totalSkillPointsForClass = points;
}

void CharacterWdw::CalcPointsForRace() {
    raceSkillPoints->totalSkillPointsForClass =
        skillpoints::Compute(PointsInput(), FirstClass).race;
}

void CharacterWdw::CalcSkillPoints() {
    const skillpoints::Character c = PointsInput();
    const skillpoints::Points p = skillpoints::Compute(c, FirstClass);
    raceSkillPoints->totalSkillPointsForClass = p.race;
    for (int row = 0; row < ClassList->ListCount(); ++row) {
        ClassList->SetCell(row, 2, fw::Str(p.classes[row]));
        if (const CharSkillDataPtr rec = charSkillPoints.Lookup(c.classes[row].name)) {
            rec->totalSkillPointsForClass = p.classes[row];
        }
    }
    TotalPtText->SetText(fw::Str(p.total));
}

QString CharacterWdw::GetRace(charSkillData& csd) const {
    csd.feats.clear();
    csd.level = HitDice();
    csd.totalSkillPointsForClass = raceSkillPoints->totalSkillPointsForClass;
    return RacePopup->Text();
}

std::int32_t CharacterWdw::GetTotalHD() const {
    std::vector<std::int32_t> levels;
    for (const auto& entry : charSkillPoints) levels.push_back(entry.second->level);
    return skillpoints::TotalHD(HitDice(), levels);
}

bool CharacterWdw::IsCharSkill(const QString& skill) const {
    const QString race = RacePopup->Text();
    if (racesModule::IsRacialSkill(race, skill)) return true;
    for (int row = 0; row < ClassList->ListCount(); ++row) {
        if (IsClassSkill(ClassList->Cell(row, 0), skill)) return true;
    }
    return fw && fw->Feats_IsClassSkill(skill, race, "");
}

void CharacterWdw::UpdateBtn_Action() {
    // Filled in with the skill totals.
}
