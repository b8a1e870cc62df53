#pragma once

// What the shown-window benchmarks need: a clock from a user's input to the end of the painting
// it causes, and the application's windows shown on the screen with the benchmarks' character
// (benchcharacter.h). Every reach into the character's windows is here, so that the
// benchmarks themselves only say what the user does.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/app.h"
#include "app/charlistwindow.h"
#include "bench/benchcharacter.h"
#include "childwindows/copywindow.h"
#include "childwindows/skilldrawer.h"
#include "fw/buttons.h"
#include "fw/listbox.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "sheet/characterwdw.h"

namespace shown {

using Clock = std::chrono::steady_clock;

// The application of the shown-window benchmarks: it notes when the last paint, expose or
// update request (which paints and flushes a window) was done.
class PaintingApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool painting = type == QEvent::Paint || type == QEvent::UpdateRequest ||
                              type == QEvent::Expose || type == QEvent::UpdateLater;
        const bool result = QApplication::notify(receiver, event);
        if (painting) lastPaint_ = Clock::now();
        if (type == QEvent::Paint) ++paints_;
        return result;
    }

    static Clock::time_point LastPaint() { return lastPaint_; }
    // Paint events delivered so far, to every widget.
    static long Paints() { return paints_; }

private:
    static inline Clock::time_point lastPaint_{};
    static inline long paints_ = 0;
};

// Painting counts as over once no window has painted for this long.
constexpr std::chrono::milliseconds kQuiet{60};
// An action not done by then has failed.
constexpr std::chrono::seconds kTimeout{60};

// Runs input() from the event loop and gives the seconds from its start to the end of the last
// paint it caused (or the end of input(), or the moment done() was first seen to hold, when
// that came later), once done() (if given) holds and painting has been quiet for kQuiet. A modal
// window that input() brings up is timed to the end of its painting and then hidden. Negative when
// done() did not come true in time.
inline double UntilPainted(const std::function<void()>& input,
                           const std::function<bool()>& done = {}) {
    QWidget* const modalBefore = QApplication::activeModalWidget();
    Clock::time_point start{};
    Clock::time_point inputEnd{};
    bool started = false;
    bool inputReturned = false;
    std::optional<Clock::time_point> doneAt;  // when done() was first seen to hold
    std::optional<double> result;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (!started) return;
        const Clock::time_point now = Clock::now();
        if (!doneAt) {
            if (done && !done()) {
                if (now - start > kTimeout) {
                    result = -1;
                    loop.quit();
                }
                return;
            }
            doneAt = now;
        }
        const Clock::time_point last =
            std::max({start, inputEnd, *doneAt, PaintingApplication::LastPaint()});
        if (now - last < kQuiet) return;
        if (!result) result = seconds(last - start);
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != modalBefore) {
            modal->hide();
            return;
        }
        if (inputReturned) loop.quit();
    });
    QTimer::singleShot(0, &loop, [&] {
        start = Clock::now();
        started = true;
        input();
        // Past a modal window's own event loop, the time was taken inside it.
        if (!result) inputEnd = Clock::now();
        inputReturned = true;
    });
    tick.start();
    loop.exec();
    return result.value_or(-1);
}

// Lets everything pending paint and settle, untimed.
inline void Settle() {
    UntilPainted([] {});
}

// A left click in the middle of the widget, as the window system delivers it.
inline void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

inline void Click(fw::Control& control) {
    Click(control.Widget());
}

// The rules of the benchmark's folder loaded, the shell's character list shown, and one sheet
// made by its New button holding the benchmarks' character, its drawer shown beside it.
class ShownCharacter {
public:
    explicit ShownCharacter(const benchmark::State& state) {
        if (!benchdata::LoadRules(benchdata::Folder(state))) {
            error_ = "the rules did not load";
            return;
        }
        app_.mainCW = std::make_shared<CharListWindow>();
        app_.mainCW->Show();
        sheet_ = New("Bench");
        if (!sheet_) {
            error_ = "New made no sheet";
            return;
        }
        error_ = benchdata::MakeCharacter(*sheet_);
        if (!sheet_->Drawer().Visible()) sheet_->SkillDisclosure->Click();
        Settle();
    }
    ~ShownCharacter() {
        if (app_.mainCW) {
            for (const auto& sheet : app_.mainCW->Registry().Values())
                sheet->Model().ClearChanged();
            app_.mainCW->DeleteAllWindows();
        }
        benchdata::ReleaseWindows();
        rules::ReleaseAll();
    }
    ShownCharacter(const ShownCharacter&) = delete;
    ShownCharacter& operator=(const ShownCharacter&) = delete;

