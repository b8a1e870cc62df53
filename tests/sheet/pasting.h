#pragma once

// Pasting into a field as the user does, with the keyboard.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "fw/textcontrols.h"

namespace sheettesting {

// Pastes text over the whole field.
inline void PasteOver(fw::EditField& field, const QString& text) {
    auto* line = static_cast<QLineEdit*>(field.Widget());
    line->setFocus();
    line->selectAll();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace sheettesting
