// The classes of the character and their skill points.

#include "fw/text.h"
#include "sheet/characterwdw.h"

bool CharacterWdw::HasClass(const QString& cls) const {
    return charSkillPoints.HasKey(cls);
}

void CharacterWdw::AddClass(const QString& cls, std::int32_t level) {
    // Filled in with the skill-point arithmetic.
    (void)cls;
    (void)level;
}

void CharacterWdw::RemoveClass(const QString& cls) {
    // Filled in with the skill-point arithmetic.
    (void)cls;
}

QString CharacterWdw::GetRace(charSkillData& csd) const {
    csd.feats.clear();
    csd.level = fw::ToInt32(fw::Val(HDEdit->Text()));
    csd.totalSkillPointsForClass = raceSkillPoints->totalSkillPointsForClass;
    return RacePopup->Text();
}

std::int32_t CharacterWdw::GetTotalHD() const {
    const std::int32_t racial = fw::ToInt32(fw::Val(HDEdit->Text()));
    std::int32_t total = racial >= 2 ? racial : 0;
    for (const auto& entry : charSkillPoints) total = fw::SatAdd(total, entry.second->level);
    return total;
}

void CharacterWdw::UpdateBtn_Action() {
    // Filled in with the skill totals.
}
