#pragma once

#include <QString>
#include <exception>
#include <source_location>
#include <utility>

#include "fw/exceptions.h"

namespace fw {

// Puts a dropped action on the log: the handler's name (or, unnamed, the function that
// guarded it), where it was guarded, and what was raised (null when it was no std::exception).
void LogDroppedAction(const QString& handler, const std::source_location& where,
                      const char* what) noexcept;

// The boundary between Qt's event loop and our handlers: a handler that raises has its action
// dropped and logged, and a quit that unwinds through it has already been carried out.
template <typename F>
void Guard(const QString& name, F&& handler,
           std::source_location where = std::source_location::current()) noexcept {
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
void Guard(F&& handler, std::source_location where = std::source_location::current()) noexcept {
    Guard(QString(), std::forward<F>(handler), where);
}

}  // namespace fw
