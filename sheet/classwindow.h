#pragma once

// The floating Classes palette: adds and removes classes of the active character, and runs
// the script of the class it shows. It is bound to a Character, which it changes through the
// character's own methods and whose changes it follows; what it needs of the character's
// window comes through the Binding that window installs.

#include <QMetaObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "fw/buttons.h"
#include "fw/popups.h"
#include "fw/script.h"
#include "fw/textcontrols.h"
#include "fw/window.h"
#include "rules/records.h"

class Character;

// A class script reaches the palette only through TestBeep (ScriptMethods).
class ClassWindow : public fw::Window, public fw::ScriptContext {
public:
    // Made once the classes are loaded: it lists them at once.
    ClassWindow();
    ~ClassWindow() override;

    // What the palette asks of the window of the character it is bound to.
    struct Binding {
        // Asks the user whether the class may go, where points spent from it would go with it;
        // true when it may. None: the class goes without a question.
        std::function<bool(const QString& cls)> confirmRemoval;
    };

    QString currentCharacter;
    // False until the Open event has filled the pop-up; binding waits for it.
    bool ready = false;
    // The class shown in the pop-up; an empty record for a class the rules do not hold.
    CharClassPtr currentCCD;

    fw::StaticText* StaticText1 = nullptr;
    fw::PopupMenu* ClassPopup = nullptr;
    fw::StaticText* StaticText2 = nullptr;
    fw::EditField* LevelEdit = nullptr;
    fw::PushButton* AddBtn = nullptr;
    fw::PushButton* RemoveBtn = nullptr;
    fw::PushButton* EditBtn = nullptr;
    // Runs the shown class's script; the palette is its context.
    fw::VextScript CCDScript;

    // Binds the palette to a character, known by name, with what its window installs; "" or
    // null unbinds it.
    virtual void CurrentCharacter(const QString& name, const std::shared_ptr<Character>& character,
                                  Binding binding = {});
    // The bound character; null when none.
    std::shared_ptr<Character> BoundCharacter() const { return character_.lock(); }
    // The window of a character is closing or going: unbinds the palette when it is bound to
    // that character, so that it never acts on a closed window's character.
    void CharacterClosed(const Character& character);

    void ClassPopup_Change();
    void AddBtn_Action();
    void RemoveBtn_Action();
    // Runs the shown class's script from its start; ignored while a script runs.
    void EditBtn_Action();
    // Ends a running script and takes down its box, without a message, for a quit.
    void EndScript();

    void CCDScript_Print(const QString& text);
    void CCDScript_CompilerError(int line, const QString& message);
    void CCDScript_RuntimeError(int line, const QString& message);
    QString CCDScript_Input(const QString& prompt);
    // For scripts: beeps and says so.
    void TestBeep(const QString& text);
    std::map<QString, Method> ScriptMethods() override;

protected:
    // Closing only hides the palette, until the application quits.
    bool Event_CancelClose(bool appQuitting) override;

private:
    void Event_Open();
    // Remove is enabled exactly while the bound character has the class shown.
    void ShowRemovable();
    // A box of the running script; its Stop Script button ends the script.
    void ScriptBox(const QString& text);

    std::weak_ptr<Character> character_;
    Binding binding_;
    QMetaObject::Connection watching_;
};
