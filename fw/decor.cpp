/*
 * Builds two controls that only display, both on the window's content widget: Separator as a
 * sunken horizontal frame line, and Canvas as a label that stretches its pixmap to fill its bounds
 * and never takes keyboard focus.
 */
#include "fw/decor.h"

#include <QFrame>
#include <QLabel>

#include "fw/window.h"

namespace fw {

Separator::Separator(Window& window, const QString& name, int index)
    : Control(window, new QFrame(window.Content()), name, index) {
    auto* line = static_cast<QFrame*>(Widget());
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
}

Canvas::Canvas(Window& window, const QString& name, int index)
    : Control(window, new QLabel(window.Content()), name, index),
      label_(static_cast<QLabel*>(Widget())) {
    label_->setScaledContents(true);
    label_->setFocusPolicy(Qt::NoFocus);
}

void Canvas::SetBackdrop(const QPixmap& picture) {
    label_->setPixmap(picture);
}

}  // namespace fw
