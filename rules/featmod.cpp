#include "rules/featmod.h"

#include <QHash>
#include <algorithm>
#include <vector>

#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "rules/datafolder.h"
#include "rules/rulesfile.h"
#include "rules/skills.h"
#include "rules/stringstuff.h"

using namespace fw;
using namespace Qt::StringLiterals;

namespace FeatMod {

namespace {

Dictionary<FeatPtr> feats;
// Distinct source names, compared whole and ignoring case, in the order first met.
QStringList sources;

// One bonus of a feat's line, as read.
struct Bonus {
    QString skill;
    std::int32_t modifier = 0;
    bool circumstantial = false;
    QString text;
    bool namedExactly = false;  // skill[...]: kept only when the skills hold that skill
};

// What reading one file keeps: the texts feats repeat (the skills they name, sources); the
// feats read, each with the end of its bonuses in held, until the skills are there to check
// them; the tables of bonuses made, found by their bonuses written out, since feats with the
// same bonuses share one; working copies.
struct FeatParse {
    rules::SharedTexts texts;
    std::vector<std::pair<FeatPtr, size_t>> waiting;
    std::vector<Bonus> held;
    QHash<QString, std::shared_ptr<Dictionary<std::shared_ptr<SkillFeatData>>>> bonusTables;
    std::vector<Bonus> bonuses;
    QString key;
    QString work;
};

// The feats ReadFeatsFile read, until CheckFeatSkills gives them their bonuses.
std::unique_ptr<FeatParse> g_read;

void AddSkillFeat(FeatParse& parse, const QString& skill, std::int32_t modifier,
                  bool circumstantial = false, const QString& text = QString(),
                  bool namedExactly = false) {
    parse.held.push_back({skill, modifier, circumstantial, text, namedExactly});
}

// The feat's table of its line's bonuses: one already made for the same bonuses, or a new one.
void SetBonuses(FeatData& feat, FeatParse& parse) {
    QString& key = parse.key;
    key.resize(0);
    for (const Bonus& b : parse.bonuses) {
        key.append(b.skill).append(u'\t');
        key.append(QChar(static_cast<char16_t>(static_cast<std::uint32_t>(b.modifier) >> 16)));
        key.append(QChar(static_cast<char16_t>(static_cast<std::uint32_t>(b.modifier))));
        key.append(b.circumstantial ? u'c' : u'-').append(b.text).append(u'\n');
    }
    auto& table = parse.bonusTables[key];
    if (!table) {
        table = feat.skillModifier;
        table->Reserve(static_cast<int>(parse.bonuses.size()));
        for (const Bonus& b : parse.bonuses) {
            auto s = std::make_shared<SkillFeatData>();
            s->name = b.skill;
            s->modifier = b.modifier;
            s->circumstantial = b.circumstantial;
            s->CircumstanceString = b.text;
            table->SetValue(b.skill, s);
        }
    }
    feat.skillModifier = table;
}

// skill[number,Circumstantial,"text"]
void ParseDetailedBonus(QStringView field, qsizetype bracket, FeatParse& parse) {
    const QStringView after = field.sliced(bracket + 1);
    QStringView parts[3];
    qsizetype count = 0;
    StringStuff::ForEachField(after.first(std::max<qsizetype>(after.size() - 1, 0)), u',',
                              [&](QStringView part) {
                                  if (count < 3) parts[count] = part;
                                  ++count;
                              });
    if (count == 0) return;
    const QString skill = parse.texts.Get(field.first(bracket));
    const bool circumstantial = count > 1 && IndexOfAscii(parts[1], "Circumstantial"_L1) >= 0;
    QString text;
    if (circumstantial && count > 2) {
        QString& unquoted = parse.work;
        unquoted.resize(0);
        unquoted.append(parts[2]);
        unquoted.remove(u'"');
        text = parse.texts.Get(StringStuff::StripLeading(unquoted, u" "));
    }
    AddSkillFeat(parse, skill, ToInt32(Val(parts[0])), circumstantial, text, true);
}

void ParseFeat(QStringView line, FeatParse& parse) {
    const qsizetype p = IndexOfChar(line, u':');
    if (p < 0) return;
    auto feat = std::make_shared<FeatData>();
    feat->name = line.first(p).toString();

    StringStuff::ForEachField(line.sliced(p + 1), u'\t', [&parse](QStringView field) {
        const qsizetype plus = IndexOfChar(field, u'+');
        const qsizetype bracket = IndexOfChar(field, u'[');
        if (bracket >= 0) {
            ParseDetailedBonus(field, bracket, parse);
        } else if (plus >= 0) {
            QString& skill = parse.work;
            skill.resize(0);
            skill.append(field.first(plus));
            skill.replace(u'_', u' ');
            AddSkillFeat(parse, parse.texts.Get(skill), ToInt32(Val(field.sliced(plus + 1))));
        }
    });
    parse.waiting.emplace_back(feat, parse.held.size());

    static const QString kCoreRules = QStringLiteral("SRD");
    feat->source = kCoreRules;
    if (const qsizetype q = IndexOfAscii(line, "Source="_L1); q >= 0) {
        feat->source = parse.texts.Get(StringStuff::FindUntil(line.sliced(q + 7), u" \t"));
        const bool known = std::any_of(sources.cbegin(), sources.cend(),
                                       [&](const QString& s) { return Same(s, feat->source); });
        // An empty value names no source; the list's own first entry is already "".
        if (!known && !feat->source.isEmpty()) sources << feat->source;
    }

    feats.SetValue(feat->name, feat);
}

void ParseFeats(const std::vector<QStringView>& lines) {
    // Each line of the section: once open it stays open, other "#" lines being comments.
    const auto walk = [&lines](auto&& f) {
        bool inSection = false;
        for (const QStringView line : lines) {
            if (line.startsWith(u'#')) {
                if (StartsWithAscii(line, "#feats"_L1)) inSection = true;
            } else if (inSection) {
                f(line);
            }
        }
    };
    int count = 0;
    walk([&count](QStringView) { ++count; });
    feats.Reserve(feats.Count() + count);
    g_read = std::make_unique<FeatParse>();
    g_read->waiting.reserve(static_cast<size_t>(count));
    walk([](QStringView line) { ParseFeat(line, *g_read); });
}

}  // namespace

void Init() {
    feats = Dictionary<FeatPtr>();
}

std::int32_t LoadAllFeats() {
    const std::int32_t status = ReadFeatsFile();
    CheckFeatSkills();
    return status;
}

std::int32_t ReadFeatsFile() {
    g_read.reset();
    const FolderItem f = rules::DataFolder().Child("QV_Feats.txt");
    if (!f.Exists()) {
        MsgBox(
            "The 'QV_Feats.txt' file is missing. Tallivar can run without it, but, except for "
            "Skill Focus and Epic Skill Focus, there will be no feats available for selection");
        return 0;
    }
    rules::RulesText text;
    if (!text.Read(f)) return 1;
    ParseFeats(text.Lines());
    return 0;
}

void CheckFeatSkills() {
    if (!g_read) return;
    FeatParse& parse = *g_read;
    size_t begin = 0;
    for (const auto& [feat, end] : parse.waiting) {
        parse.bonuses.clear();
        for (size_t i = begin; i < end; ++i) {
            const Bonus& b = parse.held[i];
            if (!b.namedExactly || Skills::SkillExists(b.skill)) parse.bonuses.push_back(b);
        }
        SetBonuses(*feat, parse);
        begin = end;
    }
    g_read.reset();
}

void ParseFeatsLines(const QStringList& lines) {
    ParseFeats(rules::RulesText(lines).Lines());
    CheckFeatSkills();
}

void ParseFeatLine(const QString& line) {
    g_read = std::make_unique<FeatParse>();
    ParseFeat(line, *g_read);
    CheckFeatSkills();
}

void Release() {
    g_read.reset();
    feats.Clear();
    sources.clear();
}

void GetFeatListAsArray(QStringList& names) {
    names += feats.Keys();
}

FeatPtr GetDataForFeat(const QString& name) {
    return feats.Lookup(name);
}

std::int32_t GetSkillModForFeat(const QString& feat, const QString& skill, bool& circumstantial,
                                QString& text) {
    if (const FeatPtr f = feats.Lookup(feat)) {
        if (Same(feat, "Artist") || Same(feat, "Education")) return -99;
        if (const auto s = f->skillModifier->Lookup(skill)) {
            circumstantial = s->circumstantial;
            text = s->CircumstanceString;
            return s->modifier;
        }
    }
    circumstantial = false;
    text.clear();
    return 0;
}

QStringList GetSourcesAsArray() {
    if (sources.isEmpty()) return {};
    return QStringList{QString()} + sources;
}

const Dictionary<FeatPtr>& Feats() {
    return feats;
}

}  // namespace FeatMod
