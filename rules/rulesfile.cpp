#include "rules/rulesfile.h"

namespace rules {

bool ReadRulesLines(const fw::FolderItem& file, QStringList& lines) {
    auto in = file.OpenAsTextFile();
    if (!in) return false;
    ReadRulesLines(*in, lines);
    in->Close();
    return true;
}

void ReadRulesLines(fw::TextInputStream& in, QStringList& lines) {
    do {
        lines << in.ReadLine();
    } while (!in.EndOfFile());
}

}  // namespace rules
