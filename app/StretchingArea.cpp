#include "app/StretchingArea.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

StretchingArea::StretchingArea(QWidget& window, QSize storedSize)
    : QObject(&window),
      stored_(storedSize),
      area_(new QWidget),
      scroller_(new QScrollArea(&window))
{
    area_->setObjectName(QStringLiteral("PageArea"));
    for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != scroller_) child->setParent(area_);
    area_->setMinimumSize(stored_);
    scroller_->setObjectName(QStringLiteral("PageScroller"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(area_);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller_);
    area_->installEventFilter(this);
}

void StretchingArea::Stretch(QWidget* widget, double x, double y, double width, double height)
{
    rules_.push_back({widget, widget->geometry(), x, y, width, height});
    Apply();
}

bool StretchingArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == area_ && event->type() == QEvent::Resize) Apply();
    return QObject::eventFilter(watched, event);
}

void StretchingArea::Apply()
{
    const int dx = std::max(0, area_->width() - stored_.width());
    const int dy = std::max(0, area_->height() - stored_.height());
    const auto share = [](double part, int extra) { return static_cast<int>(std::lround(part * extra)); };
    for (const Rule& rule : rules_) {
        rule.widget->setGeometry(rule.stored.x() + share(rule.x, dx), rule.stored.y() + share(rule.y, dy),
                                 rule.stored.width() + share(rule.width, dx),
                                 rule.stored.height() + share(rule.height, dy));
    }
}
