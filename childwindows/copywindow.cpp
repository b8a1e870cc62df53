#include "childwindows/copywindow.h"

#include "childwindows/copytext.h"

CopyWindow::CopyWindow() : fw::Window(fw::WindowKind::Sheet) {
    SetCloseBox(false);
    Resize(440, 445);
    CopyEdit = Make<fw::TextArea>("CopyEdit");
    CopyEdit->SetBounds(20, 14, 400, 356);
    auto check = [this](const QString& name, const QString& caption, int left, int top, int width) {
        auto* c = Make<fw::CheckBox>(name, caption);
        c->SetBounds(left, top, width, 20);
        c->SetLayoutFontSize(10);
        return c;
    };
    auto radio = [this](const QString& name, const QString& caption, int left, int top) {
        auto* r = Make<fw::RadioButton>(name, caption);
        r->SetBounds(left, top, 75, 20);
        r->SetLayoutFontSize(10);
        return r;
    };
    ShowFeatCheck = check("ShowFeatCheck", "Show Feats", 107, 405, 81);
    ZeroRankCheck = check("ZeroRankCheck", "Show Zero Rank", 107, 381, 103);
    SglLineRadio = radio("SglLineRadio", "Single Line", 20, 382);
    MultiLineRadio = radio("MultiLineRadio", "Multi-line", 20, 406);
    MultiLineRadio->SetValue(true);
    HideRankCheck = check("HideRankCheck", "Hide Ranks", 222, 381, 76);
    HideTotalCheck = check("HideTotalCheck", "Hide Total", 222, 405, 76);
    CloseBtn = Make<fw::PushButton>("CloseBtn", "Close");
    CloseBtn->SetBounds(340, 405, 80, 20);
    CloseBtn->SetCancel(true);
    SetResizable(440, 64, 32000, 32000);
    ScaleLayout();

    for (fw::CheckBox* c : {ShowFeatCheck, ZeroRankCheck, HideRankCheck, HideTotalCheck}) {
        c->Action = [this] { Relist(); };
    }
    for (fw::RadioButton* r : {SglLineRadio, MultiLineRadio}) r->Action = [this] { Relist(); };
    CloseBtn->Action = [this] { CloseBtn_Action(); };
}

CopyWindow::~CopyWindow() = default;

void CopyWindow::SkillList(const std::vector<SimpleSkillInfoPtr>& lines) {
    localSSI = lines;
    Relist();
}

void CopyWindow::FeatList(const QStringList& feats) {
    localFeats = feats;
    Relist();
}

void CopyWindow::Lists(const std::vector<SimpleSkillInfoPtr>& lines, const QStringList& feats) {
    localSSI = lines;
    localFeats = feats;
    Relist();
}

void CopyWindow::Relist() {
    copytext::Options options;
    options.showFeats = ShowFeatCheck->Value();
    options.showZeroRank = ZeroRankCheck->Value();
    options.singleLine = SglLineRadio->Value();
    options.hideRanks = HideRankCheck->Value();
    options.hideTotal = HideTotalCheck->Value();
    const copytext::Text text = copytext::Build(localSSI, localFeats, options);
    CopyEdit->SetText(text.text);
    for (const copytext::BoldRun& run : text.bold)
        CopyEdit->SetTextBold(run.start, run.length, true);
}

void CopyWindow::CloseBtn_Action() {
    Hide();
}
