#include "childwindows/copytext.h"

#include "fwcore/text.h"

namespace copytext {

namespace {

const QString kLineBreak = "\n";

void AppendTotal(QString& out, double total) {
    // A negative total brings its own sign.
    if (total >= 0) out += u'+';
    fw::AppendStr(out, total);
}

// One skill's entry, the name and, unless hidden, its ranks and signed total, as
// "Knowledge(Nature)(1/+0)": straight into the text, since the sheet lists every skill.
void AppendEntry(QString& out, const SimpleSkillInfo& line, const Options& options) {
    out += line.skill;
    if (options.hideRanks && options.hideTotal) return;
    out += u'(';
    if (!options.hideRanks) fw::AppendStr(out, line.ranks);
    if (!options.hideRanks && !options.hideTotal) out += u'/';
    if (!options.hideTotal) AppendTotal(out, line.total);
    out += u')';
}

}  // namespace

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
        AppendEntry(out.text, *line, options);
        out.text += separator;
    }
    return out;
}

}  // namespace copytext
