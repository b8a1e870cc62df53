#pragma once

#include <utility>

#include "fw/exceptions.h"

namespace fw {

// The boundary between Qt's event loop and our handlers: a handler that raises has its action
// dropped, and a quit that unwinds through it has already been carried out.
template <typename F>
void Guard(F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (const QuitRequested&) {
    } catch (...) {
    }
}

}  // namespace fw
