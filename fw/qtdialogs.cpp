#include "fw/qtdialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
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

// Palettes and drawers stay above documents; a dialog must stand above them, or they hide it.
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
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                        QMessageBox::Ok);
        // A script's text, shown as it is: never markup that could fetch or hide anything.
        box.setTextFormat(Qt::PlainText);
        QPushButton* stop = box.addButton("Stop Script", QMessageBox::ActionRole);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        RunScriptBox(box);
        return box.clickedButton() == stop;
    }

    std::optional<QString> ScriptInputBox(const QString& prompt) override {
        QDialog box;
        box.setWindowTitle(QApplication::applicationDisplayName());
        auto* layout = new QVBoxLayout(&box);
        auto* label = new QLabel(prompt, &box);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        auto* field = new QLineEdit(&box);
        label->setBuddy(field);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
        QPushButton* stop = buttons->addButton("Stop Script", QDialogButtonBox::ActionRole);
        layout->addWidget(label);
        layout->addWidget(field);
        layout->addWidget(buttons);
        bool stopped = false;
        QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
        QObject::connect(stop, &QPushButton::clicked, &box, [&] {
            stopped = true;
            box.reject();
        });
        field->setFocus();
        RunScriptBox(box);
        if (stopped) return std::nullopt;
        return box.result() == QDialog::Accepted ? field->text() : QString();
    }

    void CloseScriptMsgBoxes() override {
        for (QDialog* box : std::vector<QDialog*>(scriptBoxes_)) box->done(0);
    }

    void Show(Window& window) override { window.Show(); }
    void Hide(Window& window) override { window.Hide(); }
    bool Visible(const Window& window) override { return window.Visible(); }

private:
    // Shows a script's box until it is answered. Not modal (a message box is, unless told),
    // and not exec: a modal box would keep the user from Quit.
    void RunScriptBox(QDialog& box) {
        KeepAboveFloatingWindows(box);
        box.setWindowModality(Qt::NonModal);
        QEventLoop loop;
        QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
        scriptBoxes_.push_back(&box);
        box.show();
        box.activateWindow();
        if (box.isVisible()) loop.exec();
        scriptBoxes_.erase(std::find(scriptBoxes_.begin(), scriptBoxes_.end(), &box));
    }

    std::vector<QDialog*> scriptBoxes_;
};

}  // namespace

void UseQtDialogs() {
    static QtDialogs qt;
    SetDefaultDialogs(&qt, &qt);
}

}  // namespace fw
