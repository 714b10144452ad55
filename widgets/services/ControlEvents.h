#pragma once
// Signals for the control events that Qt widgets do not give as signals: a page coming into view,
// a click on a widget without a clicked signal (a chart) and the focus arriving at it by the
// user's doing.
#include <QObject>
#include <QPoint>
#include <QWidget>

namespace trelok {

class ControlEvents : public QObject {
    Q_OBJECT
public:
    // Watches `control` and the widgets inside it (those that exist now). The watcher belongs to
    // `control`.
    explicit ControlEvents(QWidget* control);

signals:
    // The control became visible: its page was brought into view, or the window opened on it.
    // Not when the window only comes back from being minimised.
    void shown();
    // A button went down and up again on the control without the mouse being dragged between.
    void clicked();
    // The control received the focus by a click, a tab key or a call; not when its window is
    // merely activated again (after a message box, or switching between programs).
    void entered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* control_;
    QPoint pressedAt_;
    bool pressed_ = false;
};

}  // namespace trelok
