#include "fwcore/text.h"

#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace fw {

bool Same(const String& a, const String& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

namespace {

int Find(int start, const String& source, const String& find, Qt::CaseSensitivity cs) {
    if (find.isEmpty() || start < 1 || start > source.size()) return 0;
    // An ASCII find, as the skill lists ask of every skill, needs no folding tables.
    if (cs == Qt::CaseInsensitive && QtPrivate::isAscii(QStringView(find))) {
        QVarLengthArray<char, 64> ascii(find.size());
        for (qsizetype i = 0; i < find.size(); ++i) ascii[i] = static_cast<char>(find[i].unicode());
        const QLatin1StringView view(ascii.data(), ascii.size());
        return static_cast<int>(IndexOfAscii(source, view, start - 1)) + 1;
    }
    return static_cast<int>(source.indexOf(find, start - 1, cs)) + 1;
}

}  // namespace

int InStr(const String& source, const String& find) {
    return Find(1, source, find, Qt::CaseInsensitive);
}

int InStr(int start, const String& source, const String& find) {
    return Find(start, source, find, Qt::CaseInsensitive);
}

int InStrB(const String& source, const String& find) {
    return Find(1, source, find, Qt::CaseSensitive);
}

int InStrB(int start, const String& source, const String& find) {
    return Find(start, source, find, Qt::CaseSensitive);
}

namespace {

// c as the ASCII character it folds to ignoring case (a letter in lower case); kNoAscii for a
// character that folds to none.
constexpr char16_t kNoAscii = 0xFFFF;
char16_t AsciiFolded(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? c + 32 : c;
    if (c == 0x017F) return u's';  // long s
    if (c == 0x212A) return u'k';  // Kelvin sign
    return kNoAscii;
}

// The folded form of a character of an ASCII find; one beyond ASCII matches nothing.
char16_t FindFolded(QLatin1Char c) {
    const unsigned char u = static_cast<unsigned char>(c.toLatin1());
    return u < 0x80 ? AsciiFolded(u) : 0xFFFE;
}

bool MatchesAsciiAt(QStringView text, qsizetype at, QLatin1StringView find) {
    for (qsizetype j = 0; j < find.size(); ++j) {
        if (AsciiFolded(text[at + j].unicode()) != FindFolded(find[j])) return false;
    }
    return true;
}

}  // namespace

namespace {

qsizetype IndexOfCharFrom(const char16_t* text, qsizetype size, char16_t c, qsizetype at) {
    return scan::IndexOfAnyFrom(text, size, at, c);
}

}  // namespace

qsizetype IndexOfAscii(QStringView source, QLatin1StringView find, qsizetype from) {
    if (find.isEmpty() || from < 0) return -1;
    const qsizetype last = source.size() - find.size();
    const char16_t* text = source.utf16();
    // A character of find that no other folds to ("=", "[") is looked for as it is: each
    // place it stands is where a match could.
    for (qsizetype k = find.size() - 1; k >= 0; --k) {
        const char16_t anchor = static_cast<unsigned char>(find[k].toLatin1());
        if (anchor >= 0x80 || QChar::isLetter(anchor)) continue;
        for (qsizetype at = IndexOfCharFrom(text, source.size(), anchor, from + k); at >= 0;
             at = IndexOfCharFrom(text, source.size(), anchor, at + 1)) {
            if (at - k > last) return -1;
            if (MatchesAsciiAt(source, at - k, find)) return at - k;
        }
        return -1;
    }
    // Otherwise each place its first character stands, in either case or folded to it.
    const char16_t first = FindFolded(find[0]);
    const char16_t upper = first >= u'a' && first <= u'z' ? first - 32 : first;
    for (qsizetype i = from; i <= last; ++i) {
        const char16_t c = text[i];
        if (c != first && c != upper && (c < 0x80 || AsciiFolded(c) != first)) continue;
        if (MatchesAsciiAt(source, i, find)) return i;
    }
    return -1;
}

bool StartsWithAscii(QStringView text, QLatin1StringView find) {
    return text.size() >= find.size() && MatchesAsciiAt(text, 0, find);
}

int Len(const String& s) {
    return static_cast<int>(s.size());
}

String Left(const String& s, int count) {
    if (count <= 0) return String();
    return s.left(count);
}

String CutToLength(const String& s, qsizetype count) {
    if (s.size() <= count) return s;
    if (count <= 0) return String();
    if (s[count - 1].isHighSurrogate() && s[count].isLowSurrogate()) --count;
    return s.left(count);
}

String Right(const String& s, int count) {
    if (count <= 0) return String();
    return s.right(count);
}

String Mid(const String& s, int start) {
    if (start < 1 || start > s.size()) return String();
    return s.mid(start - 1);
}

String Mid(const String& s, int start, int count) {
    if (start < 1 || start > s.size() || count <= 0) return String();
    return s.mid(start - 1, count);
}

int Asc(const String& s) {
    if (s.isEmpty()) return 0;
    return s.at(0).unicode();
}

String Chr(int code) {
    if (code < 0) return String();
    return String(QChar(static_cast<char16_t>(code)));
}

namespace {

// Ignoring case only matters for a separator that holds a letter: no other character folds
// to an ASCII one that is not a letter, so those are matched exactly, which is far cheaper.
Qt::CaseSensitivity SeparatorCase(const String& sep) {
    for (QChar c : sep) {
        if (c.unicode() >= 128 || c.isLetter()) return Qt::CaseInsensitive;
    }
    return Qt::CaseSensitive;
}

}  // namespace

QStringList Split(const String& s, const String& sep) {
    QStringList out;
    if (s.isEmpty()) return out;
    if (sep.isEmpty()) {
        for (QChar c : s) out << String(c);
        return out;
    }
    if (sep.size() == 1 && SeparatorCase(sep) == Qt::CaseSensitive) {
        return s.split(sep.front(), Qt::KeepEmptyParts);
    }
    return s.split(sep, Qt::KeepEmptyParts, SeparatorCase(sep));
}

int CountFields(const String& s, const String& sep) {
    if (s.isEmpty()) return 0;
    if (sep.isEmpty()) return Len(s);
    const Qt::CaseSensitivity cs = SeparatorCase(sep);
    int fields = 1;
    for (qsizetype at = s.indexOf(sep, 0, cs); at >= 0; at = s.indexOf(sep, at + sep.size(), cs)) {
        ++fields;
    }
    return fields;
}

String NthField(const String& s, const String& sep, int n) {
    if (n < 1 || s.isEmpty()) return String();
    if (sep.isEmpty()) return Mid(s, n, 1);
    // Walk to the field instead of splitting the whole text.
    const Qt::CaseSensitivity cs = SeparatorCase(sep);
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype at = s.indexOf(sep, start, cs);
        if (at < 0) return String();
        start = at + sep.size();
    }
    const qsizetype end = s.indexOf(sep, start, cs);
    return s.mid(start, end < 0 ? -1 : end - start);
}

