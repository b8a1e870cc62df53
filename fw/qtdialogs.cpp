#include "fw/qtdialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "fw/window.h"
#include "fwcore/dialogs.h"

namespace fw {

namespace {

QString NameFilters(const std::vector<FileTypeFilter>& filters) {
    QStringList parts;
    for (const FileTypeFilter& f : filters) {
        parts << QString("%1 (%2)").arg(f.name, f.patterns.join(' '));
    }
    return parts.join(";;");
}

// The platform's file dialogs have no place for a prompt, and their labels ("File name:",
// "Look in:") must stay: the prompt is the title.
QString FileDialogTitle(const FileDialogSpec& spec) {
    return spec.prompt.isEmpty() ? spec.title : spec.prompt;
}

// Palettes and drawers stay above documents; a dialog must stand above them, or they hide it,
// as the program's own modal windows do (fw::WindowKind::Modal and Sheet).
void KeepAboveFloatingWindows(QWidget& dialog) {
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// A box wraps its text only where a line may break: a long path has no such place, and the
// box would be as wide as the path, or cut it off at its widest. A zero-width space after
// every few characters of a long run gives it places to break.
QString Wrappable(const QString& text) {
    constexpr int kRun = 20;
    QString out;
    out.reserve(text.size() + text.size() / kRun);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    int run = 0;
    for (qsizetype at = 0, next; (next = characters.toNextBoundary()) > 0; at = next) {
        const QStringView character = QStringView(text).sliced(at, next - at);
        out += character;
        if (character.front().isSpace()) {
            run = 0;
        } else if (++run == kRun) {
            out += QChar(0x200B);
            run = 0;
        }
    }
    return out;
}

// A message box's text, which names files: plain text, never markup a name could hold.
void SetMessage(QMessageBox& box, const QString& text) {
    box.setTextFormat(Qt::PlainText);
    box.setText(Wrappable(text));
}

// A script's text in its box: plain text, never markup that could fetch or hide anything,
// wrapped, and laid out only where it shows. All of it shows where the screen has room; the
// rest scrolls, as the box is never larger than the screen (ScriptBoxRoom), so that the
// box's buttons stay in reach whatever the script shows.
class ScriptText : public QPlainTextEdit {
public:
    ScriptText(const QString& text, const QSize& room, QWidget* parent) : QPlainTextEdit(parent) {
        setReadOnly(true);
        setFrameShape(QFrame::NoFrame);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // It reads as a message box's text, not as a field.
        QPalette colours = palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::Window));
        setPalette(colours);
        setPlainText(text);
        hint_ = Measure(text, room);
        // A scroll bar that came with the layout would lay out the text again, narrower.
        if (hint_.height() >= room.height()) setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

    QSize sizeHint() const override { return hint_; }
    // A line or two needs no room for scroll bars.
    QSize minimumSizeHint() const override {
        const QSize least = QPlainTextEdit::minimumSizeHint();
        return {least.width(), std::min(least.height(), hint_.height())};
    }

private:
    // The text's size at the width of a message box's text, estimated from the width of its
    // characters and no taller than room: laying it out whole would take long for 64 KB.
    QSize Measure(const QString& text, const QSize& room) const {
        const QFontMetrics metrics(font());
        const int most = std::min(60 * metrics.averageCharWidth(), room.width());
        int width = 0;
        qint64 lines = 0;
        const qint64 roomLines = room.height() / metrics.lineSpacing() + 1;
        for (qsizetype at = 0; at <= text.size() && lines < roomLines;) {
            qsizetype end = text.indexOf(u'\n', at);
            if (end < 0) end = text.size();
            const QStringView line = QStringView(text).sliced(at, end - at);
            // A long line is as wide as its characters, near enough.
            const int advance =
                line.size() > 240
                    ? int(std::min<qsizetype>(line.size(), 1 << 20) * metrics.averageCharWidth())
                    : metrics.horizontalAdvance(line.toString());
            width = std::max(width, std::min(advance, most));
            lines += std::max<qint64>(1, (advance + most - 1) / std::max(most, 1));
            at = end + 1;
        }
        const int margins = int(2 * document()->documentMargin());
        return {width + margins + verticalScrollBar()->sizeHint().width(),
                int(std::min(lines, roomLines)) * metrics.lineSpacing() + margins};
    }

    QSize hint_;
};

// The room a script's box has: the screen, less what the window system puts around the box
// (centred, its title bar stays on the screen too).
QSize ScriptBoxRoom(const QWidget& box) {
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!screen) return {640, 480};
    const QSize area = screen->availableGeometry().size();
    const int frame =
        2 * std::max(box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box),
                     2 * box.fontMetrics().height());
    return {std::max(area.width() - frame, 200), std::max(area.height() - frame, 100)};
}

