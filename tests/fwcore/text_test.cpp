#include <gtest/gtest.h>

#include <limits>

#include "fwcore/text.h"

using namespace fw;

TEST(Text, InStrIgnoresCaseAndInStrBDoesNot) {
    EXPECT_EQ(InStr("Knowledge(Local)", "local"), 11);
    EXPECT_EQ(InStr("abc", "x"), 0);
    EXPECT_EQ(InStr("abc", ""), 0);
    EXPECT_EQ(InStr(3, "abcabc", "A"), 4);
    EXPECT_EQ(InStr(9, "abc", "a"), 0);
    EXPECT_EQ(InStrB("Version: V0.9 v0.9", "v"), 15);
    EXPECT_EQ(InStrB("V", "v"), 0);
}

// InStr takes a shorter way for ASCII: it must find what Qt's case-free search finds, at every
// place in a text long enough to be searched several characters at a time, and leave texts with
// other characters (a Kelvin sign folds to "k") to Qt.
TEST(Text, InStrFindsWhatTheCaseFreeSearchFinds) {
    const QString list = "Climb;Craft(...);Handle Animal;[Jump]@Listen;Ride;Survival;Swim;`k;";
    const QStringList finds = {"c",         "CRAFT(...)", "swim;",    "Ride;S", "k;",  "@l",
                               "[JUMP]",    "`K",         "survivaL", "Swim;x", "b;c", ";",
                               "Jump]@lis", "handle  a",  "j",        "L",      "@",   "`k;"};
    for (const QString& find : finds) {
        for (int start = 1; start <= list.size(); ++start) {
            const int qt = static_cast<int>(list.indexOf(find, start - 1, Qt::CaseInsensitive)) + 1;
            EXPECT_EQ(InStr(start, list, find), qt) << find.toStdString() << " from " << start;
        }
    }
    EXPECT_EQ(InStr(QString("Spea") + QChar(0x212A) + " Language", "speak"), 1);
    EXPECT_EQ(InStr("Speak Language", QString(QChar(0x212A))), 5);
    const QString kelvin = QString("Listen;Swim;") + QChar(0x212A) + "nowledge(Local);";
    for (int start = 1; start <= kelvin.size(); ++start) {
        const int qt = static_cast<int>(kelvin.indexOf("KNOW", start - 1, Qt::CaseInsensitive));
        EXPECT_EQ(InStr(start, kelvin, "KNOW"), qt + 1) << start;
    }
}

// The keyword search the rules loaders use finds what InStr finds, the characters beyond
// ASCII that fold into it included.
TEST(Text, IndexOfAsciiAgreesWithInStr) {
    const QString sources[] = {
        "",
        "type=Fey\tsize=M",
        "TYPE=x SIZE=y",
        QString::fromUtf8("\u017fize=M"),              // long s folds to s
        QString::fromUtf8("\u212aills[a] skills[b]"),  // Kelvin sign folds to k
        QString::fromUtf8("\u00dfize=M \u0130ype=x"),  // sharp s and dotted I do not
        QString::fromUtf8("\xf0\x9f\x98\x80size=S"),   // a surrogate pair first
        "siz",
        "size",
        "size=",
    };
    for (const char* find : {"size=", "skills[", "type=", "s", "=", "Size=S"}) {
        for (const QString& source : sources) {
            EXPECT_EQ(IndexOfAscii(source, QLatin1StringView(find)), InStr(source, find) - 1)
                << source.toStdString() << " / " << find;
            EXPECT_EQ(StartsWithAscii(source, QLatin1StringView(find)), InStr(source, find) == 1)
                << source.toStdString() << " / " << find;
        }
    }
    // Long texts are searched several characters at a time: a find at every offset.
    for (int at = 0; at < 24; ++at) {
        for (const QString& found : {QString("SkIlls["), QString::fromUtf8("\u017fkills[")}) {
            const QString source = QString(at, u'k') + found + QString(at % 5, u's');
            EXPECT_EQ(IndexOfAscii(source, QLatin1StringView("skills[")),
                      InStr(source, "skills[") - 1)
                << source.toStdString();
            EXPECT_EQ(IndexOfAscii(source, QLatin1StringView("skills["), at + 1), -1);
        }
    }
    EXPECT_EQ(IndexOfAscii(u"abcabc", QLatin1StringView("A"), 1), 3);
    EXPECT_EQ(IndexOfAscii(u"abc", QLatin1StringView("")), -1);
    EXPECT_EQ(IndexOfAscii(u"abc", QLatin1StringView("abcd")), -1);
}

