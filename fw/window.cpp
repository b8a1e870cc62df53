#include "fw/window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFontMetricsF>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "fw/application.h"
#include "fw/control.h"
#include "fw/qtdialogs.h"
#include "fwcore/dialogs.h"
#include "fwcore/guard.h"

namespace fw {

namespace {

class WindowWidget : public QWidget {
public:
    WindowWidget(Window* owner, Qt::WindowFlags flags) : QWidget(nullptr, flags), owner_(owner) {}
    void Detach() { owner_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override {
        // The framework decides; Qt never closes the widget on its own.
        event->ignore();
        if (owner_) Guard([this] { owner_->HandleCloseRequest(); });
    }
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && owner_) {
            Guard([this] { owner_->HandleActivation(isActiveWindow()); });
        }
    }
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        if (owner_) Guard([this] { owner_->HandleMoved(); });
    }
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        if (owner_ && !event->spontaneous()) Guard([this] { owner_->HandleHidden(); });
    }

private:
    Window* owner_;
};

class ContentWidget : public QWidget {
public:
    ContentWidget(Window* owner, QWidget* parent) : QWidget(parent), owner_(owner) {}
    void Detach() { owner_ = nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (owner_) Guard([this] { owner_->HandleResized(width(), height()); });
    }

private:
    Window* owner_;
};

Qt::WindowFlags FlagsFor(WindowKind kind) {
    switch (kind) {
        case WindowKind::Document:
            return Qt::Window;
        case WindowKind::Floating:
            return Qt::Tool | Qt::WindowStaysOnTopHint;
        case WindowKind::Sheet:
        case WindowKind::Modal:
            // Shown only modally: it holds the keyboard, so it must stand above the palettes
            // and drawers too, which stay above everything else.
            return Qt::Dialog | Qt::WindowStaysOnTopHint;
    }
    return Qt::Window;
}

}  // namespace

bool AppQuitting() {
    const Application* app = Application::Current();
    return app && app->Quitting();
}

std::optional<QRect> MainScreenArea() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return std::nullopt;
}

double LayoutScale() {
    // The layouts fit 9 point DejaVu Sans at 96 dots per inch (12 pixels), the platform's
    // standard font where no desktop sets one, in which this text is 257 pixels wide.
    static const QString sample = QStringLiteral("Modified by Dex Con Skills Character Level");
    constexpr double kDesignedAdvance = 257.0;
    static QFont measured;
    static double scale = 0.0;
    const QFont font = QApplication::font();
    if (scale == 0.0 || font != measured) {
        const double ratio = QFontMetricsF(font).horizontalAdvance(sample) / kDesignedAdvance;
        // A hair off the design is the renderer's rounding, not a larger font.
        scale = ratio < 1.02 ? 1.0 : ratio;
        measured = font;
    }
    return scale;
}

int Scaled(int designed) {
    return qRound(designed * LayoutScale());
}

namespace {
std::vector<std::shared_ptr<void>>& Pending() {
    static std::vector<std::shared_ptr<void>> pending;
    return pending;
}
}  // namespace

void ReleaseLater(std::shared_ptr<void> object) {
    if (!object) return;
    Pending().push_back(std::move(object));
    // The timer holds nothing itself: Qt may drop unrun timers while it locks its queues.
    if (Pending().size() == 1 && QCoreApplication::instance()) {
        QTimer::singleShot(0, QCoreApplication::instance(), [] { ReleasePending(); });
    }
}

void ReleasePending() {
    while (!Pending().empty()) {
        std::vector<std::shared_ptr<void>> batch;
        batch.swap(Pending());
    }
}

