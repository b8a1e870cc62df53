#include <gtest/gtest.h>

#include "fwcore/dictionary.h"

using fw::Dictionary;

TEST(Dictionary, KeysIgnoreCaseAndKeepInsertionOrder) {
    Dictionary<int> d;
    d.SetValue("Zeta", 1);
    d.SetValue("alpha", 2);
    d.SetValue("ZETA", 3);  // replaces in place
    ASSERT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Key(0), "Zeta");
    EXPECT_EQ(d.Value("zeta"), 3);
    EXPECT_EQ(d.Key(1), "alpha");
    EXPECT_TRUE(d.HasKey("ALPHA"));
    EXPECT_EQ(d.Lookup("missing", -1), -1);
}

TEST(Dictionary, MissingKeysRaise) {
    Dictionary<int> d;
    d.SetValue("a", 1);
    EXPECT_THROW(d.Value("b"), fw::KeyNotFoundException);
    EXPECT_THROW(d.Remove("b"), fw::KeyNotFoundException);
    EXPECT_THROW(d.Key(1), fw::OutOfBoundsException);
}

TEST(Dictionary, RemoveKeepsTheOrderOfTheRest) {
    Dictionary<int> d;
    for (int i = 0; i < 5; ++i) d.SetValue(QString("k%1").arg(i), i);
    d.Remove("K1");
    EXPECT_EQ(d.Keys(), (QStringList{"k0", "k2", "k3", "k4"}));
    EXPECT_EQ(d.Value("k3"), 3);
    d.SetValue("k1", 9);
    EXPECT_EQ(d.Key(4), "k1");
}

TEST(Dictionary, CaseIsIgnoredBeyondAscii) {
    Dictionary<int> d;
    d.SetValue(QString::fromUtf8("Ärger"), 1);
    d.SetValue(QString::fromUtf8("\xF0\x90\x90\x80"), 2);  // a letter outside the BMP
    EXPECT_EQ(d.Lookup(QString::fromUtf8("äRGER"), 0), 1);
    EXPECT_EQ(d.Lookup(QString::fromUtf8("\xF0\x90\x90\xA8"), 0), 2);  // its small form
    EXPECT_EQ(d.Lookup("Arger", 0), 0);
    d.Remove(QString::fromUtf8("ärger"));
    EXPECT_EQ(d.Value(QString::fromUtf8("\xF0\x90\x90\x80")), 2);
}

// Only a letter's two cases make the same key: characters 32 apart that are no letters differ,
// and a letter beyond ASCII meets its ASCII fold.
TEST(Dictionary, OnlyLettersMatchAcrossCase) {
    Dictionary<int> d;
    d.SetValue("a@[1", 1);
    EXPECT_EQ(d.Lookup("A@[1", 0), 1);
    for (const char* other : {"a`[1", "a@{1", "a@[\x11", "b@[1"}) EXPECT_EQ(d.Lookup(other, 0), 0);
    d.SetValue(QString("Spea") + QChar(0x212A), 2);  // the Kelvin sign folds to "k"
    EXPECT_EQ(d.Lookup("SPEAK", 0), 2);
}

TEST(Dictionary, LargeAndSmallTablesAnswerAlike) {
    // Small tables are searched in order, larger ones through an index: grow one across the
    // border and shrink it back, checking every key each time.
    Dictionary<int> d;
    QStringList keys;
    auto check = [&](const char* when) {
        ASSERT_EQ(d.Keys(), keys) << when;
        for (int i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(d.Lookup(keys[i].toUpper(), -1), keys[i].mid(1).toInt()) << when;
        }
        EXPECT_FALSE(d.HasKey("k99")) << when;
    };
    for (int i = 0; i < 20; ++i) {
        keys << QString("k%1").arg(i);
        d.SetValue(keys.back(), i);
        d.SetValue(keys.back().toUpper(), i);  // replaces, in place
        check("growing");
    }
    while (!keys.isEmpty()) {
        d.Remove(keys.takeAt(keys.size() / 2));
        check("shrinking");
    }
    // Room asked for ahead: small or large, the table answers the same.
    d.Reserve(100);
    for (int i = 0; i < 40; ++i) {
        keys << QString("k%1").arg(i);
        d.SetValue(keys.back(), i);
        check("reserved");
    }
}