// The line reader's scan finds either line end at every offset, and characters that differ
// from one only in a byte (U+010A, U+0D0A) are none.
TEST(Text, IndexOfLineEndFindsEitherEndAtEveryOffset) {
    for (const char16_t end : {u'\n', u'\r'}) {
        for (int at = 0; at < 12; ++at) {
            const QString source = QString(at, QChar(0x010A)) + QChar(end) + QString(at % 5, u'x');
            EXPECT_EQ(IndexOfLineEnd(source), at);
            EXPECT_EQ(IndexOfLineEnd(source, at), at);
            EXPECT_EQ(IndexOfLineEnd(source, at + 1), -1);
        }
    }
    EXPECT_EQ(IndexOfLineEnd(QString(9, QChar(0x0D0A))), -1);
    EXPECT_EQ(IndexOfLineEnd(u"ab\r\ncd\n", 3), 3);
    EXPECT_EQ(IndexOfLineEnd(u""), -1);
}

TEST(Text, LeftMidRightGiveEmptyOutsideTheText) {
    EXPECT_EQ(Left("abc", 2), "ab");
    EXPECT_EQ(Left("abc", 9), "abc");
    EXPECT_EQ(Left("abc", -1), "");
    EXPECT_EQ(Mid("abc", 2), "bc");
    EXPECT_EQ(Mid("abc", 2, 1), "b");
    EXPECT_EQ(Mid("abc", 4), "");
    EXPECT_EQ(Mid("abc", 0), "");
    EXPECT_EQ(Right("abc", 2), "bc");
    EXPECT_EQ(Right("abc", 0), "");
    EXPECT_EQ(Len("Ärger"), 5);
}

TEST(Text, FieldsCountFromOneAndKeepEmptyFields) {
    EXPECT_EQ(CountFields("a;;b", ";"), 3);
    EXPECT_EQ(CountFields("", ";"), 0);
    EXPECT_EQ(NthField("a;;b", ";", 2), "");
    EXPECT_EQ(NthField("a;;b", ";", 3), "b");
    EXPECT_EQ(NthField("a;;b", ";", 4), "");
    EXPECT_EQ(NthField("aXb", "x", 2), "b");
    EXPECT_EQ(Split("a,b,", ","), (QStringList{"a", "b", ""}));
    EXPECT_TRUE(Split("", ",").isEmpty());
    EXPECT_EQ(Split("ab", ""), (QStringList{"a", "b"}));
    EXPECT_EQ(Join({"a", "b"}, ";"), "a;b");
}

// Split, CountFields and NthField agree for separators with and without letters.
TEST(Text, FieldFunctionsAgreeWithSplit) {
    struct Case {
        QString text, sep;
        QStringList fields;
    } cases[] = {
        {"a;b;;c;", ";", {"a", "b", "", "c", ""}},
        {";", ";", {"", ""}},
        {"a\tb", "\t", {"a", "b"}},
        {"aXbxc", "x", {"a", "b", "c"}},
        {"Ébcébd", "É", {"", "bc", "bd"}},
        {"aaa", "aa", {"", "a"}},
        {"a::b:c", "::", {"a", "b:c"}},
        {"a,b", ";", {"a,b"}},
    };
    for (const Case& c : cases) {
        const std::string what = (c.text + " / " + c.sep).toStdString();
        EXPECT_EQ(Split(c.text, c.sep), c.fields) << what;
        EXPECT_EQ(CountFields(c.text, c.sep), c.fields.size()) << what;
        for (int n = 0; n <= c.fields.size() + 1; ++n) {
            const QString expected = n >= 1 && n <= c.fields.size() ? c.fields[n - 1] : QString();
            EXPECT_EQ(NthField(c.text, c.sep, n), expected) << what << " field " << n;
        }
    }
    EXPECT_EQ(CountFields("abc", ""), 3);
    EXPECT_EQ(NthField("abc", "", 2), "b");
}

