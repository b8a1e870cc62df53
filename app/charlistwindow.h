#pragma once

// The character-list strip across the top of the screen, and the registry of open
// characters: every sheet is created, registered and unregistered through it.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "charactermodel/opendocuments.h"
#include "fw/window.h"
#include "fwcore/dictionary.h"
#include "fwcore/files.h"
#include "rules/skills.h"

class CharacterWdw;

namespace fw {
class ComboBox;
class MenuItem;
class PushButton;
class StaticText;
}  // namespace fw

class CharListWindow : public fw::Window {
public:
    CharListWindow();
    ~CharListWindow() override;

    // The longest name a character may have, as typed or as read: it becomes a window title.
    static constexpr int kNameLimit = 255;

    // The name a typed text is registered under: the text without its blanks.
    static QString RegistryName(const QString& typed);
    // Whether a name can be registered: not empty, and on one line (it becomes a title and
    // the document's "Name:" line).
    static bool NameAllowed(const QString& name);
    // Whether a name read from a document or its file's name can be taken as it is: the
    // name it registers is allowed, and it is no longer than kNameLimit.
    static bool NameUsable(const QString& name);

    // Proposes the next "Name " + number in the name box, all of it selected, with the strip
    // in front and the box taking the keyboard.
    void NewCharCmd();
    // Shows the sheet registered under name and brings it to the front.
    void SelectCharWindow(const QString& name);
    // The name registered with that Window-menu entry; "" for none.
    QString NameForMenuItem(const fw::MenuItem* item) const;
    // Forgets a sheet that is closing: its registry entry, menu entry and name-box row.
    void DeleteWindow(const QString& name);
    std::int32_t GetCharCount() const;
    // Opens a character document, or brings its sheet to the front when it is open already;
    // every failure is reported in a message box and leaves no sheet behind.
    void OpenChar(const fw::FolderItem& f);
    // Passes a sub-skill change on to every open sheet.
    void SubSkillsChanged(const Skills::SubSkillChanges& changes);
    // The next colour of the sixteen-colour cycle.
    QColor GetACharColour();
    // Closes the sheets one by one, each asking to save, and stops at the first that refuses
    // to close: false then, and every later sheet stays open and unasked.
    bool DeleteAllWindows();
    // Saves every changed character, asking for a file only for one that has none, and stops
    // at the first save that does not complete (false).
    bool SaveAll();
    // Asks over each changed character in turn whether to save it, as closing it would, and
    // closes none; those let go unsaved are noted for the end of the session. False at the
    // first Cancel or save that does not complete: the characters after it stay unasked.
    bool AskToSaveAll();
    // The end of the session: the characters let go at the last AskToSaveAll close without
    // being asked again, the others as DeleteAllWindows closes them.
    bool DeleteAllWindowsAtSessionEnd();
    // Whether any open character has changes not saved.
    bool AnyChanged() const;
    // Where a new sheet of that outer size opens, its whole top left corner: a step right and
    // down from the last sheet opened, or at the first place (the left edge, 20 pixels below
    // the strip) when none is open or the step would take it out of the screen's available
    // area or onto the Classes palette.
    QPoint NewSheetPlace(const QSize& outerSize) const;
    // The step from the last place (none: the first place) for a window of that size in area,
    // clear of the palette's whole window.
    static QPoint CascadePlace(const QPoint& first, const std::optional<QPoint>& last,
                               const QSize& size, const QRect& area,
                               const std::optional<QRect>& palette = std::nullopt);
    static constexpr int kCascadeStep = 24;

    // The sheet in front of the others; null when none is open.
    std::shared_ptr<CharacterWdw> FrontSheet() const;
    void ColorPrefChanged(bool useColour);

    const fw::Dictionary<std::shared_ptr<CharacterWdw>>& Registry() const { return charList; }

    // How sheets are built; tests put in sheets of their own.
    using SheetFactory = std::function<std::shared_ptr<CharacterWdw>(
        const std::shared_ptr<OpenDocument>& document, const QColor& colour)>;
    void SetSheetFactory(SheetFactory factory) { makeSheet_ = std::move(factory); }

    fw::StaticText* StaticText1;
    fw::ComboBox* charListCombo;
    fw::PushButton* newBtn;
    fw::PushButton* DeleteBtn;

protected:
    // The strip has no close box and stays until the application quits.
    bool Event_CancelClose(bool appQuitting) override { return !appQuitting; }

private:
    void charListCombo_Change();
    void charListCombo_TextChanged();
    void newBtn_Action();
    void DeleteBtn_Action();
    void ButtonStates(const QString& text);
    // Registers a built sheet under name and brings it to the front.
    void Register(const QString& name, const std::shared_ptr<CharacterWdw>& sheet);
    // Takes name out of the registry, the name box and the Window menu.
    void Forget(const QString& name);
    // The rename dialog's proposal for name: on one line, cut to fit with the number after it.
    QString ProposedName(const QString& name) const;

    OpenDocuments documents_;
    fw::Dictionary<std::shared_ptr<CharacterWdw>> charList;
    fw::Dictionary<fw::MenuItem*> charMenuItem;
    // Where the last sheet registered opened.
    std::optional<QPoint> lastPlace_;
    // The sheets the user let go unsaved at the last AskToSaveAll.
    std::vector<std::weak_ptr<CharacterWdw>> letGo_;
    std::int32_t untitledValue = 0;
    std::int32_t colourIndex = 0;
    SheetFactory makeSheet_;
};
