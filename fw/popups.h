#pragma once

// Controls that choose from rows: the pop-up menu and the combo box, whose text can also be
// typed.

#include <QString>
#include <QStringList>
#include <functional>

#include "fw/control.h"

class QComboBox;

namespace fw {

class PopupMenu : public Control {
public:
    PopupMenu(Window& window, const QString& name, int index = -1);
    // Adding, inserting and removing rows raise no Change.
    void AddRow(const QString& text);
    // Adds the rows in order, in one step: a long list is filled without rework per row.
    void AddRows(const QStringList& texts);
    void InsertRow(int row, const QString& text);
    void RemoveRow(int row);
    void DeleteAllRows();
    int ListCount() const;
    QString List(int row) const;
    int ListIndex() const { return listIndex_; }
    // Raises Change on every assignment, also to -1 and to the row already selected.
    void SetListIndex(int row);
    // The selected row's text; "" when none is selected.
    QString Text() const;
    // Picks a row as the user would.
    void Pick(int row);

    std::function<void()> Change;

private:
    void Sync();
    QComboBox* combo_;
    int listIndex_ = -1;
};

class ComboBox : public Control {
public:
    ComboBox(Window& window, const QString& name, int index = -1);
    void AddRow(const QString& text);
    void RemoveRow(int row);
    void DeleteAllRows();
    int ListCount() const;
    QString List(int row) const;
    int ListIndex() const;
    // Selects a row (its text becomes the text) and raises Change.
    void SetListIndex(int row);
    QString Text() const;
    // Raises TextChanged when the text differs.
    void SetText(const QString& text);
    // Selects the whole text, so that typing replaces it.
    void SelectAll();
    // Gives the box the keyboard: its window comes to the front and becomes the active one.
    void SetFocus();
    // At most count characters of text: an edit that would leave more beeps and keeps the
    // first count (text set by code is cut silently). Negative, the default: no limit.
    void SetMaxLength(int count);

    // A row was chosen, by the user or by code.
    std::function<void()> Change;
    // The text changed, by typing, by a chosen row, or by code.
    std::function<void()> TextChanged;

private:
    QComboBox* combo_;
    int maxLength_ = -1;
};

}  // namespace fw
