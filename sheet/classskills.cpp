// Whether a skill is a class skill of one of the character's classes: from the skills chosen
// for the Expert, the domains chosen for a domain-using class, or the rules' class table.

#include "fw/text.h"
#include "rules/charclasses.h"
#include "sheet/characterwdw.h"

bool CharacterWdw::IsClassSkill(const QString& cls, const QString& skill) const {
    // The Expert's class skills are the character's own choice, and nothing else counts.
    if (fw::Same(cls, "Expert")) return ExpertSkills && ExpertSkills->Lookup(skill, false);
    CharClassPtr data;
    if (!CharClasses::GetClassData(cls, data)) return false;
    if (data->usesDomains && IsDomainSkill(cls, skill)) return true;
    return CharClasses::IsClassSkill(cls, skill);
}

bool CharacterWdw::IsDomainSkill(const QString& cls, const QString& skill) const {
    if (!CWDomainData) return false;
    const DomainDataPtr d = CWDomainData->Lookup(cls);
    if (!d) return false;
    if (d->animal && fw::Same(skill, "Knowledge(Nature)")) return true;
    if (d->knowledge && fw::InStr(skill, "Knowledge(") > 0) return true;
    if (d->plant && fw::Same(skill, "Knowledge(Nature)")) return true;
    if (d->travel && fw::Same(skill, "Survival")) return true;
    if (d->trickery && fw::InStr("Bluff;Hide;Disguise", skill) > 0) return true;
    return false;
}