TEST(Text, ReplaceIgnoresCase) {
    EXPECT_EQ(Replace("a_b_c", "_", " "), "a b_c");
    EXPECT_EQ(ReplaceAll("a_b_c", "_", " "), "a b c");
    EXPECT_EQ(ReplaceAll("xAxa", "a", "-"), "x-x-");
    EXPECT_EQ(ReplaceAll("abc", "", "-"), "abc");
}

TEST(Text, ValReadsTheLeadingNumberOnly) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12},
        {"+2", 2},
        {"-1.5x", -1.5},
        {"0.9", 0.9},
        {".5", 0.5},
        {"3.", 3},
        {"abc", 0},
        {"", 0},
        {"1e5", 1},
        {"inf", 0},
        {"nan", 0},
        {"-", 0},
        {"--3", 0},
        {"4 5", 4},
        {"-.", 0},
        {"1.2.3", 1.2},
        // A number must start the text: a blank or TAB before it is no number.
        {" 2", 0},
        {"\t7", 0},
        {" -1", 0},
        {"+ 1", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

// Short numbers take a quicker way than long ones; both read exactly as C would.
TEST(Text, ValReadsShortAndLongNumbersExactly) {
    std::uint64_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        const QString digits = QString::number(seed >> 11);
        const int len = 1 + static_cast<int>(seed % 19);
        const int point = static_cast<int>((seed >> 7) % (len + 1));
        QString text = digits.left(len);
        if (point < text.size()) text.insert(point, '.');
        if (seed & 1) text.prepend('-');
        bool ok = false;
        const double expected = text.toDouble(&ok);
        ASSERT_TRUE(ok) << text.toStdString();
        ASSERT_EQ(Val(text), expected) << text.toStdString();
    }
}

TEST(Text, ValSaturatesBeyondTheDoubleRange) {
    const QString huge(400, u'9');
    EXPECT_EQ(Val(huge), std::numeric_limits<double>::max());
    EXPECT_EQ(Val("-" + huge + ".5"), -std::numeric_limits<double>::max());
    EXPECT_EQ(Val("1" + QString(308, u'0')), 1e308);
    EXPECT_EQ(Val("0." + QString(400, u'0') + "1"), 0.0);
    EXPECT_EQ(ToInt32(Val(huge)), std::numeric_limits<std::int32_t>::max());
}

TEST(Text, ToInt32TruncatesAndSaturates) {
    EXPECT_EQ(ToInt32(2.9), 2);
    EXPECT_EQ(ToInt32(-2.9), -2);
    EXPECT_EQ(ToInt32(1e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ToInt32(-1e12), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(SatAdd(std::numeric_limits<std::int32_t>::max(), 1),
              std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(SatMul(100000, 100000), std::numeric_limits<std::int32_t>::max());
}

TEST(Text, StrAndFormatReadBackWithVal) {
    EXPECT_EQ(Str(3.0), "3");
    EXPECT_EQ(Str(2.5), "2.5");
    EXPECT_EQ(Str(-0.5), "-0.5");
    EXPECT_EQ(Str(0.1234567), "0.123457");
    EXPECT_EQ(Str(-1e-9), "0");
    EXPECT_EQ(Str(1e20), "100000000000000000000");
    EXPECT_EQ(Str(-std::numeric_limits<double>::max()).size(), 310);
    EXPECT_EQ(Str(std::nan("")), "0");
    EXPECT_EQ(Str(std::int32_t{-4}), "-4");
    QString appended = "Hide(";
    AppendStr(appended, 12.5);
    EXPECT_EQ(appended, "Hide(12.5");
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {4, "###.0", "4.0"},         {2.5, "###.0", "2.5"},
        {0, "###.0", "0.0"},         {0.25, "###.0", "0.3"},
        {-2.5, "###.0", "-2.5"},     {7, "+###", "+7"},
        {0, "+###", "+0"},           {-2, "+###", "-2"},
        {2.5, "+###", "+3"},         {123, "#", "123"},
        {0.05, "###.0", "0.1"},      {12, "###.0", "12.0"},
        {-0.4, "+###", "+0"},        {1234.5, "+###", "+1235"},
        {3.14159, "00.00", "03.14"}, {1e16, "#", "10000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
        EXPECT_DOUBLE_EQ(Val(Format(c.value, c.pattern)), Val(c.text));
    }
}

TEST(Text, SameIgnoresCase) {
    EXPECT_TRUE(Same("Expert", "EXPERT"));
    EXPECT_FALSE(Same("Expert", "Experts"));
}
