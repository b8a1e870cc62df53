#pragma once

// The sandbox in which the script runner (tallivar-script) runs a script's source (Lua 5.4).
//
// A script comes from a rules folder that anyone may have handed the user, so it reaches
// nothing but what the sandbox gives it: the base, string, table, math, utf8 and coroutine
// libraries without any file, process, module or debug access, `print`, `input`, and the
// methods of the program's context object. Every run starts from a fresh state and is held to
// step, time and memory limits. What no limit inside reaches (a long library call, a crash)
// the program ends from outside, as the runner is a process of its own.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class ScriptSandbox {
public:
    // What a request gets back: the text the script gets, or the message of an error of the
    // script at the call (failed).
    struct Reply {
        bool failed = false;
        std::string text;
    };

    // Whoever runs the sandbox answers its requests.
    class Host {
    public:
        virtual ~Host() = default;
        // Each `print` call: its arguments as text, joined by TABs.
        virtual Reply Print(std::string_view text) = 0;
        virtual Reply Input(std::string_view prompt) = 0;
        // A context method, by its index in the names Run was given; the arguments as text.
        virtual Reply Call(std::size_t method, const std::vector<std::string_view>& arguments) = 0;
    };

    struct Outcome {
        enum Kind { Done, CompileError, RuntimeError };
        Kind kind = Done;
        // The script's line where it failed; 0 when none applies.
        int line = 0;
        std::string message;
    };

    // Compiles the whole source and, when that succeeds, runs it; methods are the names of
    // the context's methods, which the script calls as global functions.
    static Outcome Run(std::string_view source, const std::vector<std::string>& methods,
                       Host& host);

private:
    struct RunState;
};

}  // namespace fw
