#include <gtest/gtest.h>

#include "rules/stringstuff.h"

using namespace StringStuff;

TEST(StringStuff, Cases) {
    struct Case {
        const char* fn;
        QString text, set, result;
    } cases[] = {
        {"find", "", "x", ""},
        {"lead", "", "x", ""},
        {"trail", "", "x", ""},
        {"find", "abc", "", "abc"},
        {"lead", " abc", "", " abc"},
        {"trail", "abc ", "", "abc "},
        {"find", "  ", " ", ""},
        {"lead", " \t ", " \t", ""},
        {"trail", "\t\t", "\t", ""},
        {"find", "Knowledge(Local)", "(", "Knowledge"},
        {"find", "abc", "B", "a"},
        {"find", "size=M\tHD=2", " \t", "size=M"},
        {"find", "Outsider Native\tsize=M", "\t", "Outsider Native"},
        {"lead", "\t  Hide and Seek", " \t", "Hide and Seek"},
        {"trail", "Move Silently  ", " ", "Move Silently"},
        {"trail", "a \t", " ", "a \t"},
    };
    for (const Case& c : cases) {
        const QString got = QString(c.fn) == "find"   ? FindUntil(c.text, c.set)
                            : QString(c.fn) == "lead" ? StripLeading(c.text, c.set)
                                                      : StripTrailingChars(c.text, c.set);
        EXPECT_EQ(got, c.result) << c.fn << " [" << c.text.toStdString() << "]";
    }
}
