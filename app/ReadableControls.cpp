#include "app/ReadableControls.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

// Disabled texts are dark grey: readable on the yellow, green and grey backgrounds of the inputs.
const QColor kDisabledText(72, 72, 72);

// Room for the text inside a combo box: its width less the arrow and the frame.
int TextRoom(const QComboBox& box)
{
    return box.width() - box.style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 8;
}

void ShowWholeText(QComboBox* box)
{
    const QString text = box->currentText();
    box->setToolTip(box->fontMetrics().horizontalAdvance(text) > TextRoom(*box) ? text : QString());
}

// Marks a button whose tooltip is its whole caption, so that the tooltip follows the caption
// into another language.
const char* const kWholeCaptionHint = "wholeCaptionHint";

void ShowWholeCaption(QPushButton* button)
{
    const bool clipped = button->fontMetrics().horizontalAdvance(button->text()) > button->width() - 8;
    button->setToolTip(clipped ? button->text() : QString());
}

void WidenList(QComboBox* box)
{
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    box->view()->setMinimumWidth(widest + 24);
}

// Passes a wheel event over a control without the focus on to the control's parents, as a control
// that does not use the wheel does: the first scrolled area among them scrolls.
class WheelOnlyWithFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

bool TakesValueFromWheel(const QWidget* control)
{
    return qobject_cast<const QAbstractSpinBox*>(control) != nullptr ||
           qobject_cast<const QComboBox*>(control) != nullptr ||
           qobject_cast<const QAbstractSlider*>(control) != nullptr;
}

}  // namespace

void TakeWheelOnlyWithFocus(QWidget& window)
{
    QSet<const QWidget*> scrolling;
    for (const QAbstractScrollArea* area : window.findChildren<QAbstractScrollArea*>())
        scrolling << area->horizontalScrollBar() << area->verticalScrollBar();
    auto* filter = new WheelOnlyWithFocus(&window);
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!TakesValueFromWheel(control) || scrolling.contains(control)) continue;
        control->setFocusPolicy(Qt::StrongFocus);
        control->installEventFilter(filter);
    }
}

void MakeControlsReadable(QWidget& window)
{
    QPalette palette = window.palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(QPalette::Disabled, role, kDisabledText);
    window.setPalette(palette);
    // A control with a coloured background (a style sheet of declarations) draws its disabled
    // text by its style sheet, which gets the same dark grey.
    const QString disabledText = QStringLiteral(" *:disabled { color: %1; }").arg(kDisabledText.name());
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const QString sheet = control->styleSheet();
        if (sheet.isEmpty() || sheet.contains(QLatin1Char('{'))) continue;
        control->setStyleSheet(QStringLiteral("* { %1 }").arg(sheet) + disabledText);
    }

    for (QComboBox* box : window.findChildren<QComboBox*>()) {
        WidenList(box);
        if (!box->toolTip().isEmpty()) continue;
        ShowWholeText(box);
        QObject::connect(box, &QComboBox::currentTextChanged, box, [box] { ShowWholeText(box); });
    }
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!button->toolTip().isEmpty()) continue;
        button->setProperty(kWholeCaptionHint, true);
        ShowWholeCaption(button);
    }
}

void RefreshReadableTexts(QWidget& window)
{
    // A combo box's tooltip follows its current text by itself.
    for (QComboBox* box : window.findChildren<QComboBox*>()) WidenList(box);
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->property(kWholeCaptionHint).toBool()) ShowWholeCaption(button);
}
