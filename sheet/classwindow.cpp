#include "sheet/classwindow.h"

ClassWindow::ClassWindow() : fw::Window(fw::WindowKind::Floating, "Classes") {}

ClassWindow::~ClassWindow() = default;

void ClassWindow::CurrentCharacter(const QString& name, CharacterWdw* w) {
    (void)name;
    (void)w;
}

void ClassWindow::ClassRemoved(const QString& className) {
    (void)className;
}
