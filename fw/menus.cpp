#include "fw/menus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>

#include "fw/application.h"
#include "fw/window.h"
#include "fwcore/guard.h"

namespace fw {

namespace {

MenuBar* g_bar = nullptr;

QString Caption(const QString& caption, const QKeySequence& shortcut) {
    if (shortcut.isEmpty()) return caption;
    return caption + '\t' + shortcut.toString(QKeySequence::NativeText);
}

MenuHandler HandlerFor(const QString& name) {
    Application* app = Application::Current();
    if (!app) return {};
    if (Window* doc = app->ActiveDocument()) {
        if (MenuHandler h = doc->FindMenuHandler(name)) return h;
    }
    return app->FindMenuHandler(name);
}

// Edit items without a handler of the program's own act on the focused text field.
QLineEdit* FocusedField() {
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

bool EditCommand(const QString& name, bool run) {
    QLineEdit* field = FocusedField();
    static const QStringList names{"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear"};
    const int which = static_cast<int>(names.indexOf(name));
    if (which < 0 || !field) return false;
    if (!run) return true;
    switch (which) {
        case 0:
            field->undo();
            break;
        case 1:
            field->cut();
            break;
        case 2:
            field->copy();
            break;
        case 3:
            field->paste();
            break;
        case 4:
            field->del();
            break;
    }
    return true;
}

}  // namespace

// Shortcuts are matched here rather than by Qt's shortcut map, so that the items' states can
// be brought up to date before the command is sent.
class ShortcutFilter : public QObject {
public:
    explicit ShortcutFilter(MenuBar* bar) : bar_(bar) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Only the first delivery: an ignored key travels on to the parent widgets.
        QWidget* focus = QApplication::focusWidget();
        auto* widget = static_cast<QWidget*>(watched);
        if (focus ? widget != focus : !widget->isWindow()) return false;
        if (QApplication::activeModalWidget()) return false;
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (!(mods & (Qt::ControlModifier | Qt::AltModifier))) return false;
        const QKeySequence pressed(QKeyCombination(mods, Qt::Key(key->key())));

        for (MenuItem* item : bar_->Items()) {
            if (item->Shortcut().isEmpty() || item->Shortcut() != pressed) continue;
            if (!HandlerFor(item->Name())) break;  // let a text field have its own keys
            Guard(item->Name(), [&] { bar_->Choose(item->Name(), item->Index()); });
            return true;
        }
        return false;
    }

private:
    MenuBar* bar_;
};

MenuItem::MenuItem(const QString& name, int index, QAction* action, bool autoEnable)
    : name_(name), index_(index), action_(action), autoEnable_(autoEnable) {}

QString MenuItem::Text() const {
    if (literal_) return literalText_;
    return action_->text().section('\t', 0, 0);
}

void MenuItem::SetText(const QString& text) {
    if (!literal_) {
        action_->setText(Caption(text, shortcut_));
        return;
    }
    literalText_ = text;
    // A menu reads "&" as an access key and a TAB as the start of a shortcut: a name shows
    // whole, its TAB as a blank.
    QString shown = text;
    shown.replace('&', "&&").replace('\t', ' ');
    action_->setText(Caption(shown, shortcut_));
}

bool MenuItem::Enabled() const {
    return action_->isEnabled();
}

void MenuItem::SetEnabled(bool enabled) {
    action_->setEnabled(enabled);
}

MenuBar::MenuBar() : shortcuts_(std::make_unique<ShortcutFilter>(this)) {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(shortcuts_.get());
}

MenuBar::~MenuBar() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(shortcuts_.get());
    if (g_bar == this) g_bar = nullptr;
    for (Menu& m : menus_) delete m.menu;
}

QMenu* MenuBar::FindMenu(const QString& name) const {
    for (const Menu& m : menus_) {
        if (m.name.compare(name, Qt::CaseInsensitive) == 0) return m.menu;
    }
    return nullptr;
}

void MenuBar::AddMenu(const QString& name, const QString& caption) {
    auto* menu = new QMenu(caption);
    menu->setObjectName(name);
    QObject::connect(menu, &QMenu::aboutToShow, menu,
                     [this] { Guard("Event_EnableMenuItems", [this] { EnableItems(); }); });
    menus_.push_back({name, menu});
}

