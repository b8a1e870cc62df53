#pragma once

// The script engine: runs a script's source text (Lua 5.4) in a sandbox
// (scriptrunner/scriptsandbox.h), in a process of its own, the script runner (tallivar-script,
// beside the program).
//
// A script comes from a rules folder that anyone may have handed the user, so nothing it does
// may crash, freeze or fill the program. The runner is held to limits the kernel enforces
// (memory, processor time, a system-call filter that leaves it its pipes, its memory, the
// clocks and exit), and the program stops it after a second of processor time (or ten
// on the wall, for a runner that gets none), not counting the time the program spends on its
// requests (`print`, `input`, the context's methods, answered one at a time), of which a run
// may make 20. A crash of the runner, a limit or a stop ends the run as a runtime error. While
// the script runs, Run turns the event loop, so the program's windows stay answering; a quit
// of the application ends the script at once.
//
// A std::exception out of a handler or a context method is an error of the script at the call
// (which the script's pcall may catch); any other exception, such as a quit unwinding through
// a handler, stops the script for good and leaves Run once the script is gone.

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace fw {

// An object whose methods a script may call by name, as global functions. Only the methods
// that ScriptMethods lists are reachable; nothing else of the object is.
class ScriptContext {
public:
    // Takes the call's arguments as text (as `tostring` gives them) and returns the text the
    // script gets back.
    using Method = std::function<QString(const QStringList& arguments)>;

    virtual ~ScriptContext() = default;
    virtual std::map<QString, Method> ScriptMethods() = 0;
};

class VextScript {
public:
    VextScript() = default;
    VextScript(const VextScript&) = delete;
    VextScript& operator=(const VextScript&) = delete;

    const QString& Source() const { return source_; }
    void SetSource(const QString& source) { source_ = source; }
    // Not owned; it must outlive every Run. Null: the script has no context methods.
    void SetContext(ScriptContext* context) { context_ = context; }

    // Compiles the whole source and, when that succeeds, runs it; the events below are raised
    // inside this call. A call made while a run is going on returns at once.
    void Run();
    bool Running() const { return running_; }
    // Ends the run going on, as a runtime error ("the script was stopped"); from a handler,
    // once the handler returns.
    void Stop();
    // Ends the run going on without raising any more events, for a quit.
    void Abandon();

    // The runner started for each run; by default tallivar-script in the program's folder.
    static void SetRunnerPath(const QString& path);
    static QString RunnerPath();

    // Each `print` call: its arguments as text, joined by TABs.
    std::function<void(const QString& text)> Print;
    // `input(prompt)`: the answer is what the script gets; "" when nothing handles it.
    std::function<QString(const QString& prompt)> Input;
    // The source does not compile; nothing of it has run. Line 0 when no line applies.
    std::function<void(int line, const QString& message)> CompilerError;
    // The script failed while running and has stopped: an error it did not catch, a limit it
    // went over, a recursion too deep, a crash, a stop. Line 0 when none is known.
    std::function<void(int line, const QString& message)> RuntimeError;

private:
    enum class Ending { None, Stopped, Abandoned };

    void End(Ending ending);

    QString source_;
    ScriptContext* context_ = nullptr;
    bool running_ = false;
    Ending ending_ = Ending::None;
    // What Stop and Abandon end while a run goes on.
    std::function<void()> endRun_;
};

}  // namespace fw
