#include "fw/script.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "scriptrunner/scriptchannel.h"

namespace fw {

namespace {

namespace channel = scriptchannel;

// Milliseconds of processor time the runner may use. The sandbox's own time limit comes first
// where it can; this reaches inside a library call. Processor time, not the wall's: on a busy
// machine a script still gets its second, and time on its requests never counts.
constexpr qint64 kWatchdogMs = 1000;
// Milliseconds on the wall (not counting requests) after which a runner that has not had its
// second of the processor is ended anyway: it is stuck.
constexpr qint64 kStuckMs = 10000;
// Each request waits on the user (a message box), where no time limit may count: this is what
// ends a script that asks again and again.
constexpr int kMaxRequests = 20;

constexpr char kTooLong[] = "the script ran too long";
constexpr char kStopped[] = "the script was stopped";
constexpr char kTooManyRequests[] = "the script made too many requests";
constexpr char kEndedAbnormally[] = "the script ended abnormally";
constexpr char kNoRunner[] = "the script runner could not be started";
constexpr char kTooLongSource[] = "the script is too long";

QString& RunnerOverride() {
    static QString path;
    return path;
}

std::string_view View(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

// A text of the runner's, cut to the runner's own bound: a runner that says more (it is not the
// real one) makes the program hold no more than the real one could.
QString Text(std::string_view field) {
    field = channel::Cut(field);
    return QString::fromUtf8(field.data(), qsizetype(field.size()));
}

// One runner process, seen from the program: it waits for the runner's frames by turning the
// event loop, and kills the runner once it has run its time.
class Runner {
public:
    enum class Wait { Frame, Ended, TimedOut, Quitting, Broken };

    Runner() {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, &loop_, [this] {
            // Waiting for its answer, the runner has nothing to say: what it says regardless
            // must not pile up in the program while the user looks at a box.
            if (paused_) Kill();
            loop_.quit();
        });
        QObject::connect(&process_, &QProcess::finished, &loop_, &QEventLoop::quit);
        QObject::connect(&process_, &QProcess::errorOccurred, &loop_, &QEventLoop::quit);
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, &loop_, [this] { Watch(); });
    }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;
    ~Runner() { End(); }

    void Start(const QString& program, const std::string& setup) {
        process_.start(program, QStringList());
        Send(setup);
        Resume();
    }
    bool FailedToStart() const { return process_.error() == QProcess::FailedToStart; }

    // Written as the runner reads, while the event loop turns.
    void Send(const std::string& bytes) {
        if (process_.state() != QProcess::NotRunning)
            process_.write(bytes.data(), qint64(bytes.size()));
    }

    // The time on a request does not count.
    void Pause() {
        paused_ = true;
        onWall_ += clock_.elapsed();
        watchdog_.stop();
    }
    void Resume() {
        paused_ = false;
        clock_.start();
        Watch();
    }

    // The next whole frame: its kind and its body.
    Wait Next(char& kind, std::string& body) {
        for (;;) {
            const QByteArray more = process_.readAllStandardOutput();
            buffer_.append(more.constData(), std::size_t(more.size()));
            if (buffer_.size() >= channel::kHeaderSize) {
                const std::size_t length = channel::ReadLength(buffer_.data() + 1);
                if (length > channel::kMaxFrame) return Wait::Broken;
                if (buffer_.size() >= channel::kHeaderSize + length) {
                    kind = buffer_[0];
                    body = buffer_.substr(channel::kHeaderSize, length);
                    // One request at a time, and nothing after the end.
                    if (buffer_.size() > channel::kHeaderSize + length) return Wait::Broken;
                    buffer_.clear();
                    return Wait::Frame;
                }
            }
            if (timedOut_) return Wait::TimedOut;
            if (killed_ || process_.state() == QProcess::NotRunning) return Wait::Ended;
            // Once the application quits, no event loop turns any more.
            if (loop_.exec() == -1) return Wait::Quitting;
        }
    }

    // After its last frame: whether the runner ended as it should.
    Wait WaitForExit() {
        while (process_.state() != QProcess::NotRunning) {
            if (timedOut_) return Wait::TimedOut;
            if (killed_) return Wait::Ended;
            if (loop_.exec() == -1) return Wait::Quitting;
        }
        const bool clean = process_.exitStatus() == QProcess::NormalExit &&
                           process_.exitCode() == 0 && buffer_.empty() &&
                           process_.bytesAvailable() == 0;
        return clean ? Wait::Frame : Wait::Broken;
    }

    // Stops the runner at once; End also waits for it, which a killed process never makes long.
    void Kill() {
        killed_ = true;
        watchdog_.stop();
        if (process_.state() != QProcess::NotRunning) process_.kill();
        loop_.quit();
    }
    void End() {
        Kill();
        if (process_.state() != QProcess::NotRunning) process_.waitForFinished(10000);
    }

private:
    // Ends the runner once it has run its time, or looks again when it may have.
    void Watch() {
        const qint64 onWall = onWall_ + clock_.elapsed();
        const qint64 onProcessor = ProcessorMs();
        const qint64 ran = onProcessor < 0 ? onWall : onProcessor;
        if (ran >= kWatchdogMs || onWall >= kStuckMs) {
            timedOut_ = true;
            Kill();
            return;
        }
        watchdog_.start(int(std::max<qint64>(kWatchdogMs - ran, 10)));
    }