MenuItem* MenuBar::AddItem(const QString& menuName, const QString& itemName, const QString& caption,
                           const QString& shortcut, bool autoEnable, int index) {
    QMenu* menu = FindMenu(menuName);
    if (!menu) return nullptr;
    QAction* action = nullptr;
    if (caption == "-") {
        action = menu->addSeparator();
    } else {
        action = menu->addAction(caption);
    }
    action->setMenuRole(QAction::NoRole);
    action->setObjectName(itemName);
    auto item = std::make_unique<MenuItem>(itemName, index, action, autoEnable);
    item->shortcut_ = ParseShortcut(shortcut);
    if (caption != "-") item->SetText(caption);
    action->setEnabled(autoEnable);
    return Keep(std::move(item));
}

MenuItem* MenuBar::Keep(std::unique_ptr<MenuItem> item) {
    MenuItem* raw = item.get();
    QObject::connect(raw->Action(), &QAction::triggered, raw->Action(), [this, raw] {
        Guard(raw->Name(), [&] { Dispatch(raw->Name(), raw->Index()); });
    });
    items_.push_back(std::move(item));
    return raw;
}

MenuItem* MenuBar::InstallClone(const QString& itemName, const QString& caption) {
    MenuItem* last = nullptr;
    int next = 0;
    for (const auto& item : items_) {
        if (item->Name().compare(itemName, Qt::CaseInsensitive) == 0) {
            last = item.get();
            next = std::max(next, item->Index() + 1);
        }
    }
    if (!last) return nullptr;
    QMenu* menu = nullptr;
    for (const Menu& m : menus_) {
        if (m.menu->actions().contains(last->Action())) menu = m.menu;
    }
    if (!menu) return nullptr;
    // After the array's last member, wherever that is in the menu.
    const QList<QAction*> actions = menu->actions();
    const qsizetype at = actions.indexOf(last->Action());
    QAction* before = at + 1 < actions.size() ? actions[at + 1] : nullptr;
    auto* action = new QAction(menu);
    action->setObjectName(itemName);
    menu->insertAction(before, action);
    auto item = std::make_unique<MenuItem>(last->Name(), next, action, true);
    item->literal_ = true;
    item->SetText(caption);
    return Keep(std::move(item));
}

void MenuBar::RemoveItem(MenuItem* item) {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [item](const auto& p) { return p.get() == item; });
    if (it == items_.end()) return;
    delete (*it)->Action();
    items_.erase(it);
}

MenuItem* MenuBar::Item(const QString& name, int index) const {
    for (const auto& item : items_) {
        if (item->Name().compare(name, Qt::CaseInsensitive) == 0 &&
            (index < 0 || item->Index() == index)) {
            if (index < 0 && item->Index() > 0) continue;
            return item.get();
        }
    }
    return nullptr;
}

std::vector<MenuItem*> MenuBar::Items() const {
    std::vector<MenuItem*> out;
    for (const auto& item : items_) out.push_back(item.get());
    return out;
}

void MenuBar::Install(Window& window) {
    auto* bar = new QMenuBar(window.Widget());
    bar->setNativeMenuBar(false);
    for (const Menu& m : menus_) bar->addMenu(m.menu);
    window.SetMenuBar(bar);
}

void MenuBar::EnableItems() {
    for (const auto& item : items_) {
        if (item->Action()->isSeparator()) continue;
        if (item->AutoEnable()) {
            item->SetEnabled(static_cast<bool>(HandlerFor(item->Name())) ||
                             EditCommand(item->Name(), false));
        }
    }
    Application* app = Application::Current();
    if (!app) return;
    app->Event_EnableMenuItems();
    if (Window* doc = app->ActiveDocument()) doc->Event_EnableMenuItems();
}

bool MenuBar::Choose(const QString& name, int index) {
    EnableItems();
    MenuItem* item = Item(name, index);
    if (!item || !item->Enabled()) return false;
    return Dispatch(name, index);
}

bool MenuBar::Dispatch(const QString& name, int index) {
    if (MenuHandler handler = HandlerFor(name)) return handler(index);
    return EditCommand(name, true);
}

QKeySequence MenuBar::ParseShortcut(const QString& text) {
    if (text.isEmpty()) return {};
    QString s = text;
    s.replace("Cmd", "Ctrl", Qt::CaseInsensitive);
    s.replace("Option", "Alt", Qt::CaseInsensitive);
    return QKeySequence::fromString(s, QKeySequence::PortableText);
}

MenuBar* TheMenuBar() {
    return g_bar;
}

void SetTheMenuBar(MenuBar* bar) {
    g_bar = bar;
}

}  // namespace fw
