#pragma once

// The lines a rules file of these bytes reads as, the way the loaders read them.

#include <QStringList>
#include <cstdint>

#include "fw/files.h"

inline QStringList FuzzLines(const std::uint8_t* data, std::size_t size) {
    const QString text = fw::DecodeText(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    fw::TextInputStream in(text);
    QStringList lines;
    do {
        lines << in.ReadLine();
    } while (!in.EndOfFile());
    return lines;
}
