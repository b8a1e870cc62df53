// Every window of the program at the desktop font sizes people use: each text whole in its
// control, and each window on a 1440 by 900 screen at 10 points.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "app/aboutwdw.h"
#include "app/prefswdw.h"
#include "app/renamewindow.h"
#include "app/subskillwindow.h"
#include "apptesting.h"
#include "childwindows/copywindow.h"
#include "childwindows/domainwindow.h"
#include "childwindows/expertskillswindow.h"
#include "childwindows/featwdw.h"
#include "childwindows/skilldrawer.h"
#include "fw/listbox.h"
#include "rules/skills.h"
#include "sheet/classwindow.h"

namespace {

// What a text needs and what its control gives it, where it does not fit.
struct Cut {
    QString where;
    QString text;
    QSize needs;
    QSize has;
};

std::ostream& operator<<(std::ostream& os, const Cut& c) {
    return os << c.where.toStdString() << " \"" << c.text.toStdString() << "\" needs "
              << c.needs.width() << "x" << c.needs.height() << " in " << c.has.width() << "x"
              << c.has.height();
}

class TextFit {
public:
    explicit TextFit(const fw::Window& window) : window_(window) {}

    // Every text that a shown control of the window draws, against the room the style gives
    // it in that control.
    std::vector<Cut> Cuts() {
        for (const auto& control : window_.Controls()) {
            QWidget* w = control->Widget();
            if (!w->isVisibleTo(window_.Widget())) continue;
            const QString where = window_.Title() + " / " + w->objectName();
            if (auto* label = qobject_cast<QLabel*>(w)) {
                Label(where, *label);
            } else if (auto* button = qobject_cast<QPushButton*>(w)) {
                Button(where, *button, QStyle::SE_PushButtonContents);
            } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
                Button(where, *box, QStyle::SE_CheckBoxContents);
            } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
                Button(where, *radio, QStyle::SE_RadioButtonContents);
            } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
                Combo(where, *combo);
            } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                Edit(where, *edit);
            } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
                Headings(where, *tree);
            }
        }
        return cuts_;
    }

private:
    void Check(const QString& where, const QString& text, QSize needs, QRect has) {
        if (needs.width() > has.width() || needs.height() > has.height())
            cuts_.push_back({where, text, needs, has.size()});
    }
    static QSize Line(const QFontMetrics& fm, const QString& text) {
        return {fm.horizontalAdvance(text), fm.height()};
    }

    void Label(const QString& where, const QLabel& label) {
        if (label.text().isEmpty()) return;
        const QRect room = label.contentsRect();
        const QFontMetrics fm = label.fontMetrics();
        if (label.wordWrap()) {
            const QRect r =
                fm.boundingRect(room, Qt::TextWordWrap | label.alignment(), label.text());
            Check(where, label.text(), r.size(), room);
        } else {
            Check(where, label.text(), Line(fm, label.text()), room);
        }
    }
    void Button(const QString& where, const QAbstractButton& button, QStyle::SubElement contents) {
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        if (const auto* push = qobject_cast<const QPushButton*>(&button);
            push && (push->autoDefault() || push->isDefault()))
            option.features |= QStyleOptionButton::AutoDefaultButton;
        const QRect room = button.style()->subElementRect(contents, &option, &button);
        Check(where, button.text(), Line(button.fontMetrics(), button.text()), room);
    }
    // What the pop-up shows: its chosen row, and every row of the program's own (the sizes);
    // the rows the rules give are names of any length, which its open list shows whole.
    void Combo(const QString& where, const QComboBox& combo) {
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.editable = combo.isEditable();
        option.frame = combo.hasFrame();
        const QRect room = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, &combo);
        QStringList shown = {combo.currentText()};
        if (combo.objectName() == "SizePopup") {
            for (int i = 0; i < combo.count(); ++i) shown << combo.itemText(i);
        }
        for (const QString& text : shown) Check(where, text, Line(combo.fontMetrics(), text), room);
    }
    void Edit(const QString& where, const QLineEdit& edit) {
        if (edit.text().isEmpty()) return;
        QStyleOptionFrame option;
        option.initFrom(&edit);
        option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, &edit)
                                           : 0;
        // The field's own margins inside the style's contents: 2 pixels a side, 1 above and below.
        const QRect room = edit.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                               .adjusted(2, 1, -2, -1);
        Check(where, edit.text(), Line(edit.fontMetrics(), edit.text()), room);
    }
    void Headings(const QString& where, const QTreeWidget& tree) {
        const QHeaderView* header = tree.header();
        if (header->isHidden()) return;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const QFontMetrics fm = header->fontMetrics();
        for (int i = 0; i < header->count(); ++i) {
            const QString text = tree.headerItem()->text(i);
            const QRect room(0, 0, header->sectionSize(i) - 2 * margin, header->height());
            Check(where + " heading", text, Line(fm, text), room);
        }
    }

    const fw::Window& window_;
    std::vector<Cut> cuts_;
};

