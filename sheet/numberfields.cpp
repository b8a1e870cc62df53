#include "sheet/numberfields.h"

#include "fwcore/text.h"
#include "sheet/sheethost.h"

namespace numberfields {

const QString& Digits() {
    static const QString digits = QStringLiteral("0123456789");
    return digits;
}

const QString& SignedDigits() {
    static const QString digits = QStringLiteral("-0123456789");
    return digits;
}

QString ArrowKeys() {
    const SheetHost* host = TheSheetHost();
    return host ? host->ArrowKeyCharacters() : QString();
}

bool Refuse(const QString& accepted, const QString& key) {
    return fw::InStr(accepted, key) == 0;
}

bool OnlyOf(const QString& accepted, const QString& text) {
    for (const QChar c : text) {
        if (!accepted.contains(c)) return false;
    }
    return true;
}

}  // namespace numberfields
