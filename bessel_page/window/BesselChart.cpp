#include "bessel_page/window/BesselChart.h"

#include <QCoreApplication>

namespace trelok {

QString BesselChartTitle() { return QCoreApplication::translate("BesselChart", "Bessels functions"); }

void SetUpBesselChart(ChartView& chart)
{
    const QColor colours[] = {Qt::red,
                              QColor(0, 128, 0),
                              QColor(128, 128, 0),
                              Qt::blue,
                              QColor(128, 0, 64),
                              QColor(128, 128, 128),
                              QColor(255, 0, 255),
                              QColor(0, 128, 128)};
    chart.setTitleText(BesselChartTitle());
    for (int i = 0; i < 8; ++i) {
        SeriesLook look;
        look.title = QStringLiteral("Bessel_%1").arg(i);
        look.color = colours[i];
        look.penWidth = 2;
        look.showInLegend = i < 4;
        chart.addSeries(look);
    }
}

}  // namespace trelok