// The desktop's font for the program, as a platform theme gives it, until the test ends.
class DesktopFont {
public:
    explicit DesktopFont(int points) : before_(QApplication::font()) {
        QApplication::setFont(QFont("DejaVu Sans", points));
    }
    ~DesktopFont() { QApplication::setFont(before_); }

private:
    QFont before_;
};

class FontSizes : public ::testing::TestWithParam<int> {
protected:
    FontSizes() : font_(GetParam()) {}
    void SetUp() override {
        sheettesting::LoadSampleRules();
        app.classWindowMain = std::make_shared<ClassWindow>();
        app.mainCW = std::make_shared<CharListWindow>();
        list = app.mainCW.get();
    }
    void TearDown() override {
        for (const auto& sheet : list->Registry().Values()) sheet->Model().ClearChanged();
        list->DeleteAllWindows();
        app.mainCW.reset();
        app.classWindowMain.reset();
        sheettesting::ReleaseRules();
    }

    // Every window of the program, each showing what it shows in use: a character with a
    // class of each kind, its totals listed, a pool chosen in its drawer.
    std::vector<std::shared_ptr<fw::Window>> EveryWindow() {
        list->charListCombo->SetText("Bob");
        list->newBtn->Push();
        const auto sheet = list->Registry().Value("Bob");
        for (const char* cls : {"Wizard", "Cleric", "Expert"}) sheet->Model().AddClass(cls, 3);
        sheet->UpdateBtn->Push();
        sheet->ClassList->SetListIndex(1);
        SkillDrawer& drawer = sheet->Drawer();
        drawer.ClassPopup->SetListIndex(1);
        sheet->DomainsSheet().SetClass("Cleric");
        sheet->ExpertSheet().UpdateSkillList();
        sheet->CopySheet().Lists({}, {"Alertness"});
        RenameWindow::Names names;
        names.SetValue("Bob", nullptr);
        const auto none = [](fw::Window*) {};
        std::vector<std::shared_ptr<fw::Window>> windows = {
            app.mainCW,
            app.classWindowMain,
            sheet,
            std::shared_ptr<fw::Window>(&drawer, none),
            std::shared_ptr<fw::Window>(&sheet->FeatsSheet(), none),
            std::shared_ptr<fw::Window>(&sheet->DomainsSheet(), none),
            std::shared_ptr<fw::Window>(&sheet->ExpertSheet(), none),
            std::shared_ptr<fw::Window>(&sheet->CopySheet(), none),
            std::dynamic_pointer_cast<SubSkillWindow>(Skills::SSWindow()),
            std::make_shared<AboutWdw>(),
            std::make_shared<PrefsWdw>(),
            std::make_shared<RenameWindow>("Bob", "Bob 3", names),
        };
        return windows;
    }

    DesktopFont font_;
    fw::ScriptedDialogs dialogs;
    App app;
    CharListWindow* list = nullptr;
};

}  // namespace

// Every text whole in its control, every control within its window; up to 10 points, every
// window on a 1440 by 900 screen, the sheet below the strip and its drawer beside it.
TEST_P(FontSizes, EveryTextFitsItsControl) {
    const auto windows = EveryWindow();
    for (const auto& window : windows) {
        ASSERT_TRUE(window);
        window->Show();
        for (const Cut& cut : TextFit(*window).Cuts()) ADD_FAILURE() << cut;
        for (const auto& control : window->Controls()) {
            const QWidget* w = control->Widget();
            if (w->isVisibleTo(window->Widget()) && w->parentWidget() == window->Content()) {
                EXPECT_TRUE(window->Content()->rect().contains(w->geometry()))
                    << window->Title().toStdString() << " / " << control->Name().toStdString();
            }
        }
    }
    // The strip spans the screen, its Delete button kept at its margin from the right edge.
    EXPECT_EQ(list->Width() - (list->DeleteBtn->Left() + list->DeleteBtn->Width()), fw::Scaled(20));
    if (GetParam() > 10) return;
    // The offscreen platform frames windows with thin borders; a title bar is higher.
    const int title = 30;
    const QRect screen(0, 0, 1440, 900);
    for (const auto& window : windows) {
        const QSize whole = window->OuterRect().size() + QSize(0, title);
        // The strip spans the screen's width, its side borders past its edges.
        const int width = window == app.mainCW ? whole.width() - 4 : whole.width();
        EXPECT_TRUE(width <= screen.width() && whole.height() <= screen.height())
            << window->Title().toStdString() << " " << width << "x" << whole.height();
    }
    const auto sheet = list->Registry().Value("Bob");
    EXPECT_LE(list->OuterRect().height() + title + 20 + sheet->OuterRect().height() + title,
              screen.height());
    EXPECT_LE(sheet->OuterRect().width() + 2 + sheet->Drawer().OuterRect().width(), screen.width());
}

INSTANTIATE_TEST_SUITE_P(Desktop, FontSizes, ::testing::Values(9, 10, 11, 12),
                         [](const auto& info) { return std::to_string(info.param) + "pt"; });
