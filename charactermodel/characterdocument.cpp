#include "charactermodel/characterdocument.h"

#include <optional>

#include "charactermodel/character.h"
#include "charactermodel/characterfeats.h"
#include "charactermodel/charrecords.h"
#include "charactermodel/skillline.h"
#include "fwcore/exceptions.h"
#include "fwcore/text.h"
#include "rules/charclasses.h"
#include "rules/races.h"
#include "rules/stringstuff.h"

namespace {

const QString kTab = QStringLiteral("\t");
const QString kBlanks = QStringLiteral(" \t");
// The ability fields in the order of the ability index.
const char* const kAbilities[6] = {"Str", "Dex", "Con", "Int", "Wis", "Cha"};

QString Underscored(QString text) {
    text.replace(u' ', u'_');
    return text;
}

// The value of a Race or Ability field: from just after its name (case ignored) to the first
// blank or TAB; none when the name does not occur. The name counts only at the start of the
// text or after a blank or TAB, so a value holding another field's name ("Dex=1Con=5") is not
// taken for that field.
std::optional<QString> Field(const QString& value, const QString& name) {
    for (int p = fw::InStr(value, name); p > 0; p = fw::InStr(p + 1, value, name)) {
        if (p == 1 || kBlanks.contains(value[p - 2])) {
            return StringStuff::FindUntil(fw::Mid(value, p + fw::Len(name)), kBlanks);
        }
    }
    return std::nullopt;
}

// The row of list (";"-joined) that equals name, case ignored; none when no row does.
std::optional<QString> RowOf(const QString& list, const QString& name) {
    for (const QString& row : fw::Split(list, ";")) {
        if (fw::Same(row, name)) return row;
    }
    return std::nullopt;
}

}  // namespace

const QString CharacterDocument::TypeName = QStringLiteral("TallivarChar");
const QString CharacterDocument::Extension = QStringLiteral("tlvc");

CharacterDocument::CharacterDocument(Character& character) : character_(character) {}

CharacterDocument::~CharacterDocument() = default;

// ---------------------------------------------------------------------------------------------
// Writing

QString CharacterDocument::RefusalReason() const {
    const Character& c = character_;
    if (c.Type().isEmpty()) return "no creature type is chosen";
    if (!racesModule::RaceTypeExists(c.Type()))
        return QString("the creature type \"%1\" is not in the rules").arg(c.Type());
    if (c.Race().isEmpty()) return "no race is chosen";
    if (!racesModule::RaceExists(c.Race()))
        return QString("the race \"%1\" is not in the rules").arg(c.Race());
    if (Number(c.HitDiceText()) < 1) return "the hit dice (HD) must be 1 or more";
    for (int i = 0; i < 6; ++i) {
        if (Number(c.ScoreText(i)) < 0)
            return QString("the %1 score must not be negative").arg(kAbilities[i]);
    }
    for (const QString& cls : c.Classes()) {
        if (!CharClasses::ClassExists(cls))
            return QString("the class \"%1\" is not in the rules").arg(cls);
    }
    return QString();
}

QString CharacterDocument::Text() const {
    const Character& c = character_;
    QString out;
    auto line = [&out](const QString& text) {
        out += text;
        out += u'\n';
    };

    line("Version:" + kTab + "v0.9");
    line("Name:" + c.Name());
    QStringList abilities;
    for (int i = 0; i < 6; ++i) abilities << QString(kAbilities[i]) + "=" + c.ScoreText(i);
    line("Ability:" + kTab + abilities.join(kTab));
    line(Underscored("Race:" + kTab + "type=" + c.Type() + kTab + "race=" + c.Race() + kTab +
                     "size=" + c.SizeName() + kTab + "HD=" + c.HitDiceText()));
    // The racial point modifier has a line of its own, which older readers pass over.
    line("SkillPointMod:" + kTab + c.ModifierText());

    QString classes;
    for (const QString& cls : c.Classes()) {
        classes += Underscored(cls + "=" + fw::Str(c.Pool(cls)->level) + kTab);
    }
    line("Class:" + kTab + classes);

    if (c.HasClass("Expert")) {
        QString skills;
        for (const auto& [skill, chosen] : c.ExpertSkills()) {
            if (chosen) skills += skill + kTab;
        }
        line("Expert:" + kTab + skills);
    }

    QString domains;
    for (const auto& [cls, d] : c.Domains()) {
        QString flags;
        if (d && d->plant) flags += "Plant,";
        if (d && d->knowledge) flags += "Knowledge,";
        if (d && d->animal) flags += "Animal,";
        if (d && d->travel) flags += "Travel,";
        if (d && d->trickery) flags += "Trickery,";
        domains += Underscored(cls + "[" + flags + "]" + kTab);
    }
    line("Domain:" + kTab + domains);

    line("Feat:" + kTab + Underscored(GetFeatsStringForSave()));
    out += "Skill:" + kTab;
    line(Underscored(GetSkillStringForSave()));
    return out;
}

