#pragma once

// The script engine: runs a script's source text (Lua 5.4) in a sandbox.
//
// A script comes from a rules folder that anyone may have handed the user, so it reaches
// nothing but what this engine gives it: the base, string, table, math, utf8 and coroutine
// libraries without any file, process, module or debug access, `print`, `input`, and the
// methods its context object exposes. Every run starts from a fresh state, is held to step,
// time and memory limits, and ends in an error (never a crash) when it recurses too deep.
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
    ScriptContext* Context() const { return context_; }
    void SetContext(ScriptContext* context) { context_ = context; }

    // Compiles the whole source and, when that succeeds, runs it; the events below are raised
    // inside this call. A call made while a run is going on returns at once.
    void Run();
    bool Running() const { return running_; }

    // Each `print` call: its arguments as text, joined by TABs.
    std::function<void(const QString& text)> Print;
    // `input(prompt)`: the answer is what the script gets; "" when nothing handles it.
    std::function<QString(const QString& prompt)> Input;
    // The source does not compile; nothing of it has run. Line 0 when no line applies.
    std::function<void(int line, const QString& message)> CompilerError;
    // The script failed while running and has stopped: an error it did not catch, a step,
    // time or memory limit it went over, a recursion too deep. Line 0 when none is known.
    std::function<void(int line, const QString& message)> RuntimeError;

private:
    struct RunState;

    QString source_;
    ScriptContext* context_ = nullptr;
    bool running_ = false;
};

}  // namespace fw
