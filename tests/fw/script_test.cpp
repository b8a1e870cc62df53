#include "fw/script.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "fw/exceptions.h"
#include "testsupport.h"

using namespace fw;

namespace {

// Stands in for the Classes palette: TestBeep is what scripts may call; Secret is not exposed.
struct Palette : ScriptContext {
    QStringList* log = nullptr;
    std::map<QString, Method> ScriptMethods() override {
        return {
            {"TestBeep",
             [this](const QStringList& arguments) {
                 *log << "TestBeep:" + arguments.join(",");
                 return QString();
             }},
            {"Fail", [](const QStringList&) -> QString { throw RuntimeException("no beep"); }},
        };
    }
    void Secret() {}
};

class Script : public ::testing::Test {
protected:
    Script() {
        palette.log = &log;
        script.SetContext(&palette);
        script.Print = [this](const QString& text) { log << "print:" + text; };
        script.Input = [this](const QString& prompt) {
            log << "input:" + prompt;
            return QString("Ann");
        };
        script.CompilerError = [this](int line, const QString& text) {
            log << "compile:" + QString::number(line);
            message = text;
        };
        script.RuntimeError = [this](int line, const QString& text) {
            log << "runtime:" + QString::number(line);
            message = text;
        };
    }

    QStringList Run(const QString& source) {
        log.clear();
        message.clear();
        script.SetSource(source);
        script.Run();
        return log;
    }

