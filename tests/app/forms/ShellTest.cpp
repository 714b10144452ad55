// The shell around the pages: Qt's own texts in the window's language, a window that fits the
// screen it is on.
#include "WindowTestSupport.h"

#include "app/WindowLanguage.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

TEST(WindowLanguage, QtsOwnButtonsSpeakPolish)
{
    ASSERT_TRUE(InstallWindowLanguage(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Anuluj"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QString::fromUtf8("Nazwa &pliku:"));
}

// Larger than the stored layout: the chart and the memo grow, the controls beside them follow.
// Smaller (a laptop screen): the stored layout stays whole and the pages scroll.
TEST_F(MainWindowTest, PagesGrowWithTheWindowAndScrollWhenItIsSmaller)
{
    showPage("TabSheet2");
    auto* chart = control<QWidget>("Chart1");
    auto* memo = control<QWidget>("Memo1");
    auto* scroller = control<QScrollArea>("PageScroller");
    const QRect storedChart = chart->geometry();
    const QRect storedMemo = memo->geometry();

    window->resize(1276 + 400, 859 + 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(chart->geometry(), QRect(storedChart.topLeft(), storedChart.size() + QSize(300, 200)));
    EXPECT_EQ(memo->geometry(),
              QRect(storedMemo.topLeft() + QPoint(300, 0), storedMemo.size() + QSize(100, 200)));
    EXPECT_LE(memo->geometry().right(), control<QWidget>("TabSheet2")->width());

    window->resize(1366 - 100, 768 - 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(chart->geometry(), storedChart);
    EXPECT_EQ(memo->geometry(), storedMemo);
    EXPECT_GT(scroller->verticalScrollBar()->maximum(), 0);
}

// The first start shows the stored layout's size (or the screen's, where that is smaller) in the
// middle of the screen; a closed window's size and position are where the next start opens.
TEST_F(MainWindowTest, SizeAndPositionSurviveARestart)
{
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_EQ(window->size(), QSize(1276, 859).boundedTo(screen.size()));

    const QRect chosen(screen.topLeft() + QPoint(30, 20), QSize(640, 480));
    window->setGeometry(chosen);
    QCoreApplication::processEvents();
    ASSERT_EQ(window->geometry(), chosen);
    window->close();
    window.reset();

    window = std::make_unique<TForm1>();
    EXPECT_EQ(window->geometry(), chosen);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->runActive(); }, 60000)) << "start-up run";
    EXPECT_EQ(window->geometry(), chosen);
}

// Readable at a glance: order numbers beside the order boxes, whole texts of narrow combo boxes
// as tooltips, dark text on the coloured backgrounds of disabled inputs.
TEST_F(MainWindowTest, ControlsReadAtAGlance)
{
    for (int n = 0; n < 8; ++n) {
        auto* label = control<QLabel>(QStringLiteral("OrderLabel%1").arg(n).toLatin1().constData());
        auto* box = control<QCheckBox>(QStringLiteral("CheckBox%1").arg(n + 1).toLatin1().constData());
        EXPECT_EQ(label->text(), QString::number(n));
        EXPECT_EQ(label->toolTip(), box->toolTip());
        EXPECT_FALSE(label->geometry().intersects(box->geometry())) << "order " << n;
    }
    for (QComboBox* box : window->findChildren<QComboBox*>()) {
        for (int i = 0; i < box->count(); ++i) {
            box->setCurrentIndex(i);
            const bool fits = box->fontMetrics().horizontalAdvance(box->currentText()) <= box->width() - 8;
            EXPECT_TRUE(fits || box->toolTip() == box->currentText() || box->toolTip().size() > 20)
                << box->objectName().toStdString() << " item " << i;
            EXPECT_GE(box->view()->minimumWidth(), box->fontMetrics().horizontalAdvance(box->itemText(i)));
        }
    }
    // The disabled family box, drawn: its text has dark pixels on the yellow.
    auto* family = control<QComboBox>("CB3");
    family->setEnabled(false);
    const QImage drawn = family->grab().toImage();
    int dark = 0;
    for (int y = 4; y < drawn.height() - 4; ++y)
        for (int x = 4; x < drawn.width() - 24; ++x) dark += QColor(drawn.pixel(x, y)).lightness() < 110;
    EXPECT_GT(dark, 30);
    family->setEnabled(true);
}
