#pragma once
// The window's pages at any size: the stored layout is the starting layout and the smallest one.
// A window smaller than it (a 1366 by 768 laptop) scrolls the pages instead of cutting controls
// off; a larger one lets the widgets registered here (charts, memos, the controls beside them)
// grow or move with the extra width and height, each by its own shares of them.
#include <QObject>
#include <QRect>
#include <QSize>

#include <vector>

class QScrollArea;
class QWidget;

class StretchingArea : public QObject {
    Q_OBJECT
public:
    // Moves every child widget of `window` into a scrolled area of at least `storedSize`.
    StretchingArea(QWidget& window, QSize storedSize);

    // Of the extra width dx and height dy, `widget` moves by (x·dx, y·dy) and grows by
    // (width·dx, height·dy) from its stored geometry.
    void Stretch(QWidget* widget, double x, double y, double width, double height);

    QScrollArea* scrollArea() const { return scroller_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Rule {
        QWidget* widget;
        QRect stored;
        double x, y, width, height;
    };
    void Apply();

    QSize stored_;
    QWidget* area_;
    QScrollArea* scroller_;
    std::vector<Rule> rules_;
};
