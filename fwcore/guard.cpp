#include "fwcore/guard.h"

#include <QDebug>

namespace fw {

void LogDroppedAction(const QString& handler, const SourceLocation& where,
                      const char* what) noexcept {
    try {
        const QString file = QString::fromUtf8(where.file_name()).section(u'/', -2);
        const QString name = handler.isEmpty() ? QString::fromUtf8(where.function_name()) : handler;
        qWarning().noquote().nospace()
            << "The action of " << name << " (" << file << ":" << where.line() << ") was dropped: "
            << (what ? QString::fromUtf8(what) : QString("an unknown exception"));
    } catch (...) {
        // Logging must not take the boundary down with it.
    }
}

}  // namespace fw
