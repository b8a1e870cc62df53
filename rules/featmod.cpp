#include "rules/featmod.h"

#include <algorithm>

#include "fw/dialogs.h"
#include "fw/text.h"
#include "rules/datafolder.h"
#include "rules/rulesfile.h"
#include "rules/skills.h"
#include "rules/stringstuff.h"

using namespace fw;

namespace FeatMod {

namespace {

Dictionary<FeatPtr> feats;
QStringList FeatLines;
// Distinct source names, compared whole and ignoring case, in the order first met.
QStringList sources;

void AddSkillFeat(FeatData& feat, const QString& skill, std::int32_t modifier,
                  bool circumstantial = false, const QString& text = QString()) {
    auto s = std::make_shared<SkillFeatData>();
    s->name = skill;
    s->modifier = modifier;
    s->circumstantial = circumstantial;
    s->CircumstanceString = text;
    feat.skillModifier->SetValue(skill, s);
}

// skill[number,Circumstantial,"text"]
void ParseDetailedBonus(FeatData& feat, const QString& field, int bracket) {
    const QString skill = Left(field, bracket - 1);
    const QString after = Mid(field, bracket + 1);
    const QStringList parts = Split(Left(after, Len(after) - 1), ",");
    if (parts.isEmpty() || !Skills::SkillExists(skill)) return;
    const bool circumstantial = parts.size() > 1 && InStr(parts[1], "Circumstantial") > 0;
    QString text;
    if (circumstantial && parts.size() > 2) {
        text = StringStuff::StripLeading(QString(parts[2]).remove(u'"'), " ");
    }
    AddSkillFeat(feat, skill, ToInt32(Val(parts[0])), circumstantial, text);
}

}  // namespace

void Init() {
    feats = Dictionary<FeatPtr>();
}

std::int32_t LoadAllFeats() {
    const FolderItem f = rules::DataFolder().Child("QV_Feats.txt");
    if (!f.Exists()) {
        MsgBox(
            "The 'QV_Feats.txt' file is missing. Tallivar can run without it, but, except for "
            "Skill Focus and Epic Skill Focus, there will be no feats available for selection");
        return 0;
    }
    QStringList lines;
    if (!rules::ReadRulesLines(f, lines)) return 1;
    FeatLines = lines;
    ParseFeatsLines(FeatLines);
    return 0;
}

void ParseFeatsLines(const QStringList& lines) {
    bool inSection = false;
    for (const QString& line : lines) {
        if (line.startsWith(u'#')) {
            // Once open the section stays open: other "#" lines are comments.
            if (InStr(line, "#feats") == 1) inSection = true;
        } else if (inSection) {
            ParseFeatLine(line);
        }
    }
}

void ParseFeatLine(const QString& line) {
    const int p = InStr(line, ":");
    if (p == 0) return;
    auto feat = std::make_shared<FeatData>();
    feat->name = Left(line, p - 1);

    for (const QString& field : Split(Mid(line, p + 1), "\t")) {
        const int plus = InStr(field, "+");
        const int bracket = InStr(field, "[");
        if (bracket > 0) {
            ParseDetailedBonus(*feat, field, bracket);
        } else if (plus > 0) {
            AddSkillFeat(*feat, ReplaceAll(Left(field, plus - 1), "_", " "),
                         ToInt32(Val(Mid(field, plus + 1))));
        }
    }

    feat->source = "SRD";
    if (const int q = InStr(line, "Source="); q > 0) {
        feat->source = StringStuff::FindUntil(Mid(line, q + 7), " \t");
        const bool known = std::any_of(sources.cbegin(), sources.cend(),
                                       [&](const QString& s) { return Same(s, feat->source); });
        // An empty value names no source; the list's own first entry is already "".
        if (!known && !feat->source.isEmpty()) sources << feat->source;
    }

    feats.SetValue(feat->name, feat);
}

void Release() {
    feats.Clear();
    FeatLines.clear();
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