String Join(const QStringList& parts, const String& sep) {
    return parts.join(sep);
}

String Replace(const String& s, const String& find, const String& with) {
    if (find.isEmpty()) return s;
    const qsizetype at = s.indexOf(find, 0, Qt::CaseInsensitive);
    if (at < 0) return s;
    String out = s;
    out.replace(at, find.size(), with);
    return out;
}

String ReplaceAll(const String& s, const String& find, const String& with) {
    if (find.isEmpty()) return s;
    String out = s;
    // One character without case, as the document's "_" for a blank, is replaced exactly,
    // which copies nothing where it does not occur.
    if (find.size() == 1 && SeparatorCase(find) == Qt::CaseSensitive) {
        out.replace(find.front(), with);
        return out;
    }
    out.replace(find, with, Qt::CaseInsensitive);
    return out;
}

double Val(const String& s) {
    return Val(QStringView(s));
}

double Val(QStringView s) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    double sign = 1.0;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        if (s[i] == u'-') sign = -1.0;
        ++i;
    }
    // Collect the digits and read them in the "C" sense, never the locale's.
    std::string digits = "0";
    bool any = false;
    bool wholePart = false;  // a non-zero digit before the point
    while (i < n && s[i] >= u'0' && s[i] <= u'9') {
        digits += static_cast<char>(s[i].unicode());
        wholePart = wholePart || s[i] != u'0';
        any = true;
        ++i;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        if (i < n && s[i] >= u'0' && s[i] <= u'9') digits += '.';
        while (i < n && s[i] >= u'0' && s[i] <= u'9') {
            digits += static_cast<char>(s[i].unicode());
            any = true;
            ++i;
        }
    }
    if (!any) return 0.0;
    // Few digits, as in every cell and field: the digits as a whole number, divided by a
    // power of ten, both exact, so one division rounds as reading the digits would.
    if (digits.size() <= 16) {
        std::int64_t mantissa = 0;
        int decimals = 0;
        bool afterPoint = false;
        for (const char c : digits) {
            if (c == '.') {
                afterPoint = true;
                continue;
            }
            mantissa = mantissa * 10 + (c - '0');
            if (afterPoint) ++decimals;
        }
        static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        return sign * (static_cast<double>(mantissa) / kPowers[decimals]);
    }
    double v = 0.0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::fixed);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too many digits for a Double: the largest one, or 0 for a fraction too small to hold.
        v = wholePart ? std::numeric_limits<double>::max() : 0.0;
    }
    return sign * v;
}

