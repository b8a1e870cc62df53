#pragma once

// Every message box, alert, file dialog and modal window goes through one seam, so that
// tests can answer them from a script instead of a person. The seam is the core's; the
// widgets library shows it as Qt dialogs (fw/qtdialogs.h).

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "fwcore/files.h"

namespace fw {

class Window;

enum class DialogButton { Action, Alternate, Discard, Cancel };

// A message dialog's buttons: the action (the default), an alternate action, one that throws
// work away (such as "Don't Save") and cancel, which Escape and the close box choose.
struct MessageDialogSpec {
    QString title;
    QString message;
    QString explanation;
    QString actionCaption = "OK";
    QString alternateCaption;
    QString discardCaption;
    QString cancelCaption = "Cancel";
    bool alternateVisible = false;
    bool discardVisible = false;
    bool cancelVisible = false;
};

struct FileTypeFilter {
    QString name;          // shown to the user
    QStringList patterns;  // such as "*.tlvc"
};

struct FileDialogSpec {
    QString title;
    // What the user is asked to choose; the platform's dialogs show it as their title.
    QString prompt;
    std::vector<FileTypeFilter> filters;
    FolderItem initialFolder;
    QString suggestedName;
    // Added by the save dialog to a name typed without an extension, such as "tlvc".
    QString defaultSuffix;
};

class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    virtual void MsgBox(const QString& text) = 0;
    // A message that needs no answer: it is shown and left up, and blocks no window, so the
    // program (Quit too) stays usable while it is up; it goes when closed or when the program
    // ends.
    virtual void Notice(const QString& text) = 0;
    virtual DialogButton ShowMessageDialog(const MessageDialogSpec& spec, Window* parent) = 0;
    // A null item when the user cancels.
    virtual FolderItem ShowOpenDialog(const FileDialogSpec& spec) = 0;
    virtual FolderItem ShowSaveDialog(const FileDialogSpec& spec, Window* parent) = 0;
    // Shows window modal to parent (to the application when parent is null) and returns once
    // the window is hidden.
    virtual void RunModal(Window& window, Window* parent) = 0;
    virtual void Beep() = 0;
    // A message box of a running script: OK, and "Stop Script"; true when the user chose to
    // stop. It blocks no window, so the program (Quit too) stays usable while a script waits
    // on it; CloseScriptMsgBoxes takes down those that are up.
    virtual bool ScriptMsgBox(const QString& text) = 0;
    // The same with a text field under the prompt: what the user typed, "" when the box was
    // dismissed or taken down, none when the user chose to stop.
    virtual std::optional<QString> ScriptInputBox(const QString& prompt) = 0;
    virtual void CloseScriptMsgBoxes() = 0;
};

// How a seam shows and hides a window, which only the widgets library can: it installs one
// with its default seam.
class WindowShowing {
public:
    virtual void Show(Window& window) = 0;
    virtual void Hide(Window& window) = 0;
    virtual bool Visible(const Window& window) = 0;

protected:
    ~WindowShowing() = default;
};

// The seam in use: the one installed last, else the default one.
DialogSeam& Dialogs();
// Installs a seam (not owned); nullptr puts back the default one.
void InstallDialogs(DialogSeam* seam);
// Sets the default seam and the way windows are shown (neither owned): the widgets library
// sets its Qt dialogs (fw::UseQtDialogs). Until then, a program of the core alone puts each
// message on the log and answers as a user who cancels would.
void SetDefaultDialogs(DialogSeam* seam, WindowShowing* windows);

void MsgBox(const QString& text);
void Notice(const QString& text);
void Beep();
bool ScriptMsgBox(const QString& text);
std::optional<QString> ScriptInputBox(const QString& prompt);
void CloseScriptMsgBoxes();

// While one lives, MsgBox on its thread keeps the text instead of showing it: work done away
// from the main thread shows its messages afterwards, on the main thread, with Show.
class HeldMessages {
public:
    HeldMessages();
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    const QStringList& Texts() const { return texts_; }
    // Shows texts one after another as MsgBox does: held ones, once their hold is over.
    static void Show(const QStringList& texts);

private:
    friend void MsgBox(const QString& text);
    QStringList texts_;
    HeldMessages* outer_;
};

// A seam for tests: records what would have been shown and answers from queues. A message
// dialog without a queued answer is answered with its cancel button if visible, else its
// action button; a modal window without a queued handler is hidden at once.
class ScriptedDialogs : public DialogSeam {
public:
    ScriptedDialogs() { InstallDialogs(this); }
    ~ScriptedDialogs() override { InstallDialogs(nullptr); }

    void MsgBox(const QString& text) override;
    // Recorded with the MsgBox texts.
    void Notice(const QString& text) override { MsgBox(text); }
    DialogButton ShowMessageDialog(const MessageDialogSpec& spec, Window* parent) override;
    FolderItem ShowOpenDialog(const FileDialogSpec& spec) override;
    FolderItem ShowSaveDialog(const FileDialogSpec& spec, Window* parent) override;
    void RunModal(Window& window, Window* parent) override;
    void Beep() override { ++beeps; }
    // Recorded with the MsgBox texts; answered from stopAnswers (true stops), else with OK.
    bool ScriptMsgBox(const QString& text) override;
    // The prompt recorded with the MsgBox texts; answered from inputAnswers, else with "".
    std::optional<QString> ScriptInputBox(const QString& prompt) override;
    void CloseScriptMsgBoxes() override {}

    std::vector<QString> messages;            // MsgBox, Notice and ScriptMsgBox texts, in order
    std::vector<MessageDialogSpec> dialogs;   // message dialogs shown
    std::vector<Window*> dialogParents;       // the window each one was shown on (or null)
    std::vector<FileDialogSpec> fileDialogs;  // open and save dialogs shown
    std::vector<Window*> modalWindows;        // windows run modally
    std::vector<Window*> modalParents;
    int beeps = 0;

    std::deque<bool> stopAnswers;
    std::deque<std::optional<QString>> inputAnswers;  // none chooses Stop Script
    std::deque<DialogButton> dialogAnswers;
    // What the user does elsewhere while a message dialog waits (the dialog's own event loop
    // turns meanwhile): each dialog runs the next one, if any, before it is answered.
    std::deque<std::function<void()>> whileDialogShows;
    std::deque<FolderItem> fileAnswers;  // a null item cancels
    std::deque<std::function<void(Window&)>> modalHandlers;
};

}  // namespace fw
