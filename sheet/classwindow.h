#pragma once

// The floating Classes palette: adds and removes classes of the active character, and runs
// the script of the class it shows.

#include <QString>
#include <map>

#include "fw/buttons.h"
#include "fw/popups.h"
#include "fw/script.h"
#include "fw/textcontrols.h"
#include "fw/window.h"
#include "rules/records.h"

class CharacterWdw;

// A class script reaches the palette only through TestBeep (ScriptMethods).
class ClassWindow : public fw::Window, public fw::ScriptContext {
public:
    // Made once the classes are loaded: it lists them at once.
    ClassWindow();
    ~ClassWindow() override;

    QString currentCharacter;
    // The bound sheet; null when none. A closing sheet unbinds itself (SheetClosed).
    CharacterWdw* charWdw = nullptr;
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

    // Binds the palette to a sheet, known by name; "" and null unbind it.
    virtual void CurrentCharacter(const QString& name, CharacterWdw* w);
    // The sheet lost a class: Remove is disabled when the palette shows that class.
    void ClassRemoved(const QString& className);
    // The sheet is closing or going: unbinds the palette when it is bound to that sheet.
    void SheetClosed(const CharacterWdw* w);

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
    // The bound sheet, when it can still be acted on.
    CharacterWdw* BoundSheet() const;
    // A box of the running script; its Stop Script button ends the script.
    void ScriptBox(const QString& text);
};
