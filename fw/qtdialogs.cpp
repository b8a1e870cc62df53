#include "fw/qtdialogs.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "fw/dialogs.h"
#include "fw/window.h"

namespace fw {

namespace {

QString NameFilters(const std::vector<FileTypeFilter>& filters) {
    QStringList parts;
    for (const FileTypeFilter& f : filters) {
        parts << QString("%1 (%2)").arg(f.name, f.patterns.join(' '));
    }
    return parts.join(";;");
}

// Palettes and drawers stay above documents; a dialog must stand above them, or they hide it.
void KeepAboveFloatingWindows(QWidget& dialog) {
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

class QtDialogs : public DialogSeam, public WindowShowing {
public:
    void MsgBox(const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                        QMessageBox::Ok);
        KeepAboveFloatingWindows(box);
        box.exec();
    }

    DialogButton ShowMessageDialog(const MessageDialogSpec& spec, Window* parent) override {
        QMessageBox box(parent ? parent->Widget() : nullptr);
        box.setWindowTitle(spec.title);
        box.setText(spec.message);
        box.setInformativeText(spec.explanation);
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
        QFileDialog dialog(nullptr, spec.title, spec.initialFolder.AbsolutePath(),
                           NameFilters(spec.filters));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (!spec.prompt.isEmpty()) dialog.setLabelText(QFileDialog::LookIn, spec.prompt);
        KeepAboveFloatingWindows(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return FolderItem();
        }
        return FolderItem(dialog.selectedFiles().first());
    }

    FolderItem ShowSaveDialog(const FileDialogSpec& spec, Window* parent) override {
        QFileDialog dialog(parent ? parent->Widget() : nullptr, spec.title,
                           spec.initialFolder.AbsolutePath(), NameFilters(spec.filters));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!spec.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(spec.defaultSuffix);
        if (!spec.suggestedName.isEmpty()) dialog.selectFile(spec.suggestedName);
        if (!spec.prompt.isEmpty()) dialog.setLabelText(QFileDialog::FileName, spec.prompt);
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
        QPushButton* stop = box.addButton("Stop Script", QMessageBox::ActionRole);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        KeepAboveFloatingWindows(box);
        // Not modal (a message box is, unless told), and not exec: a modal box would keep the
        // user from Quit.
        box.setWindowModality(Qt::NonModal);
        QEventLoop loop;
        QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
        scriptBoxes_.push_back(&box);
        box.show();
        box.activateWindow();
        if (box.isVisible()) loop.exec();
        scriptBoxes_.erase(std::find(scriptBoxes_.begin(), scriptBoxes_.end(), &box));
        return box.clickedButton() == stop;
    }

    void CloseScriptMsgBoxes() override {
        for (QMessageBox* box : std::vector<QMessageBox*>(scriptBoxes_)) box->done(0);
    }

    void Show(Window& window) override { window.Show(); }
    void Hide(Window& window) override { window.Hide(); }
    bool Visible(const Window& window) override { return window.Visible(); }

private:
    std::vector<QMessageBox*> scriptBoxes_;
};

}  // namespace

void UseQtDialogs() {
    static QtDialogs qt;
    SetDefaultDialogs(&qt, &qt);
}

}  // namespace fw