class QtDialogs : public DialogSeam, public WindowShowing {
public:
    void MsgBox(const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), QString(),
                        QMessageBox::Ok);
        SetMessage(box, text);
        KeepAboveFloatingWindows(box);
        box.exec();
    }

    void Notice(const QString& text) override {
        auto* box = new QMessageBox(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                                    QString(), QMessageBox::Ok);
        SetMessage(*box, text);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        KeepAboveFloatingWindows(*box);
        // The end of the program takes it down.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, box,
                         &QObject::deleteLater);
        box->show();
    }

    DialogButton ShowMessageDialog(const MessageDialogSpec& spec, Window* parent) override {
        QMessageBox box(parent ? parent->Widget() : nullptr);
        box.setWindowTitle(spec.title);
        SetMessage(box, spec.message);
        box.setInformativeText(Wrappable(spec.explanation));
        box.setIcon(QMessageBox::Warning);
        if (parent) box.setWindowModality(Qt::WindowModal);
        QPushButton* action = box.addButton(spec.actionCaption, QMessageBox::AcceptRole);
        QPushButton* alternate = nullptr;
        QPushButton* discard = nullptr;
        QPushButton* cancel = nullptr;
        if (spec.alternateVisible) {
            alternate = box.addButton(spec.alternateCaption, QMessageBox::ActionRole);
        }
        if (spec.discardVisible) {
            discard = box.addButton(spec.discardCaption, QMessageBox::DestructiveRole);
        }
        if (spec.cancelVisible) {
            cancel = box.addButton(spec.cancelCaption, QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
        } else {
            // Escape then does what the close box does: the action.
            box.setEscapeButton(action);
        }
        box.setDefaultButton(action);
        KeepAboveFloatingWindows(box);
        box.exec();
        const QAbstractButton* clicked = box.clickedButton();
        if (alternate && clicked == alternate) return DialogButton::Alternate;
        if (discard && clicked == discard) return DialogButton::Discard;
        if (cancel && (clicked == cancel || clicked == nullptr)) return DialogButton::Cancel;
        return DialogButton::Action;
    }

    FolderItem ShowOpenDialog(const FileDialogSpec& spec) override {
        QFileDialog dialog(nullptr, FileDialogTitle(spec), spec.initialFolder.AbsolutePath(),
                           NameFilters(spec.filters));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        KeepAboveFloatingWindows(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return FolderItem();
        }
        return FolderItem(dialog.selectedFiles().first());
    }

    FolderItem ShowSaveDialog(const FileDialogSpec& spec, Window* parent) override {
        QFileDialog dialog(parent ? parent->Widget() : nullptr, FileDialogTitle(spec),
                           spec.initialFolder.AbsolutePath(), NameFilters(spec.filters));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!spec.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(spec.defaultSuffix);
        if (!spec.suggestedName.isEmpty()) dialog.selectFile(spec.suggestedName);
        KeepAboveFloatingWindows(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return FolderItem();
        }
        return FolderItem(dialog.selectedFiles().first());
    }

    void RunModal(Window& window, Window* parent) override {
        QWidget* w = window.Widget();
        w->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        if (parent) {
            w->winId();
            parent->Widget()->winId();
            w->windowHandle()->setTransientParent(parent->Widget()->windowHandle());
            // A sheet comes down over its window. A window never shown has its size only once
            // its layout has run.
            if (QLayout* layout = w->layout()) layout->activate();
            const QRect p = parent->Widget()->geometry();
            w->move(p.left() + (p.width() - w->width()) / 2, p.top());
        }
        QEventLoop loop;
        window.SetHiddenCallback([&loop] { loop.quit(); });
        window.Show();
        if (window.Visible()) loop.exec();
        window.SetHiddenCallback(nullptr);
        w->setWindowModality(Qt::NonModal);
    }

    void Beep() override { QApplication::beep(); }

    bool ScriptMsgBox(const QString& text) override {
        QDialog box;
        return RunScriptBox(box, text, nullptr);
    }

    std::optional<QString> ScriptInputBox(const QString& prompt) override {
        QDialog box;
        auto* field = new QLineEdit(&box);
        if (RunScriptBox(box, prompt, field)) return std::nullopt;
        return box.result() == QDialog::Accepted ? field->text() : QString();
    }

    void CloseScriptMsgBoxes() override {
        for (QDialog* box : std::vector<QDialog*>(scriptBoxes_)) box->done(0);
    }

    void Show(Window& window) override { window.Show(); }
    void Hide(Window& window) override { window.Hide(); }
    bool Visible(const Window& window) override { return window.Visible(); }

private:
    // Shows a script's box until it is answered: its text, the field if it asks for one, OK and
    // Stop Script; true when the user chose Stop Script. Not modal, and not exec: a modal box
    // would keep the user from Quit.
    bool RunScriptBox(QDialog& box, const QString& text, QLineEdit* field) {
        box.setWindowTitle(QApplication::applicationDisplayName());
        const QSize room = ScriptBoxRoom(box);
        box.setMaximumSize(room);
        auto* layout = new QVBoxLayout(&box);
        layout->addWidget(new ScriptText(text, room, &box));
        if (field) layout->addWidget(field);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
        QPushButton* stop = buttons->addButton("Stop Script", QDialogButtonBox::ActionRole);
        layout->addWidget(buttons);
        bool stopped = false;
        QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
        QObject::connect(stop, &QPushButton::clicked, &box, [&] {
            stopped = true;
            box.reject();
        });
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        ok->setDefault(true);
        if (field) {
            field->setFocus();
        } else {
            ok->setFocus();
        }

        KeepAboveFloatingWindows(box);
        box.setWindowModality(Qt::NonModal);
        QEventLoop loop;
        QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
        scriptBoxes_.push_back(&box);
        box.show();
        box.activateWindow();
        if (box.isVisible()) loop.exec();
        scriptBoxes_.erase(std::find(scriptBoxes_.begin(), scriptBoxes_.end(), &box));
        return stopped;
    }

    std::vector<QDialog*> scriptBoxes_;
};

}  // namespace

void UseQtDialogs() {
    static QtDialogs qt;
    SetDefaultDialogs(&qt, &qt);
}

}  // namespace fw
