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

bool SameChoice(const QString& chosen, const QString& skill) {
    return !chosen.isEmpty() && fw::Same(chosen, skill);
}

// Where a choice names a removed sub-skill: its new name after a rename, else nothing.
// True when the choice changed.
bool FollowRemoval(QString& chosen, const std::vector<std::pair<QString, QString>>& renamed,
                   const QStringList& removed) {
    if (chosen.isEmpty()) return false;
    for (const auto& [from, to] : renamed) {
        if (fw::Same(chosen, from)) {
            chosen = to;
            return true;
        }
    }
    for (const QString& name : removed) {
        if (fw::Same(chosen, name)) {
            chosen.clear();
            return true;
        }
    }
    return false;
}

}  // namespace

QString CharacterFeats::FocusRow(const QString& skill) {
    return "Skill Focus[" + skill + "]";
}

QString CharacterFeats::EpicFocusRow(const QString& skill) {
    return "Epic Skill Focus[" + skill + "]";
}

CharacterFeats::CharacterFeats() {
    sourcesBool_.SetValue("SRD", true);
    sources_ = FeatMod::GetSourcesAsArray();
    for (const QString& source : sources_) {
        // The leading "" gets no check box, so its feats must not be hidden for good.
        if (!source.isEmpty()) sourcesBool_.SetValue(source, false);
    }
}

bool CharacterFeats::IsListed(const QString& feat) const {
    const FeatPtr data = FeatMod::GetDataForFeat(feat);
    if (!data || fw::InStr(feat, QStringLiteral("Skill Focus")) > 0) return false;
    return SourceShown(data->source);
}

std::int32_t CharacterFeats::GetModiferForSkill(const QString& skill) const {
    std::int32_t sum = 0;
    // The totals ask for every skill, so this walks the feats the character has recorded,
    // never the rules' whole list.
    for (const auto& [feat, taken] : featValue_) {
        if (!taken || !IsListed(feat)) continue;
        bool circumstantial = false;
        QString circumstance;
        const std::int32_t mod =
            FeatMod::GetSkillModForFeat(feat, skill, circumstantial, circumstance);
        if (mod == FeatMod::kBonusForChosenSkills) {
            bool gives = false;
            if (fw::Same(feat, "Artist")) {
                gives = fw::InStr(skill, "Perform") > 0 || SameChoice(artistFeatSkill_, skill);
            } else if (fw::Same(feat, "Education")) {
                gives = SameChoice(educationFeatSkillOne_, skill) ||
                        SameChoice(educationFeatSkillTwo_, skill);
            }
            if (gives) sum = fw::SatAdd(sum, 2);
        } else if (!circumstantial) {
            sum = fw::SatAdd(sum, mod);
        }
    }
    return fw::SatAdd(sum, focusSkills_.Lookup(skill, 0));
}

bool CharacterFeats::Feats_IsClassSkill(const QString& skill) const {
    return Taken(QStringLiteral("Education")) && fw::InStr(skill, QStringLiteral("Knowledge")) == 1;
}

QStringList CharacterFeats::GetSelectedFeats() const {
    QStringList taken;
    for (const auto& [name, value] : featValue_) {
        if (value) taken << name;
    }
    return taken;
}

std::vector<CharacterFeats::Row> CharacterFeats::ListRows() const {
    QStringList names;
    FeatMod::GetFeatListAsArray(names);
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(names.size() + 2 * focusSkills_.Count()));
    for (const QString& name : names) {
        if (IsListed(name)) rows.push_back({name, Taken(name)});
    }
    for (const auto& [skill, bonus] : focusSkills_) {
        if (skill.isEmpty()) continue;
        rows.push_back({FocusRow(skill), HasPart(bonus, 3)});
        rows.push_back({EpicFocusRow(skill), HasPart(bonus, 10)});
    }
    return rows;
}

void CharacterFeats::SetFocusBonus(const QString& skill, std::int32_t part, bool on) {
    const std::int32_t bonus = focusSkills_.Lookup(skill, 0);
    bool focus = HasPart(bonus, 3);
    bool epic = HasPart(bonus, 10);
    (part == 10 ? epic : focus) = on;
    focusSkills_.SetValue(skill, (focus ? 3 : 0) + (epic ? 10 : 0));
}

void CharacterFeats::SetRowTicked(const QString& row, bool ticked) {
    if (fw::InStr(row, "Skill Focus") > 0) {
        const QString skill = FocusSkillOf(row);
        // A row the sheet shows belongs to a skill with its entry; nothing else gets a bonus.
        if (focusSkills_.HasKey(skill)) {
            SetFocusBonus(skill, fw::InStr(row, "Epic Skill Focus") > 0 ? 10 : 3, ticked);
        }
    }
    featValue_.SetValue(row, ticked);
}

bool CharacterFeats::AddFocusSkill(const QString& skill) {
    if (skill.isEmpty() || focusSkills_.HasKey(skill)) return false;
    featValue_.SetValue(FocusRow(skill), false);
    featValue_.SetValue(EpicFocusRow(skill), false);
    focusSkills_.SetValue(skill, 0);
    return true;
}

void CharacterFeats::SetSourceShown(const QString& source, bool shown) {
    sourcesBool_.SetValue(source, shown);
}

// ---------------------------------------------------------------------------------------------
// Artist's and Education's choices