Window::Window(WindowKind kind, const QString& title) : kind_(kind) {
    UseQtDialogs();
    widget_ = new WindowWidget(this, FlagsFor(kind));
    widget_->setWindowTitle(title);
    auto* layout = new QVBoxLayout(widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    content_ = new ContentWidget(this, widget_);
    layout->addWidget(content_);
    if (kind == WindowKind::Floating) widget_->setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (Application* app = Application::Current()) app->Register(this);
}

Window::~Window() {
    if (Application* app = Application::Current()) app->Unregister(this);
    auto* w = static_cast<WindowWidget*>(widget_);
    w->Detach();
    static_cast<ContentWidget*>(content_)->Detach();
    for (QObject* child : w->findChildren<QObject*>()) child->blockSignals(true);
    w->hide();
    if (QCoreApplication::instance()) {
        w->deleteLater();
    } else {
        delete w;
    }
}

QString Window::Title() const {
    return widget_->windowTitle();
}

void Window::SetTitle(const QString& title) {
    widget_->setWindowTitle(title);
}

// Positions are those of the content area, below the menu bar, so that a window's Top plus
// its Height is its bottom edge.
int Window::Left() const {
    return widget_->geometry().left();
}

int Window::Top() const {
    return widget_->geometry().top() + MenuBarHeight();
}

int Window::MenuBarHeight() const {
    return menuBar_ ? menuBar_->sizeHint().height() : 0;
}

int Window::Width() const {
    return content_->width();
}

int Window::Height() const {
    return content_->height();
}

void Window::SetBounds(int left, int top, int width, int height) {
    Resize(width, height);
    Move(left, top);
}

void Window::Move(int left, int top) {
    QRect g = widget_->geometry();
    g.moveTo(left, top - MenuBarHeight());
    widget_->setGeometry(g);
}

namespace {

// A window that never showed takes its layout's size only when it shows: settles it now.
void Settle(QWidget& widget) {
    if (widget.testAttribute(Qt::WA_WState_Created)) return;
    if (QLayout* layout = widget.layout()) layout->activate();
}

}  // namespace

int Window::OuterTop() const {
    return OuterRect().top();
}

int Window::OuterBottom() const {
    return OuterRect().bottom() + 1;
}

QRect Window::OuterRect() const {
    Settle(*widget_);
    return widget_->frameGeometry();
}

void Window::SetOuterTop(int top) {
    MoveOuter(QPoint(widget_->pos().x(), top));
}

void Window::MoveOuter(const QPoint& place) {
    // Before the window is first shown its size is settled, or the resize on showing would
    // take the frame's place for the client area's.
    Settle(*widget_);
    // A top-level widget's pos() is its frame's, title bar included.
    widget_->move(place);
}

namespace {

QMargins FrameMargins(const QWidget& w) {
    const QRect frame = w.frameGeometry(), inside = w.geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(),
            frame.right() - inside.right(), frame.bottom() - inside.bottom()};
}

}  // namespace

std::optional<QRect> Window::ScreenArea() const {
    if (const QScreen* screen = widget_->screen()) return screen->availableGeometry();
    return MainScreenArea();
}

void Window::PlaceBeside(const Window& other, int gap) {
    Settle(*widget_);
    // A window that never showed has no frame yet: the window manager will frame it as it
    // framed the other.
    QMargins frame = FrameMargins(*widget_);
    if (frame.isNull()) frame = FrameMargins(*other.widget_);
    QRect whole = QRect(QPoint(0, 0), widget_->size()).marginsAdded(frame);
    const QRect beside = other.OuterRect();
    whole.moveTopLeft(
        QPoint(beside.right() + 1 + gap, other.Top() - MenuBarHeight() - frame.top()));
    if (const std::optional<QRect> area = other.ScreenArea()) {
        if (whole.right() > area->right()) {
            const int left = beside.left() - gap - whole.width();
            whole.moveLeft(left >= area->left() ? left : area->right() + 1 - whole.width());
        }
        whole.moveLeft(std::max(whole.left(), area->left()));
        whole.moveTop(std::min(whole.top(), area->bottom() + 1 - whole.height()));
        whole.moveTop(std::max(whole.top(), area->top()));
    }
    MoveOuter(whole.topLeft());
}

void Window::Resize(int width, int height) {
    // Controls laid out for one size follow a change made in code at once, shown or not.
    HandleResized(width, height);
    if (resizable_) {
        // The window takes the content's size; its layout would otherwise size it back.
        content_->resize(width, height);
        widget_->resize(width, height + MenuBarHeight());
    } else {
        content_->setFixedSize(width, height);
    }
}

void Window::SetResizable(int minWidth, int minHeight, int maxWidth, int maxHeight) {
    resizable_ = true;
    const QSize size = content_->size();
    content_->setMinimumSize(minWidth, minHeight);
    content_->setMaximumSize(maxWidth, maxHeight);
    widget_->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    widget_->resize(size.width(), size.height() + MenuBarHeight());
}

void Window::ScaleLayout() {
    const double scale = LayoutScale();
    if (scale == 1.0) return;
    // Edges are scaled, not sizes, so that controls that touch or line up still do.
    const auto edges = [](const QRect& r) {
        const int left = Scaled(r.left()), top = Scaled(r.top());
        return QRect(left, top, Scaled(r.left() + r.width()) - left,
                     Scaled(r.top() + r.height()) - top);
    };
    // Read before the limits change: a larger minimum grows the content at once.
    const QSize size(Width(), Height());
    std::vector<QRect> designed;
    designed.reserve(controls_.size());
    for (const auto& c : controls_)
        designed.emplace_back(c->Left(), c->Top(), c->Width(), c->Height());
    if (resizable_) {
        const auto limit = [](int v) { return v >= QWIDGETSIZE_MAX ? v : Scaled(v); };
        const QSize min = content_->minimumSize(), max = content_->maximumSize();
        content_->setMinimumSize(Scaled(min.width()), Scaled(min.height()));
        content_->setMaximumSize(limit(max.width()), limit(max.height()));
    }
    // Locked controls follow the resize; each then takes its own scaled place.
    Resize(Scaled(size.width()), Scaled(size.height()));
    for (size_t i = 0; i < controls_.size(); ++i) {
        const QRect r = edges(designed[i]);
        controls_[i]->SetBounds(r.left(), r.top(), r.width(), r.height());
    }
}

