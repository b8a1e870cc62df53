#pragma once

// What the tests of the character sheet and its windows share: the rules they run on, a
// sheet built as the character list builds one, a host standing in for the shell, and reading
// back what controls show.

#include <gtest/gtest.h>

#include <QColor>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

#include "charactermodel/characterdocument.h"
#include "charactermodel/opendocuments.h"
#include "charactermodel/samplerules.h"
#include "fw/application.h"
#include "fw/buttons.h"
#include "fw/listbox.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "rules/charclasses.h"
#include "rules/featmod.h"
#include "rules/races.h"
#include "rules/skills.h"
#include "sheet/characterwdw.h"
#include "sheet/sheethost.h"

namespace sheettesting {

// The text a control shows as its caption; "" for controls without one.
inline QString CaptionOf(const fw::Control* c) {
    if (auto* t = dynamic_cast<const fw::StaticText*>(c)) return t->Text();
    if (auto* b = dynamic_cast<const fw::PushButton*>(c)) return b->Caption();
    if (auto* e = dynamic_cast<const fw::EditField*>(c)) return e->Text();
    if (auto* b = dynamic_cast<const fw::CheckBox*>(c)) return b->Caption();
    if (auto* r = dynamic_cast<const fw::RadioButton*>(c)) return r->Caption();
    return QString();
}

// The cells of one column, top to bottom.
inline QStringList Column(const fw::Listbox& list, int column = 0) {
    QStringList cells;
    for (int r = 0; r < list.ListCount(); ++r) cells << list.Cell(r, column);
    return cells;
}

// The first row of the list whose text (column 0) is that text; -1 for none.
inline int RowOf(const fw::Listbox& list, const QString& text) {
    return static_cast<int>(Column(list).indexOf(text));
}

// Picks the row of a pop-up with that text, as the user would.
inline void Choose(fw::PopupMenu& pop, const QString& text) {
    for (int row = 0; row < pop.ListCount(); ++row) {
        if (pop.List(row) == text) {
            pop.Pick(row);
            return;
        }
    }
    ADD_FAILURE() << "no row " << text.toStdString();
}

// A new character as New makes one.
inline std::shared_ptr<Character> NewCharacter(const QString& name = "Aldo") {
    auto c = std::make_shared<Character>();
    c->StartNew(name);
    return c;
}

// The open documents of the sheets the tests build, as the character list holds them.
inline OpenDocuments& Documents() {
    static OpenDocuments documents;
    return documents;
}

// A sheet of the character, listed among the open documents with its file (none: never saved).
inline std::shared_ptr<CharacterWdw> SheetOf(std::shared_ptr<Character> character,
                                             const QColor& colour = QColor(255, 255, 255),
                                             const fw::FolderItem& file = fw::FolderItem()) {
    return std::make_shared<CharacterWdw>(Documents().Add(std::move(character), file), colour);
}

// A sheet of the character read from file, as opening the document makes one; the reader's
// exceptions pass through.
inline std::shared_ptr<CharacterWdw> OpenSheet(const fw::FolderItem& file,
                                               const QColor& colour = QColor(255, 255, 255)) {
    return SheetOf(CharacterDocument::Load(file), colour, file);
}

// The shell as a sheet sees it: a palette and a character-list edge the test sets, and the
// names of the sheets that said they closed.
struct FakeHost : SheetHost {
    ClassWindow* ClassesPalette() const override { return palette; }
    std::optional<int> CharListBottom() const override { return charListBottom; }
    void SheetClosed(const QString& name) override { closed << name; }
    QString ArrowKeyCharacters() const override {
        return fw::Chr(28) + fw::Chr(29) + fw::Chr(30) + fw::Chr(31);
    }

    ClassWindow* palette = nullptr;
    std::optional<int> charListBottom;
    QStringList closed;
};

// A plain application object (for activation), a fake host, scripted dialogs and the sample
// rules.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadSampleRules();
        SetSheetHost(&host);
    }
    void TearDown() override {
        SetSheetHost(nullptr);
        ReleaseRules();
    }

    std::shared_ptr<CharacterWdw> NewSheet(const QString& name = "Aldo",
                                           const QColor& colour = QColor(200, 220, 255)) {
        return SheetOf(NewCharacter(name), colour);
    }

    fw::ScriptedDialogs dialogs;
    fw::Application app;
    FakeHost host;
};

}  // namespace sheettesting
