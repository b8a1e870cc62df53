#pragma once

// The lines a rules file of these bytes reads as, the way the loaders read them.

#include <QStringList>
#include <cstdint>

#include "fw/files.h"
#include "rules/rulesfile.h"

inline QStringList FuzzLines(const std::uint8_t* data, std::size_t size) {
    fw::TextInputStream in(fw::DecodeText(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))));
    QStringList lines;
    rules::ReadRulesLines(in, lines);
    return lines;
}
