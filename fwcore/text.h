#pragma once

// Text and number functions with the semantics the rest of the program is written against:
// positions count from 1, comparisons ignore case unless the name ends in B (byte-exact),
// and nothing here depends on the locale.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace fw {

using String = QString;

// Case-insensitive equality, the meaning of "=" on texts.
bool Same(const String& a, const String& b);

// Position (from 1) of find in source at or after start, ignoring case; 0 when absent or
// when find is empty.
int InStr(const String& source, const String& find);
int InStr(int start, const String& source, const String& find);
// As InStr, but exact (case matters).
int InStrB(const String& source, const String& find);
int InStrB(int start, const String& source, const String& find);

// InStr for a find of ASCII characters over a view, counted from 0: the position of find in
// source at or after from, case ignored, or -1. No character is folded to compare: the only
// ones beyond ASCII that fold into it (long s, the Kelvin sign) are matched as such.
qsizetype IndexOfAscii(QStringView source, QLatin1StringView find, qsizetype from = 0);
// Whether text begins with the ASCII find, case ignored as IndexOfAscii ignores it.
bool StartsWithAscii(QStringView text, QLatin1StringView find);
// The position (from 0) of c in text at or after from, or -1: a character compared as it is,
// without the detour of QStringView::indexOf through a text search.
inline qsizetype IndexOfChar(QStringView text, char16_t c, qsizetype from = 0) {
    const char16_t* p = text.utf16();
    for (qsizetype i = std::max<qsizetype>(from, 0); i < text.size(); ++i) {
        if (p[i] == c) return i;
    }
    return -1;
}

namespace scan {

constexpr std::uint64_t kOnes = 0x0001000100010001u;
constexpr std::uint64_t kHighs = 0x8000800080008000u;

// Whether one of four characters read as a word is 0.
inline bool HasZero(std::uint64_t v) {
    return ((v - kOnes) & ~v & kHighs) != 0;
}

// The position of the first of the characters cs in text from at on, or -1; four characters
// at a time while none of them is one. Inline: the line reader calls it for every line.
template <typename... C>
qsizetype IndexOfAnyFrom(const char16_t* text, qsizetype size, qsizetype at, C... cs) {
    for (std::uint64_t block; at + 4 <= size; at += 4) {
        std::memcpy(&block, text + at, sizeof block);
        if ((HasZero(block ^ (kOnes * cs)) || ...)) break;
    }
    for (; at < size; ++at) {
        if (((text[at] == cs) || ...)) return at;
    }
    return -1;
}

}  // namespace scan

// The position (from 0) of the first "\n" or "\r" in text at or after from, or -1: what
// reading a line scans.
inline qsizetype IndexOfLineEnd(QStringView text, qsizetype from = 0) {
    return scan::IndexOfAnyFrom(text.utf16(), text.size(), std::max<qsizetype>(from, 0), u'\n',
                                u'\r');
}

int Len(const String& s);
String Left(const String& s, int count);
String Right(const String& s, int count);
// The text cut to at most count characters, never between the two halves of a character
// beyond the first 65,536 (it then keeps one fewer).
String CutToLength(const String& s, qsizetype count);
// Characters from start (1-based) to the end, or count of them; "" outside the text.
String Mid(const String& s, int start);
String Mid(const String& s, int start, int count);

int Asc(const String& s);
String Chr(int code);

// Fields are counted from 1 and separated by sep (matched ignoring case); empty fields are
// kept and an empty text has no field.
int CountFields(const String& s, const String& sep);
String NthField(const String& s, const String& sep, int n);
// As the fields above, counted from 0. An empty separator splits into characters.
QStringList Split(const String& s, const String& sep);
String Join(const QStringList& parts, const String& sep);

// First, respectively every, occurrence of find (ignoring case) replaced.
String Replace(const String& s, const String& find, const String& with);
String ReplaceAll(const String& s, const String& find, const String& with);

// The number (optional sign, digits, point, digits) at the very start of s; 0 when there is
// none, a leading blank included. No exponent, no inf or nan; a number beyond the Double range
// gives the largest Double of its sign.
double Val(const String& s);
double Val(QStringView s);

// A Double to Int32 loses its fraction toward zero and saturates instead of overflowing.
std::int32_t ToInt32(double d);
// Integer arithmetic that saturates at the Int32 range.
std::int32_t SatAdd(std::int32_t a, std::int32_t b);
std::int32_t SatMul(std::int32_t a, std::int32_t b);

String Str(std::int32_t n);
String Str(std::int64_t n);
// Whole numbers without a point ("3"), others with as few decimals as they need ("2.5").
String Str(double d);
// Str(d) added to the end of out, with no string made for it.
void AppendStr(String& out, double d);

// Patterns of '#' and '0' digits with an optional '.' and a leading '+' (always signed) or
// '-'. At least one integer digit is shown and halves round away from zero.
String Format(double d, const String& pattern);

double Floor(double d);

}  // namespace fw
