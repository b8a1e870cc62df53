#pragma once

// Controls that show or take text: static text, the one-line edit field with its key and
// paste filters, and the multi-line text area.

#include <QString>
#include <Qt>
#include <functional>

#include "fw/control.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace fw {

class FieldLine;

class StaticText : public Control {
public:
    StaticText(Window& window, const QString& name, const QString& text, int index = -1);
    QString Text() const;
    void SetText(const QString& text);
    // The width the text needs on one line, in its font.
    int TextWidth() const;
    // Wraps the text and puts it at the top; set an alignment after this to change that.
    void SetMultiline(bool multiline);
    void SetAlignment(Qt::Alignment alignment);

private:
    QLabel* label_;
};

class EditField : public Control {
public:
    EditField(Window& window, const QString& name, const QString& text = QString(), int index = -1);
    ~EditField() override;
    QString Text() const;
    // Raises TextChange when the text differs, as typing does.
    void SetText(const QString& text);
    void SetReadOnly(bool readOnly);
    void SetFocus();
    void SelectAll();
    // Types one key as the user would: KeyDown first, then the text if the key is taken.
    void TypeKey(const QString& key);
    // At most count characters: an edit that would leave more beeps and keeps the first
    // count (text set by code is cut silently). Negative, the default: no limit of its own.
    void SetMaxLength(int count);

    // The text changed, by the user or by code.
    std::function<void()> TextChange;
    // A key is about to be typed: the character, or Chr(8) backspace, Chr(127) delete,
    // Chr(13) return, Chr(9) tab, Chr(28..31) left/right/up/down. True drops the key.
    std::function<bool(const QString& key)> KeyDown;
    // Judges a change the user makes (pasting, dropping, undo, and a typed key that KeyDown
    // let through): given the text it would leave, False undoes the change. A typed key is
    // judged only while the field's text is one the rule accepts.
    std::function<bool(const QString& newText)> AcceptEdit;

private:
    friend class FieldLine;
    bool Accepts(const QString& newText, bool typed) const;

    QLineEdit* edit_;
    FieldLine* line_;
    QString lastText_;
    bool typing_ = false;
    bool refusedTyping_ = false;
    int maxLength_ = -1;
};

// A multi-line text field with a vertical scroll bar whose text can have bold runs. Line
// breaks read back as LF; a CR set by code becomes one LF, so positions stay where they were.
class TextArea : public Control {
public:
    TextArea(Window& window, const QString& name, int index = -1);
    QString Text() const;
    // Replaces the whole text, all of it plain.
    void SetText(const QString& text);
    void SetReadOnly(bool readOnly);
    // Positions count characters from 0; a run past the end stops at the end.
    void SetTextBold(int start, int length, bool bold);
    bool TextBold(int position) const;

private:
    QPlainTextEdit* edit_;
};

}  // namespace fw
