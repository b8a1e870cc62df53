#include "fw/textcontrols.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "fw/window.h"
#include "fwcore/dialogs.h"
#include "fwcore/guard.h"
#include "fwcore/text.h"

namespace fw {

StaticText::StaticText(Window& window, const QString& name, const QString& text, int index)
    : Control(window, new QLabel(text, window.Content()), name, index),
      label_(static_cast<QLabel*>(Widget())) {
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QString StaticText::Text() const {
    return label_->text();
}

void StaticText::SetText(const QString& text) {
    label_->setText(text);
}

int StaticText::TextWidth() const {
    return label_->fontMetrics().horizontalAdvance(label_->text()) + 2 * label_->margin();
}

void StaticText::SetMultiline(bool multiline) {
    label_->setWordWrap(multiline);
    label_->setAlignment(multiline ? Qt::AlignLeft | Qt::AlignTop
                                   : Qt::AlignLeft | Qt::AlignVCenter);
}

void StaticText::SetAlignment(Qt::Alignment alignment) {
    label_->setAlignment(alignment);
}
// ---------------------------------------------------------------------------------------------

// The field's line: its keys go through KeyDown first, and it knows which edit the key being
// pressed makes.
class FieldLine : public QLineEdit {
public:
    FieldLine(EditField* field, const QString& text, QWidget* parent)
        : QLineEdit(text, parent), field_(field) {}
    // The widget may outlive its field by a turn of the event loop.
    void Detach() { field_ = nullptr; }

protected:
    bool event(QEvent* event) override {
        if (!field_ || event->type() != QEvent::KeyPress) return QLineEdit::event(event);
        EditField* field = field_;
        const QString key = KeyText(static_cast<QKeyEvent*>(event));
        bool drop = false;
        if (!key.isEmpty() && field->KeyDown) Guard([&] { drop = field->KeyDown(key); });
        if (drop) return true;
        // Only the edit this key makes while it is handled counts as typed: a later paste
        // from the menu, a drop or an undo is judged, whatever key came before it.
        field->typing_ = !key.isEmpty();
        field->refusedTyping_ = false;
        const int cursor = cursorPosition();
        const int selectionStart = this->selectionStart();
        const int selectionLength = selectedText().size();
        const bool handled = QLineEdit::event(event);
        if (field_) {
            field->typing_ = false;
            // A refused key leaves the cursor where it was, as a key KeyDown drops does.
            if (field->refusedTyping_) {
                if (selectionStart >= 0) {
                    setSelection(selectionStart, selectionLength);
                } else {
                    setCursorPosition(cursor);
                }
            }
        }
        return handled;
    }

private:
    EditField* field_;
};

EditField::EditField(Window& window, const QString& name, const QString& text, int index)
    : Control(window, new FieldLine(this, text, window.Content()), name, index),
      edit_(static_cast<QLineEdit*>(Widget())),
      line_(static_cast<FieldLine*>(Widget())),
      lastText_(text) {
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this](const QString& edited) {
        QString now = edited;
        if (maxLength_ >= 0 && now.size() > maxLength_) {
            Beep();
            now = CutToLength(now, maxLength_);
            const QSignalBlocker block(edit_);
            edit_->setText(now);
        }
        if (AcceptEdit && !Accepts(now, typing_)) {
            if (typing_) refusedTyping_ = true;
            const QSignalBlocker block(edit_);
            edit_->setText(lastText_);
            return;
        }
        lastText_ = now;
        RaiseUserEvent(TextChange);
    });
}

bool EditField::Accepts(const QString& newText, bool typed) const {
    bool ok = true;
    Guard([&] {
        // Keys may mend, one at a time, a text from code that the rule refuses.
        ok = AcceptEdit(newText) || (typed && !AcceptEdit(lastText_));
    });
    return ok;
}

EditField::~EditField() {
    line_->Detach();
}

QString EditField::Text() const {
    return edit_->text();
}

void EditField::SetText(const QString& given) {
    const QString text = maxLength_ >= 0 ? CutToLength(given, maxLength_) : given;
    if (text == edit_->text()) return;
    {
        const QSignalBlocker block(edit_);
        edit_->setText(text);
    }
    lastText_ = text;
    if (TextChange) TextChange();
}

void EditField::SetReadOnly(bool readOnly) {
    edit_->setReadOnly(readOnly);
}

void EditField::SetFocus() {
    edit_->setFocus();
}

void EditField::SelectAll() {
    edit_->selectAll();
}

void EditField::SetMaxLength(int count) {
    maxLength_ = count;
    if (count >= 0 && edit_->text().size() > count) SetText(edit_->text());
}

void EditField::TypeKey(const QString& key) {
    bool drop = false;
    if (KeyDown) Guard([&] { drop = KeyDown(key); });
    if (drop || key.isEmpty()) return;
    const int code = Asc(key);
    QString now = edit_->text();
    if (code == 8) {
        now.chop(1);
    } else if (code >= 32 && code != 127) {
        now += key;
    } else {
        return;
    }
    if (maxLength_ >= 0 && now.size() > maxLength_) {
        Beep();
        now = CutToLength(now, maxLength_);
    }
    if (AcceptEdit && !Accepts(now, true)) return;
    {
        const QSignalBlocker block(edit_);
        edit_->setText(now);
    }
    lastText_ = now;
    RaiseUserEvent(TextChange);
}
// ---------------------------------------------------------------------------------------------

TextArea::TextArea(Window& window, const QString& name, int index)
    : Control(window, new QPlainTextEdit(window.Content()), name, index),
      edit_(static_cast<QPlainTextEdit*>(Widget())) {
    edit_->setTabChangesFocus(true);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

QString TextArea::Text() const {
    return edit_->toPlainText();
}

void TextArea::SetText(const QString& text) {
    QString plain = text;
    plain.replace('\r', '\n');
    // Qt gives new text the format at the cursor, which may stand in a bold run: the cursor
    // is made plain first, which spares a second pass over the text, and laying all of it out
    // (a run set from the far end lays out every line before it).
    QTextCursor cursor = edit_->textCursor();
    if (cursor.hasSelection()) {
        cursor.clearSelection();
        edit_->setTextCursor(cursor);
    }
    QTextCharFormat format = edit_->currentCharFormat();
    format.setFontWeight(QFont::Normal);
    edit_->setCurrentCharFormat(format);
    edit_->setPlainText(plain);
}

void TextArea::SetReadOnly(bool readOnly) {
    edit_->setReadOnly(readOnly);
}

void TextArea::SetTextBold(int start, int length, bool bold) {
    // The text's length without copying it out: the document counts a closing separator.
    const int size = edit_->document()->characterCount() - 1;
    start = std::clamp(start, 0, size);
    const int end = std::clamp(start + std::max(0, length), start, size);
    if (end == start) return;
    QTextCursor cursor(edit_->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    cursor.mergeCharFormat(format);
}

bool TextArea::TextBold(int position) const {
    if (position < 0 || position >= edit_->toPlainText().size()) return false;
    const QTextBlock block = edit_->document()->findBlock(position);
    // A line break is no fragment of its line: it carries the next line's block format.
    if (position == block.position() + block.length() - 1)
        return block.next().charFormat().fontWeight() >= QFont::Bold;
    QTextCursor cursor(edit_->document());
    // A cursor reports the format of the character before it.
    cursor.setPosition(position + 1);
    return cursor.charFormat().fontWeight() >= QFont::Bold;
}

}  // namespace fw
