#include "charactermodel/characterfeats.h"

#include <algorithm>

#include "fwcore/text.h"
#include "rules/featmod.h"
#include "rules/records.h"
#include "rules/skills.h"

namespace {

// The skill between a Skill Focus row's first "[" and the "]" after it.
QString FocusSkillOf(const QString& row) {
    const int open = fw::InStr(row, "[");
    if (open == 0) return QString();
    const int close = fw::InStr(open + 1, row, "]");
    return close == 0 ? fw::Mid(row, open + 1) : fw::Mid(row, open + 1, close - open - 1);
}

bool HasPart(std::int32_t bonus, std::int32_t part) {
    return bonus == part || bonus == 13;
}

}  // namespace

QString CharacterFeats::FocusRow(const QString& skill) {
    return "Skill Focus[" + skill + "]";
}

QString CharacterFeats::EpicFocusRow(const QString& skill) {
    return "Epic Skill Focus[" + skill + "]";
}

CharacterFeats::CharacterFeats() {
    sourcesBool.SetValue("SRD", true);
    sources = FeatMod::GetSourcesAsArray();
    for (const QString& source : sources) {
        // The leading "" gets no check box, so its feats must not be hidden for good.
        if (!source.isEmpty()) sourcesBool.SetValue(source, false);
    }
}

bool CharacterFeats::IsListed(const QString& feat) const {
    const FeatPtr data = FeatMod::GetDataForFeat(feat);
    if (!data || fw::InStr(feat, QStringLiteral("Skill Focus")) > 0) return false;
    return sourcesBool.Lookup(data->source, true);
}

std::int32_t CharacterFeats::GetModiferForSkill(const QString& skill) const {
    std::int32_t sum = 0;
    // The totals ask for every skill, so this walks the feats the character has recorded,
    // never the rules' whole list.
    for (const auto& [feat, taken] : featValue) {
        if (!taken || !IsListed(feat)) continue;
        bool circumstantial = false;
        QString circumstance;
        const std::int32_t mod =
            FeatMod::GetSkillModForFeat(feat, skill, circumstantial, circumstance);
        if (mod == -99) {
            bool gives = false;
            if (fw::Same(feat, "Artist")) {
                gives = fw::InStr(skill, "Perform") > 0 ||
                        (!artistFeatSkill.isEmpty() && fw::Same(skill, artistFeatSkill));
            } else if (fw::Same(feat, "Education")) {
                gives =
                    (!EducationFeatSkillOne.isEmpty() && fw::Same(skill, EducationFeatSkillOne)) ||
                    (!EducationFeatSkillTwo.isEmpty() && fw::Same(skill, EducationFeatSkillTwo));
            }
            if (gives) sum = fw::SatAdd(sum, 2);
        } else if (!circumstantial) {
            sum = fw::SatAdd(sum, mod);
        }
    }
    return fw::SatAdd(sum, FocusSkills.Lookup(skill, 0));
}

bool CharacterFeats::Feats_IsClassSkill(const QString& skill) const {
    return featValue.Lookup(QStringLiteral("Education"), false) &&
           fw::InStr(skill, QStringLiteral("Knowledge")) == 1;
}

QStringList CharacterFeats::GetSelectedFeats() const {
    QStringList taken;
    for (const auto& [name, value] : featValue) {
        if (value) taken << name;
    }
    return taken;
}

std::vector<CharacterFeats::Row> CharacterFeats::ListRows() const {
    QStringList names;
    FeatMod::GetFeatListAsArray(names);
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(names.size() + 2 * FocusSkills.Count()));
    for (const QString& name : names) {
        if (IsListed(name)) rows.push_back({name, featValue.Lookup(name, false)});
    }
    for (const auto& [skill, bonus] : FocusSkills) {
        if (skill.isEmpty()) continue;
        rows.push_back({FocusRow(skill), HasPart(bonus, 3)});
        rows.push_back({EpicFocusRow(skill), HasPart(bonus, 10)});
    }
    return rows;
}

void CharacterFeats::SetFocusBonus(const QString& skill, std::int32_t part, bool on) {
    const std::int32_t bonus = FocusSkills.Lookup(skill, 0);
    bool focus = HasPart(bonus, 3);
    bool epic = HasPart(bonus, 10);
    (part == 10 ? epic : focus) = on;
    FocusSkills.SetValue(skill, (focus ? 3 : 0) + (epic ? 10 : 0));
}