    Palette palette;
    VextScript script;
    QStringList log;
    QString message;
};

struct Case {
    const char* name;
    const char* source;
    QStringList log;
    const char* message = "";  // a pattern
};

const Case kCases[] = {
    {"print three times",
     "print('one')\nprint('two', 2, nil, true)\nprint()",
     {"print:one", "print:two\t2\tnil\ttrue", "print:"}},
    {"input",
     "local a = input('Name?')\nprint('Hello ' .. a)\nprint(input())",
     {"input:Name?", "print:Hello Ann", "input:", "print:Ann"}},
    {"TestBeep through the context",
     "TestBeep('x', 3)\nprint(TestBeep())",
     {"TestBeep:x,3", "TestBeep:", "print:"}},
    {"only the context's methods", "print(type(TestBeep), type(Secret))", {"print:function\tnil"}},
    {"a context method's failure is an error of the script",
     "print(pcall(Fail))\nFail()\nprint('not reached')",
     {"print:false\tno beep", "runtime:2"},
     "no beep"},
    {"syntax error: nothing runs",
     "print('a')\nx = = 1\nprint('b')",
     {"compile:2"},
     "unexpected symbol near '='"},
    {"runtime error stops the script",
     "print('a')\nlocal t\nprint(t.x)\nprint('b')",
     {"print:a", "runtime:3"},
     "attempt to index a nil value"},
    {"an error object that is no text", "\nerror({})", {"runtime:2"}, "table value"},
    {"endless loop", "while true do end", {"runtime:1"}, "too long"},
    {"endless loop that catches its errors",
     "while true do\n  pcall(function() while true do end end)\nend",
     {"runtime:2"},
     "too long"},
    {"endless loop in coroutines",
     "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
     {"runtime:1"},
     "too long"},
    // Within the step budget alone this would run for hours.
    {"instructions that cost much each",
     "local a, b = string.rep('x', 1 << 24), string.rep('x', 1 << 24)\n"
     "while true do local same = a == b end",
     {"runtime:2"},
     "too long"},
    {"deep recursion",
     "local function f(n) local a, b, c, d, e, g, h = n, n, n, n, n, n, n return f(n) + 1 end\n"
     "f(1)",
     {"runtime:1"},
     "stack overflow"},
    // Small frames exhaust the memory cap before the stack's limit.
    {"deep recursion of small frames",
     "local function f() return 1 + f() end\nf()",
     {"runtime:0"},
     "not enough memory"},
    {"recursion through string.gsub",
     "local function f() return (string.gsub('a', 'a', f)) end\nf()",
     {"runtime:1"},
     "stack overflow"},
    {"recursion through coroutines",
     "local function f() return coroutine.wrap(f)() end\nf()",
     {"runtime:1"},
     "^C stack overflow$"},
    {"recursion through a context method",
     "local o = setmetatable({}, {__tostring = function(o) return TestBeep(o) end})\nTestBeep(o)",
     {"runtime:1"},
     "stack overflow"},
    {"recursion through print",
     "local o = setmetatable({}, {__tostring = function(o) print(o) return '' end})\nprint(o)",
     {"runtime:1"},
     "stack overflow"},
    {"1 GB allocation", "local s = string.rep('x', 1 << 30)", {"runtime:0"}, "not enough memory"},
    {"load takes only text, in the script's globals",
     "x = 5\nprint(load(string.char(27) .. 'Lua'))\nprint(load('return x, io', 'c', 'b')())",
     {"print:nil\tattempt to load a binary chunk (mode is 't')", "print:5\tnil"}},
    {"no finalizers",
     "setmetatable({}, {__gc = function() while true do end end})",
     {"runtime:1"},
     "finalizers are not allowed"},
    {"string.rep of empty pieces returns at once",
     "print(#string.rep('', 1 << 62), string.rep('ab', 2, ','))",
     {"print:0\tab,ab"}},
    {"table.move over a range no table can hold",
     "table.move({}, 1, 1 << 62, 2)",
     {"runtime:1"},
     "too many elements"},
    {"table.insert into a table that claims to be huge",
     "table.insert(setmetatable({}, {__len = function() return 1 << 62 end}), 1, 'x')",
     {"runtime:1"},
     "table too long"},
};

class ScriptCases : public Script, public ::testing::WithParamInterface<Case> {};

TEST_P(ScriptCases, RaisesTheEventsInOrder) {
    const Case& c = GetParam();
    EXPECT_EQ(Run(c.source), c.log);
    EXPECT_TRUE(message.contains(QRegularExpression(c.message))) << message.toStdString();
    EXPECT_FALSE(script.Running());
}

INSTANTIATE_TEST_SUITE_P(Script, ScriptCases, ::testing::ValuesIn(kCases), [](const auto& info) {
    QString name = info.param.name;
    for (QChar& ch : name)
        if (!ch.isLetterOrNumber()) ch = '_';
    return name.toStdString();
});

TEST_F(Script, NoFileProcessModuleOrDebugAccess) {
    for (const char* name : {"io", "os", "package", "require", "dofile", "loadfile", "debug",
                             "string.dump", "getmetatable('').__index.dump"}) {
        EXPECT_EQ(Run(QString("print(type(%1))").arg(name)), QStringList{"print:nil"}) << name;
    }
}

TEST_F(Script, SearchesArePlainAndBounded) {
    EXPECT_EQ(Run("print(('a.b'):find('.b', 1, true), ('abc'):gsub('b', 'x'), ('ab'):match('b'))"),
              QStringList{"print:2\taxc\tb"});
    for (const char* call :
         {"('a'):rep(2e4):find('.-b')", "('ab'):match('%a+')", "('ab'):gsub('.', 'x')",
          "('ab'):gmatch('(a)')", "('a'):rep(1e6):find(('a'):rep(1e3) .. 'b', 1, true)"}) {
        EXPECT_EQ(Run(QString("print(%1)").arg(call)), QStringList{"runtime:1"}) << call;
    }
}

TEST_F(Script, EveryLineEndingCountsLines) {
    for (const QString eol : {"\n", "\r", "\r\n"}) {
        const QStringList lines = {"print('a')", "-- a comment", "print([[b", "c]])",
                                   "error('boom')"};
        EXPECT_EQ(Run(lines.join(eol)), (QStringList{"print:a", "print:b\nc", "runtime:5"}));
        EXPECT_EQ(message, "boom");
        EXPECT_EQ(Run("print('a')" + eol + eol + "x = = 1"), QStringList{"compile:3"});
    }
}

TEST_F(Script, EachRunStartsFresh) {
    const QString source = "print(counter, string.upper('a'))\ncounter = 1\nstring.upper = nil";
    EXPECT_EQ(Run(source), QStringList{"print:nil\tA"});
    EXPECT_EQ(Run(source), QStringList{"print:nil\tA"});
    EXPECT_EQ(Run("while true do end"), QStringList{"runtime:1"});
    EXPECT_EQ(Run(source), QStringList{"print:nil\tA"});
}

TEST_F(Script, ARunWhileRunningIsRefused) {
    script.Print = [this](const QString& text) {
        log << text;
        EXPECT_TRUE(script.Running());
        script.SetSource("print('other')");
        script.Run();
    };
    EXPECT_EQ(Run("print('a')\nprint('b')"), (QStringList{"a", "b"}));
}

TEST_F(Script, AQuitThroughAHandlerStopsTheScriptAndLeavesRun) {
    script.Print = [this](const QString& text) {
        log << text;
        throw QuitRequested(0);
    };
    script.SetSource("pcall(print, 'a')\nprint('b')");
    EXPECT_THROW(script.Run(), QuitRequested);
    EXPECT_EQ(log, QStringList{"a"});
    EXPECT_FALSE(script.Running());
}

TEST(ScriptWithoutHandlers, RunsAndAnswersInputWithNothing) {
    VextScript script;
    script.SetSource("print('a')\nassert(input('q') == '')\nTestBeep()");
    script.Run();
    QString failure;
    script.RuntimeError = [&](int, const QString& text) { failure = text; };
    script.Run();
    EXPECT_TRUE(failure.contains("global 'TestBeep'")) << failure.toStdString();
}

TEST_F(Script, TheSampleClassScriptPrintsAsksAndBeeps) {
    const QString source =
        QString::fromUtf8(testsupport::ReadBytes(testsupport::SampleData().Child("Wizard.lua")));
    const QStringList events = Run(source);
    EXPECT_TRUE(events.filter("print:").size() >= 1) << events.join("|").toStdString();
    EXPECT_EQ(events.filter("input:").size(), 1);
    EXPECT_EQ(events.filter("TestBeep:").size(), 1);
    EXPECT_TRUE(events.filter(QRegularExpression("^(compile|runtime):")).isEmpty());
}

}  // namespace