    bool Ready(benchmark::State& state) const {
        if (!error_.isEmpty()) state.SkipWithError(error_.toStdString().c_str());
        return error_.isEmpty();
    }

    // --- What the user does, each timed from the input to the end of painting ---------------
    // New in the character list with name typed: the sheet shown.
    double TimeNew(const QString& name) {
        app_.mainCW->charListCombo->SetText(name);
        const int before = app_.mainCW->GetCharCount();
        return UntilPainted([this] { Click(*app_.mainCW->newBtn); },
                            [this, before] { return app_.mainCW->GetCharCount() > before; });
    }
    // A click on the drawer's up or down arrow.
    double TimeArrow(bool up) {
        QWidget* arrows = sheet_->Drawer().PointsModifiers->Widget();
        const QList<QToolButton*> buttons = arrows->findChildren<QToolButton*>();
        QToolButton* button = buttons.value(up ? 0 : 1);
        return UntilPainted([button] { Click(button); });
    }
    double TimeZero() {
        return UntilPainted([this] { Click(*sheet_->Drawer().ZeroBtn); });
    }
    double TimeUpdate() {
        return UntilPainted([this] { Click(*sheet_->UpdateBtn); });
    }
    double TimeFeatsSheet() {
        return UntilPainted([this] { Click(*sheet_->FeatBtn); });
    }
    double TimeCopySheet() {
        return UntilPainted([this] { Click(*sheet_->CopyBtn); });
    }
    // The Save command's keys, typed in the sheet, which Activate made the active window.
    double TimeSave() {
        return UntilPainted([this] {
            QWidget* focus = QApplication::focusWidget();
            QWidget* target =
                focus && focus->window() == sheet_->Widget() ? focus : sheet_->Widget();
            QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        });
    }

    // --- Untimed ------------------------------------------------------------------------------
    // Makes a sheet through New, shown and settled; null when none came.
    std::shared_ptr<CharacterWdw> New(const QString& name) {
        if (TimeNew(name) < 0) return nullptr;
        return app_.mainCW->Registry().Lookup(CharListWindow::RegistryName(name));
    }
    // Closes the sheet registered under name, if any.
    void Close(const QString& name) {
        if (const auto sheet = app_.mainCW->Registry().Lookup(CharListWindow::RegistryName(name))) {
            sheet->Model().ClearChanged();
            sheet->Close();
        }
        benchdata::ReleaseWindows();
        Settle();
    }
    int SheetCount() const { return app_.mainCW->GetCharCount(); }
    // Every pool's points taken, shown again in the drawer.
    std::unique_ptr<benchdata::PoolsSnapshot> Snapshot() const {
        return std::make_unique<benchdata::PoolsSnapshot>(sheet_->Model());
    }
    void Restore(const benchdata::PoolsSnapshot& pools) {
        pools.Restore();
        sheet_->Drawer().Relist();
        Settle();
    }
    // The sheet's document, saved once there: the file Save writes to.
    bool SaveTo(const QString& path) { return sheet_->SaveChar(fw::FolderItem(path)); }
    bool Changed() const { return sheet_->Model().Changed(); }
    // Brings the sheet to the front as the active window, settled.
    void Activate() {
        sheet_->Show();
        QApplication::setActiveWindow(sheet_->Widget());
        Settle();
    }
    void MarkChanged() { sheet_->MarkAsChanged(); }
    // The copy sheet's text, as its last showing wrote it.
    QString CopyText() const { return sheet_->CopySheet().CopyEdit->Text(); }
    // An untimed arrow step.
    void Step(bool up) {
        if (up) {
            sheet_->Drawer().PointsModifiers->ClickUp();
        } else {
            sheet_->Drawer().PointsModifiers->ClickDown();
        }
    }
    App& Shell() { return app_; }

private:
    App app_;
    QString error_;
    std::shared_ptr<CharacterWdw> sheet_;
};

}  // namespace shown