void Window::HandleResized(int width, int height) {
    const QSize now(width, height);
    if (!laidOutSize_.isValid()) {
        laidOutSize_ = now;
        return;
    }
    const int dx = width - laidOutSize_.width();
    const int dy = height - laidOutSize_.height();
    laidOutSize_ = now;
    if (dx == 0 && dy == 0) return;
    for (const auto& c : controls_) {
        int left = c->Left(), top = c->Top(), w = c->Width(), h = c->Height();
        const int locks = c->Locks();
        if ((locks & LockLeft) && (locks & LockRight)) {
            w += dx;
        } else if (locks & LockRight) {
            left += dx;
        }
        if ((locks & LockTop) && (locks & LockBottom)) {
            h += dy;
        } else if (locks & LockBottom) {
            top += dy;
        }
        c->SetBounds(left, top, std::max(0, w), std::max(0, h));
    }
}

Control* Window::FindControl(const QString& name, int index) const {
    for (const auto& c : controls_) {
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0 && c->Index() == index)
            return c.get();
    }
    return nullptr;
}

void Window::SetMenuBar(QMenuBar* bar) {
    menuBar_ = bar;
    widget_->layout()->setMenuBar(bar);
}

void Window::BindMenuHandler(const QString& itemName, MenuHandler handler) {
    menuHandlers_[itemName.toCaseFolded()] = std::move(handler);
}

MenuHandler Window::FindMenuHandler(const QString& itemName) const {
    const auto it = menuHandlers_.find(itemName.toCaseFolded());
    return it == menuHandlers_.end() ? MenuHandler() : it->second;
}

void Window::SetBackColor(const QColor& colour) {
    backColour_ = colour;
    SetHasBackColor(colour.isValid());
}

void Window::SetHasBackColor(bool has) {
    hasBackColour_ = has && backColour_.isValid();
    QPalette pal = QApplication::palette(widget_);
    if (hasBackColour_) pal.setColor(QPalette::Window, backColour_);
    for (QWidget* w : {widget_, content_}) {
        w->setPalette(pal);
        w->setAutoFillBackground(hasBackColour_);
        w->update();
    }
}

void Window::Show() {
    if (closed_) return;
    Event_Showing();
    if (widget_->isMinimized())
        widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
    widget_->show();
    widget_->raise();
    if (Application* app = Application::Current()) app->NoteRaised(this);
    if (kind_ != WindowKind::Floating) {
        widget_->activateWindow();
        return;
    }
    // A palette or drawer shown while a modal window waits for the user stays under it.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != widget_ && modal->windowModality() == Qt::ApplicationModal)
        modal->raise();
}

void Window::Activate() {
    Show();
    widget_->activateWindow();
}

void Window::Hide() {
    widget_->hide();
}

bool Window::Visible() const {
    return !closed_ && widget_->isVisible();
}

bool Window::Close() {
    if (closed_) return true;
    // A second close while the first still asks (its prompt runs the event loop) would free
    // the window under that prompt.
    if (closing_) return false;
    struct Closing {
        bool& flag;
        explicit Closing(bool& f) : flag(f) { flag = true; }
        ~Closing() { flag = false; }
    } closing(closing_);
    if (Event_CancelClose(AppQuitting())) return false;
    Event_Close();
    closed_ = true;
    widget_->hide();
    if (Application* app = Application::Current()) app->Unregister(this);
    return true;
}

void Window::ShowModalWithin(Window& parent) {
    Dialogs().RunModal(*this, &parent);
}

void Window::ShowModal() {
    Dialogs().RunModal(*this, nullptr);
}

void Window::CloseOnEscape() {
    auto* escape = new QAction(widget_);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(escape, &QAction::triggered, widget_,
                     [this] { Guard("Escape", [this] { HandleCloseRequest(); }); });
    widget_->addAction(escape);
}

void Window::SetCloseBox(bool has) {
    closeBox_ = has;
    Qt::WindowFlags flags = widget_->windowFlags();
    if (!has) flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags.setFlag(Qt::WindowCloseButtonHint, has);
    widget_->setWindowFlags(flags);
}

void Window::HandleCloseRequest() {
    if (closeBox_) Close();
}

void Window::HandleActivation(bool active) {
    if (!active || closed_) return;
    if (Application* app = Application::Current()) {
        app->NoteActivated(this);
    } else if (kind_ == WindowKind::Document) {
        Event_Activate();
    }
}

void Window::HandleMoved() {
    Event_Moved();
}

void Window::HandleHidden() {
    if (Application* app = Application::Current()) app->NoteHidden(this);
    if (hidden_) {
        auto callback = std::move(hidden_);
        hidden_ = nullptr;
        callback();
    }
}

}  // namespace fw
