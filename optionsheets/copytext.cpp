#include "optionsheets/copytext.h"

#include "fw/text.h"

namespace copytext {

namespace {

const QString kLineBreak = "\n";

QString TotalText(double total) {
    // A negative total brings its own sign.
    QString text = fw::Str(total);
    if (total >= 0) text.prepend(u'+');
    return text;
}

}  // namespace

QString Entry(const SimpleSkillInfo& line, const Options& options) {
    if (options.hideRanks && options.hideTotal) return line.skill;
    // Made in one piece: the sheet lists every skill.
    QString entry;
    entry.reserve(line.skill.size() + 16);
    entry += line.skill;
    entry += u'(';
    if (!options.hideRanks) entry += fw::Str(line.ranks);
    if (!options.hideRanks && !options.hideTotal) entry += u'/';
    if (!options.hideTotal) entry += TotalText(line.total);
    entry += u')';
    return entry;
}

Text Build(const std::vector<SimpleSkillInfoPtr>& lines, const QStringList& feats,
           const Options& options) {
    const QString separator = options.singleLine ? QString(", ") : kLineBreak;
    Text out;
    auto heading = [&](const QString& name) {
        out.bold.push_back({static_cast<int>(out.text.size()), static_cast<int>(name.size())});
        out.text += name + kLineBreak;
    };
    if (options.showFeats) {
        heading("Feats");
        for (const QString& feat : feats) out.text += feat + separator;
    }
    out.text += kLineBreak;
    heading("Skills");
    out.text.reserve(out.text.size() + static_cast<qsizetype>(lines.size()) * 32);
    for (const SimpleSkillInfoPtr& line : lines) {
        if (!line || !(options.showZeroRank || line->ranks > 0)) continue;
        out.text += Entry(*line, options);
        out.text += separator;
    }
    return out;
}

}  // namespace copytext
