#include "optionsheets/copytext.h"

#include "fw/text.h"

namespace copytext {

namespace {

const QString kLineBreak = "\n";

QString TotalText(double total) {
    // A negative total brings its own sign.
    return total >= 0 ? "+" + fw::Str(total) : fw::Str(total);
}

}  // namespace

QString Entry(const SimpleSkillInfo& line, const Options& options) {
    const QString ranks = fw::Str(line.ranks);
    const QString total = TotalText(line.total);
    if (options.hideRanks && options.hideTotal) return line.skill;
    if (options.hideRanks) return line.skill + "(" + total + ")";
    if (options.hideTotal) return line.skill + "(" + ranks + ")";
    return line.skill + "(" + ranks + "/" + total + ")";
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
    for (const SimpleSkillInfoPtr& line : lines) {
        if (!line || !(options.showZeroRank || line->ranks > 0)) continue;
        out.text += Entry(*line, options) + separator;
    }
    return out;
}

}  // namespace copytext
