#pragma once

// Controls that only show: a separator line and a picture.

#include <QString>

#include "fw/control.h"

class QLabel;
class QPixmap;

namespace fw {

class Separator : public Control {
public:
    Separator(Window& window, const QString& name, int index = -1);
};

// Shows a picture scaled to its size.
class Canvas : public Control {
public:
    Canvas(Window& window, const QString& name, int index = -1);
    void SetBackdrop(const QPixmap& picture);

private:
    QLabel* label_;
};

}  // namespace fw