QStringList CharacterFeats::ArtistCandidates() {
    static const QStringList crafts = {"Craft(Calligraphy)", "Craft(Painting)", "Craft(Sculpture)",
                                       "Craft(Weaving)"};
    QStringList held;
    for (const QString& craft : crafts) {
        if (Skills::SkillExists(craft)) held << craft;
    }
    return held;
}

QStringList CharacterFeats::EducationCandidates() {
    QStringList names;
    for (const QString& sub : Skills::GetSubSkillList("Knowledge")) {
        if (!sub.isEmpty()) names << "Knowledge(" + sub + ")";
    }
    return names;
}

void CharacterFeats::StartArtistChoice() {
    artistFeatSkill_.clear();
    artistChoiceWanted_ = false;
}

void CharacterFeats::StartEducationChoice() {
    educationFeatSkillOne_.clear();
    educationFeatSkillTwo_.clear();
    educationChoiceWanted_ = false;
}

bool CharacterFeats::ChooseArtistSkill(const QString& skill) {
    if (!artistFeatSkill_.isEmpty()) return false;
    const QStringList candidates = ArtistCandidates();
    const auto at = std::find_if(candidates.begin(), candidates.end(),
                                 [&](const QString& c) { return fw::Same(c, skill); });
    if (at == candidates.end()) return false;
    artistFeatSkill_ = *at;
    artistChoiceWanted_ = false;
    return true;
}

bool CharacterFeats::ChooseEducationSkill(const QString& skill) {
    if (!educationFeatSkillTwo_.isEmpty() || SameChoice(educationFeatSkillOne_, skill)) {
        return false;
    }
    const QStringList candidates = EducationCandidates();
    const auto at = std::find_if(candidates.begin(), candidates.end(),
                                 [&](const QString& c) { return fw::Same(c, skill); });
    if (at == candidates.end()) return false;
    (educationFeatSkillOne_.isEmpty() ? educationFeatSkillOne_ : educationFeatSkillTwo_) = *at;
    if (!educationFeatSkillTwo_.isEmpty()) educationChoiceWanted_ = false;
    return true;
}

bool CharacterFeats::ArtistChoiceWanted() const {
    return artistChoiceWanted_ && Taken(QStringLiteral("Artist"));
}

bool CharacterFeats::EducationChoiceWanted() const {
    return educationChoiceWanted_ && Taken(QStringLiteral("Education"));
}

// ---------------------------------------------------------------------------------------------
// Sub-skill edits

bool CharacterFeats::SubSkillsChanged(const std::vector<std::pair<QString, QString>>& renamed,
                                      const QStringList& removed) {
    bool changed = false;
    for (const QString& skill : removed) {
        if (!focusSkills_.HasKey(skill)) continue;
        for (const QString& row : {FocusRow(skill), EpicFocusRow(skill)}) {
            changed = Taken(row) || changed;
            featValue_.Remove(row);
        }
        focusSkills_.Remove(skill);
    }
    if (FollowRemoval(artistFeatSkill_, renamed, removed)) {
        changed = true;
        if (artistFeatSkill_.isEmpty()) artistChoiceWanted_ = true;
    }
    const bool one = FollowRemoval(educationFeatSkillOne_, renamed, removed);
    const bool two = FollowRemoval(educationFeatSkillTwo_, renamed, removed);
    if (one || two) {
        changed = true;
        // Two skills or none: a choice that lost one is made again whole.
        if (educationFeatSkillOne_.isEmpty() || educationFeatSkillTwo_.isEmpty()) {
            StartEducationChoice();
            educationChoiceWanted_ = true;
        }
    }
    return changed;
}

// ---------------------------------------------------------------------------------------------
// The "Feat:" line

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
            item += "[" + artistFeatSkill_ + "]";
        } else if (fw::Same(name, "Mercantile Background")) {
            item += "[" + mercantileFeatSkill_ + "]";
        } else if (fw::Same(name, "Education")) {
            item += "[" + educationFeatSkillOne_ + ";" + educationFeatSkillTwo_ + "]";
        }
        body += item + "\t";
    }
    return body;
}

QStringList CharacterFeats::ReadFeatLine(const QString& value) {
    QStringList leftOut;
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
            if (fw::Same(name, "Mercantile Background")) mercantileFeatSkill_ = inner;
            if (fw::Same(name, "Artist")) artistFeatSkill_ = inner;
            if (fw::Same(name, "Education")) {
                educationFeatSkillOne_ = fw::NthField(inner, ";", 1);
                educationFeatSkillTwo_ = fw::NthField(inner, ";", 2);
            }
            const bool epic = fw::Same(name, "Epic Skill Focus");
            if (epic || fw::Same(name, "Skill Focus")) {
                if (Skills::SkillExists(inner)) {
                    AddFocusSkill(inner);
                    SetFocusBonus(inner, epic ? 10 : 3, true);
                    name += "[" + inner + "]";
                } else if (!inner.isEmpty()) {
                    leftOut << name + "[" + inner + "]";
                }
            }
        }
        // An empty item, or a bracket without a name, records nothing.
        if (name.trimmed().isEmpty()) continue;
        // A Skill Focus without a skill of the rules is no row and gives nothing.
        if (fw::InStr(name, "Skill Focus") > 0 && fw::InStr(name, "[") == 0) continue;
        featValue_.SetValue(name, true);
        // Which sources are shown is not saved: a taken feat must count as it did.
        if (const FeatPtr data = FeatMod::GetDataForFeat(name)) SetSourceShown(data->source, true);
    }
    return leftOut;
}
