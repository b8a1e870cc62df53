#pragma once

#include <QString>
#include <QStringView>

#include "fwcore/text.h"

// Cutting values out of rules lines and document lines. Membership in a set ignores case.
namespace StringStuff {

// The part of text before its first character that is in stopChars.
QString FindUntil(const QString& text, const QString& stopChars);
// text without the run of characters of chars at its start.
QString StripLeading(const QString& text, const QString& chars);
// text without the run of characters of chars at its end.
QString StripTrailingChars(const QString& text, const QString& chars);

// The same over views, giving part of text: the rules loaders cut each line without copies.
QStringView FindUntil(QStringView text, QStringView stopChars);
QStringView StripLeading(QStringView text, QStringView chars);
QStringView StripTrailingChars(QStringView text, QStringView chars);

// Calls f with each field of value separated by sep, in order, empty ones included; an empty
// value has none.
template <typename F>
void ForEachField(QStringView value, char16_t sep, F&& f) {
    if (value.isEmpty()) return;
    for (qsizetype start = 0;;) {
        const qsizetype end = fw::IndexOfChar(value, sep, start);
        f(value.sliced(start, (end < 0 ? value.size() : end) - start));
        if (end < 0) return;
        start = end + 1;
    }
}

}  // namespace StringStuff
