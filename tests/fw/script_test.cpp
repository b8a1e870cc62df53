#include "fw/script.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <csignal>

#include "fwcore/exceptions.h"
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
     "local a, b = ('x'):rep(1 << 12):rep(1 << 12), ('x'):rep(1 << 12):rep(1 << 12)\n"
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

// Scripts that crashed, froze or filled the program when it ran them itself: each ends as an
// error of the script, and the program answers its events meanwhile.
struct Hostile {
    const char* name;
    const char* source;
    const char* message;  // a pattern
};

const Hostile kHostile[] = {
    // Lua 5.4.4 recurses on the C stack through each close, about 12,000 levels deep.
    {"coroutine.close nested in __close handlers",
     "local closing = {__close = function(c) if c.inner then coroutine.close(c.inner) end end}\n"
     "local last\n"
     "for i = 1, 30000 do\n"
     "  local inner = last\n"
     "  last = coroutine.create(function()\n"
     "    local c <close> = setmetatable({inner = inner}, closing)\n"
     "    coroutine.yield()\n"
     "  end)\n"
     "  coroutine.resume(last)\n"
     "end\n"
     "coroutine.close(last)",
     "ended abnormally"},
    // Each comparison compares 16 MB, and no instruction runs inside the sort.
    {"table.sort of a million references to one 16 MB string",
     "local s, t = ('x'):rep(1 << 12):rep(1 << 12), {}\n"
     "for i = 1, 1000000 do t[i] = s end\n"
     "table.sort(t)",
     "too long"},
    {"table.concat over a table whose __index is rawlen",
     "table.concat(setmetatable({}, {__index = rawlen}), '', 1, 1 << 40)", "too long"},
    {"gsub calling the library for every character",
     "local s = string.rep('a', 1 << 22)\n"
     "while true do s:gsub('a', string.upper) end",
     "too long"},
};

class HostileScripts : public Script, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileScripts, EndAsAnErrorWhileTheProgramAnswers) {
    bool answered = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { answered = true; });
    timer.start(0);
    const QStringList events = Run(GetParam().source);
    EXPECT_TRUE(answered);
    ASSERT_EQ(events.size(), 1) << events.join("|").toStdString();
    EXPECT_TRUE(events[0].startsWith("runtime:")) << events[0].toStdString();
    EXPECT_TRUE(message.contains(QRegularExpression(GetParam().message))) << message.toStdString();
    EXPECT_FALSE(script.Running());
}

INSTANTIATE_TEST_SUITE_P(Script, HostileScripts, ::testing::ValuesIn(kHostile),
                         [](const auto& info) {
                             QString name = info.param.name;
                             for (QChar& ch : name)
                                 if (!ch.isLetterOrNumber()) ch = '_';
                             return name.toStdString();
                         });

// Nothing a script passes makes the program build much: 50 arguments of 20 MB each (1 GB,
// twice that as text) cross as 16 of 64 KB at most, and so does a long answer.
TEST_F(Script, WhatCrossesBetweenScriptAndProgramIsBounded) {
    struct Recorder : ScriptContext {
        qsizetype count = 0;
        qsizetype total = 0;
        std::map<QString, Method> ScriptMethods() override {
            return {{"TestBeep", [this](const QStringList& arguments) {
                         count = arguments.size();
                         for (const QString& a : arguments) total += a.size();
                         return QString();
                     }}};
        }
    } recorder;
    script.SetContext(&recorder);
    script.Input = [](const QString&) { return QString(1 << 20, 'y'); };
    const QStringList events =
        Run("local s, t = ('x'):rep(1 << 10):rep(20 << 10), {}\n"
            "for i = 1, 50 do t[i] = s end\n"
            "TestBeep(table.unpack(t))\n"
            "print(#input())");
    EXPECT_EQ(events, QStringList{"print:65536"});
    EXPECT_EQ(recorder.count, 16);
    EXPECT_EQ(recorder.total, 16 * 65536);
}

