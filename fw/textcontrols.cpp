#include "fw/textcontrols.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "fw/guard.h"
#include "fw/text.h"
#include "fw/window.h"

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

void StaticText::SetMultiline(bool multiline) {
    label_->setWordWrap(multiline);
    label_->setAlignment(multiline ? Qt::AlignLeft | Qt::AlignTop
                                   : Qt::AlignLeft | Qt::AlignVCenter);
}

void StaticText::SetAlignment(Qt::Alignment alignment) {
    label_->setAlignment(alignment);
}
// ---------------------------------------------------------------------------------------------

class EditFieldFilter : public QObject {
public:
    explicit EditFieldFilter(EditField* field) : QObject(field->Widget()), field_(field) {}
    // The widget may outlive its field by a turn of the event loop.
    void Detach() { field_ = nullptr; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!field_) return false;
        // Only the key being pressed now counts as typed: a taken key that changed nothing
        // (an arrow) must not let a later paste, drop or undo through unjudged.
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::ContextMenu:
            case QEvent::Drop:
                field_->typing_ = false;
                break;
            default:
                break;
        }
        if (event->type() != QEvent::KeyPress) return false;
        const QString key = KeyText(static_cast<QKeyEvent*>(event));
        if (key.isEmpty()) return false;
        bool drop = false;
        if (field_->KeyDown) Guard([&] { drop = field_->KeyDown(key); });
        if (drop) return true;
        field_->typing_ = true;
        return false;
    }

private:
    EditField* field_;
};

EditField::EditField(Window& window, const QString& name, const QString& text, int index)
    : Control(window, new QLineEdit(text, window.Content()), name, index),
      edit_(static_cast<QLineEdit*>(Widget())),
      lastText_(text) {
    filter_ = new EditFieldFilter(this);
    edit_->installEventFilter(filter_);
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this](const QString& now) {
        const bool typed = typing_;
        typing_ = false;
        if (!typed && AcceptEdit) {
            bool ok = true;
            Guard([&] { ok = AcceptEdit(now); });
            if (!ok) {
                const QSignalBlocker block(edit_);
                edit_->setText(lastText_);
                return;
            }
        }
        lastText_ = now;
        RaiseUserEvent(TextChange);
    });
}

EditField::~EditField() {
    filter_->Detach();
}

QString EditField::Text() const {
    return edit_->text();
}

void EditField::SetText(const QString& text) {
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
    {
        const QSignalBlocker block(edit_);
        edit_->setText(now);
    }
    lastText_ = now;
    RaiseUserEvent(TextChange);
}
// ---------------------------------------------------------------------------------------------

TextArea::TextArea(Window& window, const QString& name, int index)
    : Control(window, new QTextEdit(window.Content()), name, index),
      edit_(static_cast<QTextEdit*>(Widget())) {
    edit_->setAcceptRichText(false);
    edit_->setTabChangesFocus(true);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setLineWrapMode(QTextEdit::WidgetWidth);
}

QString TextArea::Text() const {
    return edit_->toPlainText();
}

void TextArea::SetText(const QString& text) {
    QString plain = text;
    plain.replace('\r', '\n');
    edit_->setPlainText(plain);
    // Qt gives new text the format at the cursor, which may have stood in a bold run.
    SetTextBold(0, static_cast<int>(plain.size()), false);
    QTextCharFormat format = edit_->currentCharFormat();
    format.setFontWeight(QFont::Normal);
    edit_->setCurrentCharFormat(format);
}

void TextArea::SetReadOnly(bool readOnly) {
    edit_->setReadOnly(readOnly);
}

void TextArea::SetTextBold(int start, int length, bool bold) {
    const int size = static_cast<int>(edit_->toPlainText().size());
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
