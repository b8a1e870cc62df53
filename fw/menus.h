#pragma once

// One menu bar for the whole application. Items are found by name; a command goes by the
// item's name to the handler bound in the active document window, else in the application.
// Each main window shows the same menus (there is no global menu bar here), and shortcuts
// work from every window of the application.

#include <QKeySequence>
#include <QString>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace fw {

class Window;

class MenuItem {
public:
    MenuItem(const QString& name, int index, QAction* action, bool autoEnable);

    const QString& Name() const { return name_; }
    // The member's index in an item array such as WindowCharItem; -1 otherwise.
    int Index() const { return index_; }
    QString Text() const;
    void SetText(const QString& text);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool AutoEnable() const { return autoEnable_; }
    QKeySequence Shortcut() const { return shortcut_; }
    QAction* Action() const { return action_; }

private:
    friend class MenuBar;
    QString name_;
    int index_;
    QAction* action_;
    bool autoEnable_;
    QKeySequence shortcut_;
    // A clone's caption is a name, shown as written: an "&" in it marks no access key and a
    // TAB no shortcut. Text() gives it back exactly.
    bool literal_ = false;
    QString literalText_;
};

class MenuBar {
public:
    MenuBar();
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // Menus and items in the order they are added. A caption "-" makes a separator; "&"
    // marks an access key. Shortcuts are written the old platform's way: "Cmd+S",
    // "Cmd+Option+S", "Cmd+Shift+U" (Cmd is Ctrl here, Option is Alt).
    void AddMenu(const QString& name, const QString& caption);
    MenuItem* AddItem(const QString& menuName, const QString& itemName, const QString& caption,
                      const QString& shortcut = QString(), bool autoEnable = true, int index = -1);
    // Adds a member to an item array, after its last member, with the next free index. Its
    // caption is shown as written.
    MenuItem* InstallClone(const QString& itemName, const QString& caption);
    void RemoveItem(MenuItem* item);

    // The item of that name (and index, for an item array); null when there is none.
    MenuItem* Item(const QString& name, int index = -1) const;
    std::vector<MenuItem*> Items() const;

    // Gives window a menu bar of its own that shows these menus.
    void Install(Window& window);

    // Sets every item's state: AutoEnable items enabled while a handler is bound to their
    // name, then the application's and the active document window's enabling events.
    void EnableItems();
    // Runs the command of an item as choosing it does: enabling first, then the handler if
    // the item is enabled. True when a handler took it.
    bool Choose(const QString& name, int index = -1);
    // Sends a command to the bound handler without looking at the item's state.
    bool Dispatch(const QString& name, int index = -1);

    static QKeySequence ParseShortcut(const QString& text);

private:
    struct Menu {
        QString name;
        QMenu* menu;
    };
    QMenu* FindMenu(const QString& name) const;
    // Takes the item into the bar; choosing it sends its command.
    MenuItem* Keep(std::unique_ptr<MenuItem> item);

    std::vector<Menu> menus_;
    std::vector<std::unique_ptr<MenuItem>> items_;
    std::unique_ptr<QObject> shortcuts_;
};

// The application's menu bar, set once at start-up; null before.
MenuBar* TheMenuBar();
void SetTheMenuBar(MenuBar* bar);

}  // namespace fw
