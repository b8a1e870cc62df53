/*
 * Puts the framework's dialogs behind one DialogSeam. Dialogs() returns the seam passed to
 * InstallDialogs, or a static Qt-based one while none is installed, and the free functions MsgBox,
 * Beep, ScriptMsgBox and CloseScriptMsgBoxes all go through it. QtDialogs shows message boxes and
 * file dialogs and runs modal windows in a local event loop that ends when the window hides. While
 * a HeldMessages object is alive on a thread, MsgBox collects that thread's texts instead of
 * showing them. ScriptedDialogs shows no box or file dialog: it records each request and answers
 * from queues filled in advance.
 */
#include "fw/dialogs.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "fw/window.h"

namespace fw {

namespace {

// Builds QFileDialog's filter string, one "Name (patterns)" entry per filter joined by ";;": a
// filter named "Text" with "*.txt" and "*.text" becomes "Text (*.txt *.text)".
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

class QtDialogs : public DialogSeam {
public:
    void MsgBox(const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                        QMessageBox::Ok);
        KeepAboveFloatingWindows(box);
        box.exec();
    }

    // With a parent the box is a window-modal sheet over it; the action button is always added and
    // is the default, and the other three appear only when their spec flags are set.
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
        // A box closed without any button leaves clickedButton null, which counts as Cancel only
        // when a cancel button was shown; otherwise the answer falls through to Action.
        if (cancel && (clicked == cancel || clicked == nullptr)) return DialogButton::Cancel;
        return DialogButton::Action;
    }

    FolderItem ShowOpenDialog(const FileDialogSpec& spec) override {
        QFileDialog dialog(nullptr, FileDialogTitle(spec), spec.initialFolder.AbsolutePath(),
                           NameFilters(spec.filters));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        KeepAboveFloatingWindows(dialog);
        // A null FolderItem is the answer for a cancelled dialog or for one that returns no file.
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

    // With a parent the window is modal to it alone, without one to the whole application;
    // modality is reset to none once the window hides.
    void RunModal(Window& window, Window* parent) override {
        QWidget* w = window.Widget();
        w->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        if (parent) {
            // winId makes both native windows exist, so windowHandle is not null when the
            // transient parent is set.
            w->winId();
            parent->Widget()->winId();
            w->windowHandle()->setTransientParent(parent->Widget()->windowHandle());
            // A sheet comes down over its window. A window never shown has its size only once
            // its layout has run.
            if (QLayout* layout = w->layout()) layout->activate();
            const QRect p = parent->Widget()->geometry();
            // Centred across the parent and level with its top: for a parent at left 100, width
            // 800, and a window 400 wide, x = 100 + (800 - 400) / 2 = 300.
            w->move(p.left() + (p.width() - w->width()) / 2, p.top());
        }
        QEventLoop loop;
        window.SetHiddenCallback([&loop] { loop.quit(); });
        window.Show();
        // The loop is entered only if Show left the window visible, because the hidden callback is
        // what quits it.
        if (window.Visible()) loop.exec();
        window.SetHiddenCallback(nullptr);
        w->setWindowModality(Qt::NonModal);
    }

    void Beep() override { QApplication::beep(); }

    // True only when the user clicks Stop Script; Ok, Escape, or closing by CloseScriptMsgBoxes
    // all give false.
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
        // The box lives on this call's stack, so it is registered here and removed before return,
        // and CloseScriptMsgBoxes only reaches boxes still open.
        scriptBoxes_.push_back(&box);
        box.show();
        box.activateWindow();
        if (box.isVisible()) loop.exec();
        scriptBoxes_.erase(std::find(scriptBoxes_.begin(), scriptBoxes_.end(), &box));
        return box.clickedButton() == stop;
    }

    void CloseScriptMsgBoxes() override {
        // done(0) emits finished, which quits that box's own loop; its ScriptMsgBox call then
        // removes the box from the list and returns false.
        for (QMessageBox* box : std::vector<QMessageBox*>(scriptBoxes_)) box->done(0);
    }

private:
    std::vector<QMessageBox*> scriptBoxes_;
};

// Null means the Qt dialogs are used.
DialogSeam* g_installed = nullptr;

}  // namespace

DialogSeam& Dialogs() {
    static QtDialogs qt;
    return g_installed ? *g_installed : qt;
}

void InstallDialogs(DialogSeam* seam) {
    g_installed = seam;
}

namespace {
// Each thread has its own chain of holders, so holding messages on one thread never delays
// another's.
thread_local HeldMessages* t_held = nullptr;
}

// Holders nest: each saves the one it covers and puts it back when destroyed, so they must end in
// the reverse order of their creation, as scoped objects do.
HeldMessages::HeldMessages() : outer_(t_held) {
    t_held = this;
}

HeldMessages::~HeldMessages() {
    t_held = outer_;
}

// The texts go through MsgBox in order, so a holder current on this thread at that moment takes
// them again instead of showing them.
void HeldMessages::Show(const QStringList& texts) {
    for (const QString& text : texts) MsgBox(text);
}

void MsgBox(const QString& text) {
    if (t_held) {
        t_held->texts_ << text;
        return;
    }
    Dialogs().MsgBox(text);
}

void Beep() {
    Dialogs().Beep();
}

bool ScriptMsgBox(const QString& text) {
    return Dialogs().ScriptMsgBox(text);
}

void CloseScriptMsgBoxes() {
    Dialogs().CloseScriptMsgBoxes();
}

void ScriptedDialogs::MsgBox(const QString& text) {
    messages.push_back(text);
}

// Records the text like MsgBox and answers with the next queued stop answer, or false once the
// queue is empty.
bool ScriptedDialogs::ScriptMsgBox(const QString& text) {
    messages.push_back(text);
    if (stopAnswers.empty()) return false;
    const bool stop = stopAnswers.front();
    stopAnswers.pop_front();
    return stop;
}

// Runs the next queued action as if while the dialog were open, then answers with the next queued
// button; with none queued, Cancel when a cancel button is shown, else Action.
DialogButton ScriptedDialogs::ShowMessageDialog(const MessageDialogSpec& spec, Window* parent) {
    dialogs.push_back(spec);
    dialogParents.push_back(parent);
    if (!whileDialogShows.empty()) {
        const auto action = std::move(whileDialogShows.front());
        whileDialogShows.pop_front();
        action();
    }
    if (!dialogAnswers.empty()) {
        const DialogButton answer = dialogAnswers.front();
        dialogAnswers.pop_front();
        return answer;
    }
    return spec.cancelVisible ? DialogButton::Cancel : DialogButton::Action;
}

FolderItem ScriptedDialogs::ShowOpenDialog(const FileDialogSpec& spec) {
    fileDialogs.push_back(spec);
    if (fileAnswers.empty()) return FolderItem();
    FolderItem answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

// Shares the open dialog's record and answer queue; the parent is not recorded.
FolderItem ScriptedDialogs::ShowSaveDialog(const FileDialogSpec& spec, Window*) {
    return ShowOpenDialog(spec);
}

// Never blocks: the window is shown, handed to the next queued handler if there is one, and hidden
// afterwards if the handler left it open.
void ScriptedDialogs::RunModal(Window& window, Window* parent) {
    modalWindows.push_back(&window);
    modalParents.push_back(parent);
    window.Show();
    if (!modalHandlers.empty()) {
        auto handler = std::move(modalHandlers.front());
        modalHandlers.pop_front();
        handler(window);
    }
    if (window.Visible()) window.Hide();
}

}  // namespace fw
