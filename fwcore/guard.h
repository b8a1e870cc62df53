#pragma once

#include <QString>
#include <exception>
#include <source_location>
#include <utility>

#include "fwcore/exceptions.h"

namespace fw {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// Clang before 15 lacks the builtin that the standard library's source_location is made of;
// the fuzz build uses such a clang.
class SourceLocation {
public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            int line = __builtin_LINE(),
                                            const char* function = __builtin_FUNCTION()) noexcept {
        SourceLocation where;
        where.file_ = file;
        where.line_ = line;
        where.function_ = function;
        return where;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr int line() const noexcept { return line_; }

private:
    const char* file_ = "";
    const char* function_ = "";
    int line_ = 0;
};
#endif

// Puts a dropped action on the log: the handler's name (or, unnamed, the function that
// guarded it), where it was guarded, and what was raised (null when it was no std::exception).
void LogDroppedAction(const QString& handler, const SourceLocation& where,
                      const char* what) noexcept;

// The boundary between Qt's event loop and our handlers: a handler that raises has its action
// dropped and logged, and a quit that unwinds through it has already been carried out.
template <typename F>
void Guard(const QString& name, F&& handler,
           SourceLocation where = SourceLocation::current()) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (const QuitRequested&) {
    } catch (const std::exception& e) {
        LogDroppedAction(name, where, e.what());
    } catch (...) {
        LogDroppedAction(name, where, nullptr);
    }
}

template <typename F>
void Guard(F&& handler, SourceLocation where = SourceLocation::current()) noexcept {
    Guard(QString(), std::forward<F>(handler), where);
}

}  // namespace fw
