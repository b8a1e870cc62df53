#include "rules/stringstuff.h"

#include "fw/text.h"

namespace StringStuff {

namespace {
// As InStr(set, c) > 0, without making a text of every character tested.
bool InSet(QChar c, const QString& set) {
    return set.contains(c, Qt::CaseInsensitive);
}
}  // namespace

QString FindUntil(const QString& text, const QString& stopChars) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (InSet(text[i], stopChars)) return text.left(i);
    }
    return text;
}

QString StripLeading(const QString& text, const QString& chars) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!InSet(text[i], chars)) return text.mid(i);
    }
    return QString();
}

QString StripTrailingChars(const QString& text, const QString& chars) {
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (!InSet(text[i], chars)) return text.left(i + 1);
    }
    return QString();
}

}  // namespace StringStuff
