// The user's actions on shown windows, each timed from its input event (a click, a key, a
// second launch of the program) to the end of the painting it causes: New, an arrow step in
// the drawer, Zero, Update, the feats sheet, the copy sheet (beside a plain QTextEdit given the
// same text), Save and opening a document through the running program. The benchmarks'
// character (benchcharacter.h) on the rules of every size and growth benchdata::Scales gives.
// Windows are shown on the offscreen platform unless QT_QPA_PLATFORM names another (xcb with
// DISPLAY set times them on an X server). Times are manual: each is the mean over the
// iterations, and "firstMs" the first one.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/shownwindows.h"
#include "fw/instancechannel.h"

namespace {

using shown::ShownCharacter;

constexpr int kIterations = 10;

// Runs timed() kIterations times with untimed() before each, and reports the times.
void Iterate(benchmark::State& state, const std::function<void()>& untimed,
             const std::function<double()>& timed) {
    int run = 0;
    const long paints = shown::PaintingApplication::Paints();
    for (auto _ : state) {
        untimed();
        const double seconds = timed();
        if (seconds < 0) {
            state.SkipWithError("the action did not end");
            return;
        }
        if (run++ == 0) state.counters["firstMs"] = seconds * 1000;
        state.SetIterationTime(seconds);
    }
    state.counters["paints"] =
        benchmark::Counter(static_cast<double>(shown::PaintingApplication::Paints() - paints),
                           benchmark::Counter::kAvgIterations);
}

void Nothing() {}

// Starts the program with one argument as a shell or a file manager would, without the wait
// of copying this process: fork (QProcess) copies the tables of its memory, which holds the
// rules too, and that time is this benchmark's, not the user's. The process id, or -1.
pid_t Launch(const QString& argument) {
    std::string program = TALLIVAR_APP;
    std::string arg = QFile::encodeName(argument).toStdString();
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = -1;
    return ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

// Whether the launch has ended (and is reaped); true for none.
bool Ended(pid_t& pid) {
    if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) return false;
    pid = -1;
    return true;
}

// Waits for the launch to end, untimed.
void Reap(pid_t& pid) {
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// New with the benchmarks' character's sheet open: a second sheet, closed again untimed.
void BM_ShownNew(benchmark::State& state) {
    ShownCharacter c(state);
    if (!c.Ready(state)) return;
    int n = 0;
    Iterate(
        state, [&] { c.Close(QString("New %1").arg(n)); },
        [&] { return c.TimeNew(QString("New %1").arg(++n)); });
}

// Up and down in turn, so that every step is taken.
void BM_ShownArrowStep(benchmark::State& state) {
    ShownCharacter c(state);
    if (!c.Ready(state)) return;
    bool up = true;
    Iterate(state, Nothing, [&] {
        up = !up;
        return c.TimeArrow(!up);
    });
}

void BM_ShownZero(benchmark::State& state) {
    ShownCharacter c(state);
    if (!c.Ready(state)) return;
    const auto spent = c.Snapshot();
    Iterate(
        state, [&] { c.Restore(*spent); }, [&] { return c.TimeZero(); });
}

// As the user does: a step in the drawer, then Update, each list a row changed from the last.
void BM_ShownUpdate(benchmark::State& state) {
    ShownCharacter c(state);
    if (!c.Ready(state)) return;
    c.TimeUpdate();
    bool up = true;
    Iterate(
        state,
        [&] {
            c.Step(up);
            up = !up;
            shown::Settle();
        },
        [&] { return c.TimeUpdate(); });
}

void BM_ShownFeatsSheet(benchmark::State& state) {
    ShownCharacter c(state);
    if (!c.Ready(state)) return;
    Iterate(state, Nothing, [&] { return c.TimeFeatsSheet(); });
}

// The Copy button after Update: the sheet written from the listed totals and shown.
void BM_ShownCopySheet(benchmark::State& state) {
    ShownCharacter c(state);
    if (!c.Ready(state)) return;
    c.TimeUpdate();
    Iterate(state, Nothing, [&] { return c.TimeCopySheet(); });
    state.counters["textLength"] = static_cast<double>(c.CopyText().size());
}

// The floor of the copy sheet: a plain QTextEdit in a window of its own given the same text
// and shown.
void BM_PlainTextEdit(benchmark::State& state) {
    QString text;
    {
        ShownCharacter c(state);
        if (!c.Ready(state)) return;
        c.TimeUpdate();
        c.TimeCopySheet();
        text = c.CopyText();
    }
    QTextEdit edit;
    edit.resize(500, 400);
    Iterate(
        state,
        [&] {
            edit.hide();
            edit.clear();
            shown::Settle();
        },
        [&] {
            return shown::UntilPainted([&] {
                edit.setPlainText(text);
                edit.show();
            });
        });
    state.counters["textLength"] = static_cast<double>(text.size());
}

// The Save command's keys, the character changed each time.
void BM_ShownSave(benchmark::State& state) {
    ShownCharacter c(state);
    if (!c.Ready(state)) return;
    QTemporaryDir scratch;
    const QString path = QDir(scratch.path()).filePath("Bench.tlvc");
    if (!c.SaveTo(path)) {
        state.SkipWithError("the first save failed");
        return;
    }
    Iterate(
        state,
        [&] {
            c.MarkChanged();
            c.Activate();
        },
        [&] {
            const double seconds = c.TimeSave();
            return c.Changed() ? -1 : seconds;
        });
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}

// The character saved in scratch and its sheet closed, for the benchmarks that open it again:
// the document's path, or empty when it could not be saved.
QString SavedAndClosed(benchmark::State& state, ShownCharacter& c, const QTemporaryDir& scratch) {
    if (!c.Ready(state)) return {};
    const QString path = QDir(scratch.path()).filePath("Bench.tlvc");
    if (!c.SaveTo(path)) {
        state.SkipWithError("the save failed");
        return {};
    }
    c.Close("Bench");
    return path;
}

// A second launch of the program with the character's document, which it hands to this one
// over the instance channel, until the sheet it opens is painted; the sheet is closed again
// untimed.
void BM_ShownOpenDocument(benchmark::State& state) {
    ShownCharacter c(state);
    QTemporaryDir scratch;
    const QString path = SavedAndClosed(state, c, scratch);
    if (path.isEmpty()) return;
    // The running program's side of the channel, delivering as the application does.
    App& shell = c.Shell();
    fw::InstanceChannel channel([&shell](const fw::InstanceChannel::HandOver& handOver) {
        QTimer::singleShot(0, [&shell, paths = handOver.paths] {
            for (const QString& p : paths) shell.Event_OpenDocument(fw::FolderItem(p));
        });
    });
    if (channel.ClaimOrHandOver(fw::InstanceChannel::PerUserName(), {}) !=
        fw::InstanceChannel::Claim::Listening) {
        state.SkipWithError("cannot listen on the instance channel");
        return;
    }
    pid_t launched = -1;
    Iterate(
        state,
        [&] {
            Reap(launched);
            c.Close("Bench");
        },
        [&] {
            if (c.SheetCount() != 0) return -1.0;
            return shown::UntilPainted([&] { launched = Launch(path); },
                                       [&] { return c.SheetCount() > 0; });
        });
    Reap(launched);
}

// Opening the document in the running program, as the channel's delivery does, without the
// second launch: what opening costs once the path has arrived.
void BM_ShownOpenInProgram(benchmark::State& state) {
    ShownCharacter c(state);
    QTemporaryDir scratch;
    const QString path = SavedAndClosed(state, c, scratch);
    if (path.isEmpty()) return;
    App& shell = c.Shell();
    Iterate(
        state, [&] { c.Close("Bench"); },
        [&] {
            if (c.SheetCount() != 0) return -1.0;
            return shown::UntilPainted([&] { shell.Event_OpenDocument(fw::FolderItem(path)); },
                                       [&] { return c.SheetCount() > 0; });
        });
}

// The floor of opening a document through the running program: a second launch handing a
// path over the channel, from its start to its end, the path not opened.
void BM_SecondLaunchAlone(benchmark::State& state) {
    fw::InstanceChannel channel([](const fw::InstanceChannel::HandOver&) {});
    if (channel.ClaimOrHandOver(fw::InstanceChannel::PerUserName(), {}) !=
        fw::InstanceChannel::Claim::Listening) {
        state.SkipWithError("cannot listen on the instance channel");
        return;
    }
    pid_t launched = -1;
    Iterate(state, Nothing, [&] {
        return shown::UntilPainted([&] { launched = Launch("Nothing.tlvc"); },
                                   [&] { return Ended(launched); });
    });
}

constexpr auto kMs = benchmark::kMillisecond;

#define SHOWN_BENCHMARK(name) \
    BENCHMARK(name)->Apply(benchdata::Scales)->UseManualTime()->Iterations(kIterations)->Unit(kMs)

SHOWN_BENCHMARK(BM_ShownNew);
SHOWN_BENCHMARK(BM_ShownArrowStep);
SHOWN_BENCHMARK(BM_ShownZero);
SHOWN_BENCHMARK(BM_ShownUpdate);
SHOWN_BENCHMARK(BM_ShownFeatsSheet);
SHOWN_BENCHMARK(BM_ShownCopySheet);
SHOWN_BENCHMARK(BM_PlainTextEdit);
SHOWN_BENCHMARK(BM_ShownSave);
SHOWN_BENCHMARK(BM_ShownOpenDocument);
SHOWN_BENCHMARK(BM_ShownOpenInProgram);
BENCHMARK(BM_SecondLaunchAlone)->UseManualTime()->Iterations(kIterations)->Unit(kMs);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A runtime folder of its own: the second launches find this program's channel there and
    // no other.
    QTemporaryDir runtime;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    shown::PaintingApplication app(argc, argv);
    QApplication::setApplicationName("Tallivar");
    // A blinking text cursor would paint all the time.
    QApplication::setCursorFlashTime(0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