    // The runner's processor time; -1 when it cannot be read (not started yet, or gone).
    qint64 ProcessorMs() const {
        const qint64 pid = process_.processId();
        clockid_t clock{};
        timespec t{};
        if (pid <= 0 || clock_getcpuclockid(pid_t(pid), &clock) != 0 ||
            clock_gettime(clock, &t) != 0)
            return -1;
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }

    QProcess process_;
    QEventLoop loop_;
    QTimer watchdog_;
    QElapsedTimer clock_;
    qint64 onWall_ = 0;
    bool paused_ = false;
    bool timedOut_ = false;
    bool killed_ = false;
    std::string buffer_;
};

}  // namespace

void VextScript::SetRunnerPath(const QString& path) {
    RunnerOverride() = path;
}

QString VextScript::RunnerPath() {
    if (!RunnerOverride().isEmpty()) return RunnerOverride();
    return QCoreApplication::applicationDirPath() + "/tallivar-script";
}

void VextScript::Stop() {
    End(Ending::Stopped);
}

void VextScript::Abandon() {
    End(Ending::Abandoned);
}

void VextScript::End(Ending ending) {
    if (!running_ || ending_ == Ending::Abandoned) return;
    ending_ = ending;
    if (endRun_) endRun_();
}

void VextScript::Run() {
    if (running_) return;
    running_ = true;
    ending_ = Ending::None;
    struct Reset {
        VextScript& script;
        ~Reset() {
            script.running_ = false;
            script.endRun_ = nullptr;
        }
    } reset{*this};

    std::vector<ScriptContext::Method> methods;
    std::string setup;
    if (context_) {
        for (auto& [name, method] : context_->ScriptMethods()) {
            setup += channel::Frame(channel::kMethod, {channel::Cut(View(name.toUtf8()))});
            methods.push_back(std::move(method));
        }
    }
    QString source = source_;
    if (source.startsWith(QChar(0xFEFF))) source.remove(0, 1);
    const QByteArray code = source.toUtf8();
    // A frame's length has 32 bits.
    if (std::size_t(code.size()) > 0xFFFFFFF0u) {
        if (RuntimeError) RuntimeError(0, kTooLongSource);
        return;
    }
    setup += channel::Frame(channel::kSource, {View(code)});

    enum { None, Compile, Runtime } failure = Runtime;
    int line = 0;
    QString message = kEndedAbnormally;
    std::exception_ptr abort;

    Runner runner;
    endRun_ = [&runner] { runner.End(); };
    runner.Start(RunnerPath(), setup);
    for (int requests = 0;;) {
        char kind = 0;
        std::string body;
        std::vector<std::string_view> fields;
        Runner::Wait wait = runner.Next(kind, body);
        if (wait == Runner::Wait::Frame && !channel::Fields(body, fields))
            wait = Runner::Wait::Broken;
        if (wait == Runner::Wait::Quitting) ending_ = Ending::Abandoned;
        if (wait == Runner::Wait::TimedOut) message = kTooLong;
        if (wait != Runner::Wait::Frame || ending_ != Ending::None) break;

        if (kind == channel::kDone || kind == channel::kCompileError ||
            kind == channel::kRuntimeError) {
            if (kind != channel::kDone && fields.size() != 2) break;
            // What the runner said holds once it has ended cleanly.
            wait = runner.WaitForExit();
            if (wait == Runner::Wait::Quitting) ending_ = Ending::Abandoned;
            if (wait == Runner::Wait::TimedOut) message = kTooLong;
            if (wait != Runner::Wait::Frame) break;
            failure = kind == channel::kDone           ? None
                      : kind == channel::kCompileError ? Compile
                                                       : Runtime;
            if (failure != None) {
                line = Text(fields[0]).toInt();
                message = Text(fields[1]);
            }
            break;
        }

        const bool request = (kind == channel::kPrint || kind == channel::kInput)
                                 ? fields.size() == 1
                                 : kind == channel::kCall && !fields.empty();
        if (!request) break;
        std::size_t method = 0;
        if (kind == channel::kCall) {
            bool number = false;
            method = Text(fields[0]).toULongLong(&number);
            if (!number || method >= methods.size()) break;
        }
        if (++requests > kMaxRequests) {
            message = kTooManyRequests;
            break;
        }

        runner.Pause();
        char answerKind = channel::kAnswer;
        QByteArray answer;
        try {
            if (kind == channel::kPrint) {
                if (Print) Print(Text(fields[0]));
            } else if (kind == channel::kInput) {
                if (Input) answer = Input(Text(fields[0])).toUtf8();
            } else {
                QStringList arguments;
                for (std::size_t i = 1; i < fields.size() && i <= channel::kMaxArguments; ++i)
                    arguments << Text(fields[i]);
                answer = methods[method](arguments).toUtf8();
            }
        } catch (const std::exception& e) {
            answerKind = channel::kFailure;
            answer = QByteArray(e.what());
        } catch (...) {
            abort = std::current_exception();
            break;
        }
        if (ending_ != Ending::None) break;
        runner.Resume();
        runner.Send(channel::Frame(answerKind, {channel::Cut(View(answer))}));
    }
    if (runner.FailedToStart()) message = kNoRunner;
    runner.End();

    if (abort) std::rethrow_exception(abort);
    if (ending_ == Ending::Abandoned) return;
    if (ending_ == Ending::Stopped) {
        failure = Runtime;
        line = 0;
        message = kStopped;
    }
    if (failure == Compile && CompilerError) CompilerError(line, message);
    if (failure == Runtime && RuntimeError) RuntimeError(line, message);
}

}  // namespace fw