bool CharacterDocument::Save(const fw::FolderItem& f, QString* error) const {
    QString why = RefusalReason();
    if (why.isEmpty()) {
        // Made before the file is opened: the new file is there for as short a time as can be.
        const QString text = Text();
        if (const auto out = f.CreateTextFile(&why)) {
            out->Write(text);
            if (out->Close(&why)) return true;
        }
        if (why.isEmpty()) why = "the file could not be written";
    }
    if (error) *error = why;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Reading

QString CharacterDocument::ReadHeader(fw::TextInputStream& in) {
    const QString first = in.ReadLine();
    if (fw::InStr(first, "Version:") != 1)
        throw fw::UnsupportedFormatException("Invalid Character File");
    // The "v" is lowercase: an uppercase one names no version this program knows.
    const QString rest = fw::Mid(first, 9);
    const int v = fw::InStrB(rest, "v");
    if (v == 0) {
        throw fw::UnsupportedFormatException("Tallivar cannot determine version of Character File");
    }
    if (Number(fw::Mid(rest, v + 1)) != 0.9) {
        throw fw::UnsupportedFormatException(
            "The version number of this Character File cannot be used by this version of "
            "Tallivar");
    }
    do {
        const QString line = in.ReadLine();
        if (fw::InStr(line, "Name:") > 0) {
            return StringStuff::StripLeading(
                StringStuff::StripTrailingChars(fw::Mid(line, 6), kBlanks), kBlanks);
        }
    } while (!in.EndOfFile());
    return QString();
}

void CharacterDocument::Open(const fw::FolderItem& f) {
    QString error;
    const auto in = f.OpenAsTextFile(&error, kMaxBytes);
    if (!in) throw fw::UnreadableFileException(error.toStdString());
    Read(*in);
}

std::shared_ptr<Character> CharacterDocument::Load(const fw::FolderItem& f, bool* replaced) {
    QString error;
    const auto in = f.OpenAsTextFile(&error, kMaxBytes);
    if (!in) throw fw::UnreadableFileException(error.toStdString());
    if (replaced) *replaced = in->SomeBytesReplaced();
    auto character = std::make_shared<Character>();
    character->SetName(ReadHeader(*in));
    in->Rewind();
    CharacterDocument(*character).Read(*in);
    return character;
}

void CharacterDocument::Read(fw::TextInputStream& in) {
    Read(in.ReadLines());
    character_.ClearChanged();
}

void CharacterDocument::Read(const QStringList& lines) {
    struct Reader {
        const char* key;
        void (CharacterDocument::*read)(const QString&);
    };
    static const Reader readers[] = {
        {"race", &CharacterDocument::ParseRaceLine},
        {"ability", &CharacterDocument::ParseAbilityLine},
        {"class", &CharacterDocument::ParseClassLine},
        {"skillpointmod", &CharacterDocument::ParseSkillPointModLine},
        {"feat", &CharacterDocument::SetFeatsFromFile},
        {"skill", &CharacterDocument::SetSkillsFromFile},
        {"domain", &CharacterDocument::ParseDomainLine},
        {"expert", &CharacterDocument::ParseExpertLine},
    };
    for (qsizetype number = 1; number <= lines.size(); ++number) {
        const QString& line = lines[number - 1];
        const int colon = fw::InStr(line, ":");
        if (colon == 0) continue;
        const QString key = fw::Left(line, colon - 1);
        const QString value = fw::Mid(line, colon + 1);
        for (const Reader& r : readers) {
            if (!fw::Same(key, r.key)) continue;
            // The message names the line refused.
            try {
                (this->*r.read)(value);
            } catch (InvalidRaceException& e) {
                e.line = number;
                throw;
            } catch (InvalidCharFormatException& e) {
                e.line = number;
                throw;
            }
            break;
        }
    }
}

void CharacterDocument::ParseRaceLine(const QString& value) {
    const std::optional<QString> typeField = Field(value, "Type=");
    if (!typeField) return;
    const QString type = KnownName(*typeField, racesModule::RaceTypeExists);
    if (!character_.ChooseType(type)) throw InvalidRaceException();

    const std::optional<QString> raceField = Field(value, "Race=");
    if (!raceField) return;
    const QString race = KnownName(*raceField, racesModule::RaceExists);
    if (!racesModule::RaceExists(race)) throw InvalidRaceException();
    // A race of another creature type leaves the type's first race chosen.
    if (const auto row = RowOf(racesModule::GetRaceListForType(character_.Type()), race))
        character_.ChooseRace(*row);

    if (const std::optional<QString> hd = Field(value, "HD=")) {
        if (Number(*hd) < 1) throw InvalidCharFormatException();
        character_.SetHitDice(*hd);
    }
    if (const std::optional<QString> size = Field(value, "Size=")) {
        const QStringList& sizes = Character::SizeNames();
        for (int i = 0; i < sizes.size(); ++i) {
            if (fw::Same(sizes[i], *size)) {
                character_.SetSize(i);
                break;
            }
        }
    }
}

void CharacterDocument::ParseAbilityLine(const QString& value) {
    for (int i = 0; i < 6; ++i) {
        const std::optional<QString> score = Field(value, QString(kAbilities[i]) + "=");
        if (!score) continue;
        if (Number(*score) < 0) throw InvalidCharFormatException();
        character_.SetScore(i, *score);
    }
}

void CharacterDocument::ParseClassLine(const QString& value) {
    for (const QString& item : fw::Split(StringStuff::StripLeading(value, kBlanks), kTab)) {
        const QString written = fw::NthField(item, "=", 1);
        if (written.isEmpty()) continue;
        const QString cls = KnownName(written, CharClasses::ClassExists);
        if (!CharClasses::ClassExists(cls)) throw InvalidCharFormatException();
        // A level below 1 adds nothing.
        character_.AddClass(cls, fw::ToInt32(Number(fw::NthField(item, "=", 2))));
    }
}

void CharacterDocument::ParseSkillPointModLine(const QString& value) {
    character_.SetModifier(
        StringStuff::FindUntil(StringStuff::StripLeading(value, kBlanks), kBlanks));
}

void CharacterDocument::ParseDomainLine(const QString& value) {
    const fw::Dictionary<DomainDataPtr>& domains = character_.Domains();
    for (const QString& entry : fw::Split(value, kTab)) {
        const int bracket = fw::InStr(entry, "[");
        if (bracket == 0) continue;
        // Only the classes the character has been given domains for; flags are only set.
        const QString cls = KnownName(fw::Left(entry, bracket - 1),
                                      [&](const QString& n) { return domains.HasKey(n); });
        if (!domains.HasKey(cls)) continue;
        QString flags = fw::Mid(entry, bracket + 1);
        if (flags.endsWith(u']')) flags.chop(1);
        static const std::pair<const char*, bool DomainData::*> kDomains[] = {
            {"Animal", &DomainData::animal}, {"Knowledge", &DomainData::knowledge},
            {"Plant", &DomainData::plant},   {"Trickery", &DomainData::trickery},
            {"Travel", &DomainData::travel},
        };
        for (const QString& word : fw::Split(flags, ",")) {
            for (const auto& [name, domain] : kDomains) {
                if (fw::Same(word, name)) character_.SetDomain(cls, domain, true);
            }
        }
    }
}

void CharacterDocument::ParseExpertLine(const QString& value) {
    const QString text =
        StringStuff::StripLeading(StringStuff::StripTrailingChars(value, kBlanks), kBlanks);
    QStringList chosen;
    for (const QString& skill : fw::Split(text, kTab)) {
        if (!skill.isEmpty()) chosen << skill;
    }
    character_.SetExpertSkills(chosen);
}

// ---------------------------------------------------------------------------------------------
// The Feat and Skill lines

QString CharacterDocument::GetFeatsStringForSave() const {
    return character_.Feats().FeatLineBody();
}

void CharacterDocument::SetFeatsFromFile(const QString& value) {
    character_.EditFeats([&value](CharacterFeats& feats) { feats.ReadFeatLine(value); });
}

QString CharacterDocument::GetSkillStringForSave() const {
    return SkillLine::GetSkillStringForSave(character_);
}

void CharacterDocument::SetSkillsFromFile(const QString& value) {
    SkillLine::SetSkillsFromFile(character_, value);
}

// ---------------------------------------------------------------------------------------------
// Shared by the line readers

double CharacterDocument::Number(const QString& text) {
    return fw::Val(StringStuff::StripLeading(text, kBlanks));
}

QString CharacterDocument::KnownName(const QString& written,
                                     const std::function<bool(const QString&)>& known) {
    static const QString kUnderscore = QStringLiteral("_");
    static const QString kBlank = QStringLiteral(" ");
    const QString blanked = fw::ReplaceAll(written, kUnderscore, kBlank);
    if (blanked == written || known(blanked)) return blanked;
    return known(written) ? written : blanked;
}
