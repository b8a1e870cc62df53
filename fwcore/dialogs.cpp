#include "fwcore/dialogs.h"

#include <QDebug>

namespace fw {

namespace {

// The seam of a program without windows: messages go on the log, and every question is
// answered as by a user who cancels.
class LoggedDialogs : public DialogSeam {
public:
    void MsgBox(const QString& text) override { qWarning().noquote() << text; }
    void Notice(const QString& text) override { MsgBox(text); }
    DialogButton ShowMessageDialog(const MessageDialogSpec& spec, Window*) override {
        qWarning().noquote() << spec.message;
        return spec.cancelVisible ? DialogButton::Cancel : DialogButton::Action;
    }
    FolderItem ShowOpenDialog(const FileDialogSpec&) override { return FolderItem(); }
    FolderItem ShowSaveDialog(const FileDialogSpec&, Window*) override { return FolderItem(); }
    void RunModal(Window&, Window*) override {}
    void Beep() override {}
    bool ScriptMsgBox(const QString& text) override {
        MsgBox(text);
        return false;
    }
    std::optional<QString> ScriptInputBox(const QString& prompt) override {
        MsgBox(prompt);
        return QString();
    }
    void CloseScriptMsgBoxes() override {}
};

DialogSeam* g_installed = nullptr;
DialogSeam* g_default = nullptr;
WindowShowing* g_windows = nullptr;

}  // namespace

DialogSeam& Dialogs() {
    static LoggedDialogs logged;
    return g_installed ? *g_installed : g_default ? *g_default : logged;
}

void InstallDialogs(DialogSeam* seam) {
    g_installed = seam;
}

void SetDefaultDialogs(DialogSeam* seam, WindowShowing* windows) {
    g_default = seam;
    g_windows = windows;
}

namespace {
thread_local HeldMessages* t_held = nullptr;
}

HeldMessages::HeldMessages() : outer_(t_held) {
    t_held = this;
}

HeldMessages::~HeldMessages() {
    t_held = outer_;
}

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

void Notice(const QString& text) {
    Dialogs().Notice(text);
}

void Beep() {
    Dialogs().Beep();
}

bool ScriptMsgBox(const QString& text) {
    return Dialogs().ScriptMsgBox(text);
}

std::optional<QString> ScriptInputBox(const QString& prompt) {
    return Dialogs().ScriptInputBox(prompt);
}

void CloseScriptMsgBoxes() {
    Dialogs().CloseScriptMsgBoxes();
}

void ScriptedDialogs::MsgBox(const QString& text) {
    messages.push_back(text);
}

bool ScriptedDialogs::ScriptMsgBox(const QString& text) {
    messages.push_back(text);
    if (stopAnswers.empty()) return false;
    const bool stop = stopAnswers.front();
    stopAnswers.pop_front();
    return stop;
}

std::optional<QString> ScriptedDialogs::ScriptInputBox(const QString& prompt) {
    messages.push_back(prompt);
    if (inputAnswers.empty()) return QString();
    const bool stopped = !inputAnswers.front().has_value();
    const QString typed = inputAnswers.front().value_or(QString());
    inputAnswers.pop_front();
    if (stopped) return std::nullopt;
    return typed;
}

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

FolderItem ScriptedDialogs::ShowSaveDialog(const FileDialogSpec& spec, Window*) {
    return ShowOpenDialog(spec);
}

void ScriptedDialogs::RunModal(Window& window, Window* parent) {
    modalWindows.push_back(&window);
    modalParents.push_back(parent);
    // Windows are made only where the widgets library has set how they show.
    WindowShowing& windows = *g_windows;
    windows.Show(window);
    if (!modalHandlers.empty()) {
        auto handler = std::move(modalHandlers.front());
        modalHandlers.pop_front();
        handler(window);
    }
    if (windows.Visible(window)) windows.Hide(window);
}

}  // namespace fw
