#include "rules/stringstuff.h"

namespace StringStuff {

namespace {

// Membership in a set, ignoring case. A set of ASCII characters that are no letters is
// matched exactly: only letters fold to another character.
class CharSet {
public:
    explicit CharSet(QStringView set) : set_(set) {
        for (const QChar c : set) {
            if (c.unicode() >= 0x80 || c.isLetter()) plain_ = false;
        }
    }
    bool Holds(QChar c) const {
        if (!plain_) return set_.contains(c, Qt::CaseInsensitive);
        for (const QChar s : set_) {
            if (s == c) return true;
        }
        return false;
    }

private:
    QStringView set_;
    bool plain_ = true;
};

}  // namespace

QStringView FindUntil(QStringView text, QStringView stopChars) {
    const CharSet stop(stopChars);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (stop.Holds(text[i])) return text.first(i);
    }
    return text;
}

QStringView StripLeading(QStringView text, QStringView chars) {
    const CharSet strip(chars);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!strip.Holds(text[i])) return text.sliced(i);
    }
    return text.first(0);
}

QStringView StripTrailingChars(QStringView text, QStringView chars) {
    const CharSet strip(chars);
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (!strip.Holds(text[i])) return text.first(i + 1);
    }
    return text.first(0);
}

// The texts share the whole text when nothing is cut.
QString FindUntil(const QString& text, const QString& stopChars) {
    const QStringView part = FindUntil(QStringView(text), QStringView(stopChars));
    return part.size() == text.size() ? text : part.toString();
}

QString StripLeading(const QString& text, const QString& chars) {
    const QStringView part = StripLeading(QStringView(text), QStringView(chars));
    if (part.isEmpty()) return QString();
    return part.size() == text.size() ? text : part.toString();
}

QString StripTrailingChars(const QString& text, const QString& chars) {
    const QStringView part = StripTrailingChars(QStringView(text), QStringView(chars));
    if (part.isEmpty()) return QString();
    return part.size() == text.size() ? text : part.toString();
}

QString RowOf(const QString& list, const QString& name) {
    for (const QString& row : fw::Split(list, ";")) {
        if (fw::Same(row, name)) return row;
    }
    return QString();
}

}  // namespace StringStuff
