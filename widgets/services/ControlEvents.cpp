#include "widgets/services/ControlEvents.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>

namespace trelok {

ControlEvents::ControlEvents(QWidget* control)
    : QObject(control),
      control_(control)
{
    control->installEventFilter(this);
    for (QWidget* inside : control->findChildren<QWidget*>()) inside->installEventFilter(this);
}

bool ControlEvents::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (watched == control_ && !event->spontaneous()) emit shown();
        break;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == control_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            emit entered();
        break;
    }
    case QEvent::MouseButtonPress:
        pressedAt_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        pressed_ = true;
        break;
    case QEvent::MouseButtonRelease: {
        const QPoint releasedAt = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        const bool click =
            pressed_ && (releasedAt - pressedAt_).manhattanLength() < QApplication::startDragDistance();
        pressed_ = false;
        if (click) emit clicked();
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace trelok