// The runner's limits are the kernel's: a script that got out of the sandbox would still have
// 256 MB more than the runner had at its start, two seconds of processor time, no core file,
// none of the program's files, and no system call beyond its filter's.
TEST_F(Script, TheRunnerIsHeldToLimitsTheKernelEnforces) {
    QStringList limits;
    qint64 dataMapped = -1;
    QStringList files;
    QStringList sandbox;
    script.Print = [&](const QString&) {
        const QStringList children = testsupport::ChildProcesses();
        ASSERT_EQ(children.size(), 1);
        const QString proc = "/proc/" + children[0];
        QFile limitsFile(proc + "/limits");
        ASSERT_TRUE(limitsFile.open(QIODevice::ReadOnly));
        limits = QString::fromLatin1(limitsFile.readAll()).split('\n');
        QFile status(proc + "/status");
        ASSERT_TRUE(status.open(QIODevice::ReadOnly));
        for (const QString& line : QString::fromLatin1(status.readAll()).split('\n')) {
            if (line.startsWith("VmData:"))
                dataMapped = line.simplified().section(" ", 1, 1).toLongLong();
            if (line.startsWith("Seccomp:") || line.startsWith("NoNewPrivs:")) sandbox << line;
        }
        files =
            QDir(proc + "/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    };
    Run("print()");
    const auto limit = [&](const QString& name) {
        const QStringList row = limits.filter(QRegularExpression("^" + name + "  "));
        return row.isEmpty() ? QStringList() : row[0].mid(26).split(' ', Qt::SkipEmptyParts);
    };
    EXPECT_EQ(limit("Max cpu time"), (QStringList{"2", "3", "seconds"}));
    EXPECT_EQ(limit("Max core file size"), (QStringList{"0", "0", "bytes"}));
    const QStringList data = limit("Max data size");
    ASSERT_EQ(data.size(), 3);
    EXPECT_GT(dataMapped, 0);
    // The runner has mapped a little more by now than it had when it set the limit.
    EXPECT_LE(data[0].toLongLong(), dataMapped * 1024 + (qint64(256) << 20));
    EXPECT_GE(data[0].toLongLong(), dataMapped * 1024 + (qint64(200) << 20));
    EXPECT_EQ(files, (QStringList{"0", "1", "2"}));
    // Gaining no privileges, in its system-call filter.
    sandbox.sort();
    EXPECT_EQ(sandbox, (QStringList{"NoNewPrivs:\t1", "Seccomp:\t2"}));
}

// A runner put in place of the real one may send anything within a frame: the program keeps no
// more of it than the real runner can send (a text of 64 KB, 16 arguments), and ends a runner
// that sends more than a frame, or more than one request at a time.
TEST_F(Script, AHostileRunnerGetsNoMoreThanTheRealOneCould) {
    struct Recorder : ScriptContext {
        QStringList* log = nullptr;
        std::map<QString, Method> ScriptMethods() override {
            return {{"Call", [this](const QStringList& arguments) {
                         qsizetype total = 0;
                         for (const QString& a : arguments) total += a.size();
                         *log << QString("call:%1:%2").arg(arguments.size()).arg(total);
                         return QString();
                     }}};
        }
    } recorder;
    recorder.log = &log;
    script.SetContext(&recorder);
    const QString runner = VextScript::RunnerPath();
    VextScript::SetRunnerPath(TALLIVAR_HOSTILE_RUNNER);
    const QString cut(65536, '\n');
    const struct {
        const char* mode;
        QStringList events;
        QString message;
    } cases[] = {
        {"print", {"print:" + cut}, ""},
        {"call", {"call:16:65536"}, ""},
        {"error", {"runtime:7"}, QString(65536, 'e')},
        {"frame", {"runtime:0"}, "the script ended abnormally"},
        {"flood", {"runtime:0"}, "the script ended abnormally"},
    };
    for (const auto& c : cases) {
        const testsupport::ScopedEnv env({{"TALLIVAR_HOSTILE", QString(c.mode)}});
        EXPECT_EQ(Run(""), c.events) << c.mode;
        EXPECT_EQ(message, c.message) << c.mode;
    }
    VextScript::SetRunnerPath(runner);
}

// The runner's system-call sandbox ends a process at a file, the network, a signal to another
// process or another program (SIGSYS, as a crash), where the same call without it returns.
// The probe enters it as the runner does; in place of the runner, its end is a script's error.
TEST_F(Script, TheKernelRefusesTheRunnerFilesTheNetworkAndOtherPrograms) {
    struct Ending {
        bool killedBySandbox = false;
        QByteArray said;
    };
    const auto probe = [](const QString& call, bool filtered) {
        const testsupport::ScopedEnv env(
            {{"TALLIVAR_PROBE", call}, {"TALLIVAR_PROBE_UNFILTERED", filtered ? QString() : "1"}});
        QProcess process;
        process.start(TALLIVAR_SANDBOX_PROBE, QStringList());
        EXPECT_TRUE(process.waitForFinished(10000)) << call.toStdString();
        Ending ending;
        ending.killedBySandbox =
            process.exitStatus() == QProcess::CrashExit && process.exitCode() == SIGSYS;
        ending.said = process.readAllStandardOutput();
        EXPECT_TRUE(ending.killedBySandbox || process.exitCode() == 0) << call.toStdString();
        return ending;
    };
    for (const QString call : {"open", "socket", "kill", "execve"}) {
        EXPECT_TRUE(probe(call, true).killedBySandbox) << call.toStdString();
        EXPECT_FALSE(probe(call, false).killedBySandbox) << call.toStdString();
    }
    const Ending none = probe("none", true);
    EXPECT_FALSE(none.killedBySandbox);
    EXPECT_EQ(none.said, "made");

    const QString runner = VextScript::RunnerPath();
    VextScript::SetRunnerPath(TALLIVAR_SANDBOX_PROBE);
    const testsupport::ScopedEnv env({{"TALLIVAR_PROBE", QString("open")}});
    EXPECT_EQ(Run("print('a')"), QStringList{"runtime:0"});
    EXPECT_EQ(message, "the script ended abnormally");
    VextScript::SetRunnerPath(runner);
}

TEST_F(Script, WithoutItsRunnerAScriptFailsAsAnError) {
    const QString runner = VextScript::RunnerPath();
    VextScript::SetRunnerPath(runner + "-missing");
    EXPECT_EQ(Run("print('a')"), QStringList{"runtime:0"});
    EXPECT_EQ(message, "the script runner could not be started");
    VextScript::SetRunnerPath(runner);
}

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
