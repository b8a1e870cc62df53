#include "rules/rulesfile.h"

#include "fwcore/dialogs.h"

namespace rules {

std::unique_ptr<fw::TextInputStream> OpenRulesFile(const fw::FolderItem& file) {
    QString error;
    auto in = file.OpenAsTextFile(&error);
    // A missing file is the caller's to report, or not.
    if (!in && file.Exists()) fw::MsgBox(error);
    return in;
}

bool ReadRulesLines(const fw::FolderItem& file, QStringList& lines) {
    auto in = OpenRulesFile(file);
    if (!in) return false;
    ReadRulesLines(*in, lines);
    in->Close();
    return true;
}

void ReadRulesLines(fw::TextInputStream& in, QStringList& lines) {
    lines += in.ReadLines();
}

RulesText::RulesText(const QStringList& lines) {
    qsizetype size = 0;
    for (const QString& line : lines) size += line.size();
    joined_.reserve(size);
    for (const QString& line : lines) joined_ += line;
    lines_.reserve(static_cast<size_t>(lines.size()));
    qsizetype at = 0;
    for (const QString& line : lines) {
        lines_.push_back(QStringView(joined_).sliced(at, line.size()));
        at += line.size();
    }
}

bool RulesText::Read(const fw::FolderItem& file) {
    lines_.clear();
    joined_.clear();
    in_ = OpenRulesFile(file);
    if (!in_) return false;
    in_->ForEachLine([this](QStringView line) { lines_.push_back(line); });
    return true;
}

QString LineMessage(const QString& message, const QString& fileName, qsizetype line) {
    if (line <= 0) return QStringLiteral("%1 (%2)").arg(message, fileName);
    return QStringLiteral("%1 (%2, line %3)").arg(message, fileName).arg(line);
}

QString SharedTexts::Get(QStringView text) {
    if (text.isEmpty()) return QString();
    if (const auto it = known_.constFind(text); it != known_.cend()) return *it;
    const QString made = text.toString();
    known_.insert(made, made);
    return made;
}

}  // namespace rules
