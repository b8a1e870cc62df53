#include "app/charlistwindow.h"

CharListWindow::CharListWindow() : fw::Window(fw::WindowKind::Floating, "Characters") {}

CharListWindow::~CharListWindow() = default;

void CharListWindow::DeleteWindow(const QString& name) {
    (void)name;
}

std::int32_t CharListWindow::GetCharCount() const {
    return 0;
}

void CharListWindow::SubSkillsChanged(const QStringList& added, const QStringList& removed) {
    (void)added;
    (void)removed;
}
