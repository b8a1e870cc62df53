#include "app/aboutwdw.h"

#include "fw/decor.h"
#include "fw/textcontrols.h"

static void LoadAppResources() {
    // The resources live in a static library: they must be registered by hand.
    Q_INIT_RESOURCE(app);
}

const QPixmap& AppIconv2() {
    static const QPixmap picture = [] {
        LoadAppResources();
        return QPixmap(":/tallivar/about.png");
    }();
    return picture;
}

AboutWdw::AboutWdw() : fw::Window(fw::WindowKind::Document, "Orvemar") {
    Resize(278, 309);
    CloseOnEscape();
    struct Line {
        const char* name;
        const char* text;
        int left, top, width, height, points;
    };
    static const Line lines[] = {
        {"StaticText1", "Tallivar", 89, 14, 100, 24, 18},
        {"StaticText2", "Version 1.0.7", 81, 46, 117, 20, 12},
        {"StaticText3", "Characters and their skills, from the rules in your data folder.", 52, 74,
         175, 48, 10},
    };
    for (const Line& l : lines) {
        auto* text = Make<fw::StaticText>(l.name, l.text);
        text->SetBounds(l.left, l.top, l.width, l.height);
        text->SetLayoutFontSize(l.points);
        text->SetMultiline(QString(l.name) == "StaticText3");
        text->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    auto* canvas = Make<fw::Canvas>("Canvas1");
    canvas->SetBounds(75, 129, 128, 128);
    canvas->SetBackdrop(AppIconv2());
    ScaleLayout();

    if (const auto area = fw::MainScreenArea()) {
        Move(area->left() + (area->width() - Width()) / 2,
             area->top() + (area->height() - Height()) / 2);
    }
}

bool AboutWdw::Event_CancelClose(bool appQuitting) {
    if (appQuitting) return false;
    Hide();
    return true;
}