void CharacterFeats::SetRowTicked(const QString& row, bool ticked) {
    if (fw::InStr(row, "Skill Focus") > 0) {
        const QString skill = FocusSkillOf(row);
        // A row the sheet shows belongs to a skill with its entry; nothing else gets a bonus.
        if (FocusSkills.HasKey(skill)) {
            SetFocusBonus(skill, fw::InStr(row, "Epic Skill Focus") > 0 ? 10 : 3, ticked);
        }
    }
    featValue.SetValue(row, ticked);
}

bool CharacterFeats::AddFocusSkill(const QString& skill) {
    if (skill.isEmpty() || FocusSkills.HasKey(skill)) return false;
    featValue.SetValue(FocusRow(skill), false);
    featValue.SetValue(EpicFocusRow(skill), false);
    FocusSkills.SetValue(skill, 0);
    return true;
}

void CharacterFeats::SetSourceShown(const QString& source, bool shown) {
    sourcesBool.SetValue(source, shown);
}

bool CharacterFeats::ForgetSkills(const QStringList& removed) {
    bool taken = false;
    for (const QString& skill : removed) {
        if (!FocusSkills.HasKey(skill)) continue;
        for (const QString& row : {FocusRow(skill), EpicFocusRow(skill)}) {
            taken = featValue.Lookup(row, false) || taken;
            featValue.Remove(row);
        }
        FocusSkills.Remove(skill);
    }
    return taken;
}

QString CharacterFeats::FeatLineBody() const {
    QStringList taken = GetSelectedFeats();
    std::stable_sort(taken.begin(), taken.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QString body;
    for (const QString& name : taken) {
        if (name.isEmpty()) continue;
        QString item = name;
        if (fw::Same(name, "Artist")) {
            item += "[" + artistFeatSkill + "]";
        } else if (fw::Same(name, "Mercantile Background")) {
            item += "[" + mercantileFeatSkill + "]";
        } else if (fw::Same(name, "Education")) {
            item += "[" + EducationFeatSkillOne + ";" + EducationFeatSkillTwo + "]";
        }
        body += item + "\t";
    }
    return body;
}

void CharacterFeats::ReadFeatLine(const QString& value) {
    // Only the line's own key: a ":" inside an item is part of the item.
    const QString rest = fw::InStr(value, "Feat:") == 1 ? fw::Mid(value, 6) : value;
    for (const QString& field : fw::Split(rest, "\t")) {
        const QString item = fw::ReplaceAll(field, "_", " ");
        QString name = item;
        if (const int open = fw::InStr(item, "["); open > 0) {
            name = fw::Left(item, open - 1);
            // Up to the closing bracket the writer puts, so that a "]" inside stays.
            QString inner = fw::Mid(item, open + 1);
            if (inner.endsWith(u']')) inner.chop(1);
            // Only the items the writer puts a skill in choose one: "Artistry[x]" and
            // "Lesser Skill Focus[x]" choose nothing.
            if (fw::Same(name, "Mercantile Background")) mercantileFeatSkill = inner;
            if (fw::Same(name, "Artist")) artistFeatSkill = inner;
            if (fw::Same(name, "Education")) {
                EducationFeatSkillOne = fw::NthField(inner, ";", 1);
                EducationFeatSkillTwo = fw::NthField(inner, ";", 2);
            }
            const bool epic = fw::Same(name, "Epic Skill Focus");
            if ((epic || fw::Same(name, "Skill Focus")) && Skills::SkillExists(inner)) {
                AddFocusSkill(inner);
                SetFocusBonus(inner, epic ? 10 : 3, true);
                name += "[" + inner + "]";
            }
        }
        // An empty item, or a bracket without a name, records nothing.
        if (name.trimmed().isEmpty()) continue;
        // A Skill Focus without a skill of the rules is no row and gives nothing.
        if (fw::InStr(name, "Skill Focus") > 0 && fw::InStr(name, "[") == 0) continue;
        featValue.SetValue(name, true);
        // Which sources are shown is not saved: a taken feat must count as it did.
        if (const FeatPtr data = FeatMod::GetDataForFeat(name)) SetSourceShown(data->source, true);
    }
}