std::int32_t ToInt32(double d) {
    if (std::isnan(d)) return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (d <= lo) return std::numeric_limits<std::int32_t>::min();
    if (d >= hi) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(d));
}

std::int32_t SatAdd(std::int32_t a, std::int32_t b) {
    return ToInt32(static_cast<double>(a) + static_cast<double>(b));
}

std::int32_t SatMul(std::int32_t a, std::int32_t b) {
    return ToInt32(static_cast<double>(a) * static_cast<double>(b));
}

String Str(std::int32_t n) {
    return String::number(n);
}

String Str(std::int64_t n) {
    return String::number(n);
}

String Str(double d) {
    String s;
    AppendStr(s, d);
    return s;
}

void AppendStr(String& out, double d) {
    if (std::isnan(d) || std::isinf(d)) d = 0;
    // The largest Double has 309 integer digits.
    char digits[400];
    const char* begin = digits;
    char* end;
    if (d == std::trunc(d) && std::fabs(d) < 1e15) {
        end = std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(d)).ptr;
    } else {
        end = std::to_chars(digits, digits + sizeof digits, d, std::chars_format::fixed, 6).ptr;
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
        // A tiny negative value rounds to "-0".
        if (std::string_view(digits, end) == "-0") ++begin;
    }
    out += QLatin1StringView(begin, end);
}

String Format(double d, const String& pattern) {
    if (std::isnan(d) || std::isinf(d)) d = 0;
    // Read as a view: the skill lists format thousands of cells at a time.
    QStringView body(pattern);
    bool plus = false;
    if (body.startsWith(u'+')) {
        plus = true;
        body = body.mid(1);
    } else if (body.startsWith(u'-')) {
        body = body.mid(1);
    }
    int decimals = 0;
    const qsizetype point = body.indexOf(u'.');
    if (point >= 0) {
        for (qsizetype i = point + 1; i < body.size(); ++i) {
            if (body[i] == u'#' || body[i] == u'0') ++decimals;
        }
    }
    const QStringView intPart = point >= 0 ? body.left(point) : body;
    const int intZeros = std::max<int>(1, static_cast<int>(intPart.count(u'0')));

    static constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const double scale = decimals < 9 ? kScales[decimals] : std::pow(10.0, decimals);
    // Round halves away from zero; the 1e-9 guard absorbs binary noise such as 2.4999999.
    const double units = std::floor(std::fabs(d) * scale + 0.5 + 1e-9);
    const bool negative = d < 0 && units != 0;
    if (units < 1e15) {
        // The rounded value in whole units with its point put back: exact, no double printing,
        // and the text made in one piece.
        char16_t digits[16];  // least significant first
        qsizetype count = 0;
        for (auto v = static_cast<qint64>(units); count == 0 || v > 0; v /= 10) {
            digits[count++] = static_cast<char16_t>(u'0' + v % 10);
        }
        const qsizetype total = std::max<qsizetype>({count, decimals + 1, intZeros + decimals});
        String out(total + (decimals > 0 ? 1 : 0) + (negative || plus ? 1 : 0), Qt::Uninitialized);
        QChar* at = out.data();
        if (negative) {
            *at++ = u'-';
        } else if (plus) {
            *at++ = u'+';
        }
        // Digit i counts from the right, from 1.
        for (qsizetype i = total; i > 0; --i) {
            if (i == decimals) *at++ = u'.';
            *at++ = i <= count ? digits[i - 1] : u'0';
        }
        return out;
    }
    String digits = String::number(units / scale, 'f', decimals);
    const qsizetype dot = digits.indexOf(u'.');
    const qsizetype intLen = dot >= 0 ? dot : digits.size();
    if (intLen < intZeros) digits.prepend(String(intZeros - intLen, u'0'));
    if (negative) return digits.prepend(u'-');
    if (plus) return digits.prepend(u'+');
    return digits;
}

double Floor(double d) {
    return std::floor(d);
}

}  // namespace fw
