#include "app/chart/ChartView.h"

#include "app/wmf/WmfPaintDevice.h"

#include <QResizeEvent>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace trelok {

// The points of one series. QCustomPlot's container keeps them sorted by x; this subclass
// only adds the reservation that a run of known length needs to grow without copies.
class GraphDataStore : public QCPGraphDataContainer {
public:
    void reserve(std::size_t count) { mData.reserve(static_cast<qsizetype>(count)); }

    // Adds points in ascending x. Points that follow the ones held go straight to the end, into
    // the reserved room; others are merged in order.
    void addSorted(const QVector<QCPGraphData>& points)
    {
        if (points.isEmpty()) return;
        if (isEmpty() || !qcpLessThanSortKey(points.constFirst(), *(constEnd() - 1)))
            mData.append(points);
        else
            add(points, true);
    }
};

namespace {

// Replots are coalesced: a chart with millions of points takes tens of milliseconds to draw,
// so while data keeps arriving it is redrawn at most four times a second, and less often when
// a replot takes long, so that drawing never takes more than a fifth of the time.
constexpr qint64 kMinReplotIntervalMs = 250;
constexpr qint64 kReplotDurationFactor = 5;

// The charts' texts use Arial: metafile readers everywhere have it or a font of the same
// metrics (Helvetica, Nimbus Sans), so texts keep the width they were laid out with.
QFont chartFont(int pointSize) { return QFont(QStringLiteral("Arial"), pointSize); }

}  // namespace

ChartSeries::ChartSeries(ChartView& chart, QCPGraph* graph, QSharedPointer<GraphDataStore> data,
                         bool showInLegend)
    : chart_(chart),
      graph_(graph),
      data_(std::move(data)),
      showInLegend_(showInLegend)
{
}

void ChartSeries::clear()
{
    data_->clear();
    hasBounds_ = false;
    chart_.dataChanged();
}

void ChartSeries::extendBounds(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (!hasBounds_) {
        bounds_ = QRectF(x, y, 0.0, 0.0);
        hasBounds_ = true;
        return;
    }
    bounds_.setLeft(std::min(bounds_.left(), x));
    bounds_.setRight(std::max(bounds_.right(), x));
    bounds_.setTop(std::min(bounds_.top(), y));
    bounds_.setBottom(std::max(bounds_.bottom(), y));
}

void ChartSeries::addPoint(double x, double y)
{
    data_->add(QCPGraphData(x, y));
    extendBounds(x, y);
    chart_.dataChanged();
}

void ChartSeries::addPoints(const std::vector<double>& xs, const std::vector<double>& ys)
{
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n == 0) return;
    QVector<QCPGraphData> points(static_cast<qsizetype>(n));
    bool sorted = true;
    for (std::size_t i = 0; i < n; ++i) {
        points[static_cast<qsizetype>(i)] = QCPGraphData(xs[i], ys[i]);
        if (i > 0 && xs[i] < xs[i - 1]) sorted = false;
        extendBounds(xs[i], ys[i]);
    }
    if (sorted)
        data_->addSorted(points);
    else
        data_->add(points, false);
    chart_.dataChanged();
}

void ChartSeries::reserve(std::size_t count) { data_->reserve(count); }

void ChartSeries::setTitle(const QString& title)
{
    graph_->setName(title);
    chart_.rebuildLegend();
}

QString ChartSeries::title() const { return graph_->name(); }

void ChartSeries::setShowInLegend(bool show)
{
    showInLegend_ = show;
    chart_.rebuildLegend();
}

std::size_t ChartSeries::count() const { return static_cast<std::size_t>(data_->size()); }

double ChartSeries::x(std::size_t index) const { return data_->at(static_cast<int>(index))->key; }

double ChartSeries::y(std::size_t index) const { return data_->at(static_cast<int>(index))->value; }

ChartView::ChartView(QWidget* parent)
    : QWidget(parent),
      plot_(new QCustomPlot(this)),
      title_(nullptr),
      foot_(nullptr)
{
    clock_.start();
    plot_->setGeometry(rect());
    plot_->setBackground(Qt::white);
    plot_->legend->setVisible(true);
    plot_->legend->setFont(chartFont(8));
    for (QCPAxis* axis : plot_->axisRect()->axes()) {
        axis->setTickLabelFont(chartFont(8));
        axis->setLabelFont(chartFont(8));
    }
    plot_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    plot_->setNoAntialiasingOnDrag(true);

    replotTimer_.setSingleShot(true);
    connect(&replotTimer_, &QTimer::timeout, this, &ChartView::replot);
}

ChartView::~ChartView() = default;

ChartSeries& ChartView::addSeries(const SeriesLook& look)
{
    QCPGraph* graph = plot_->addGraph();
    QSharedPointer<GraphDataStore> data(new GraphDataStore);
    graph->setData(data.staticCast<QCPGraphDataContainer>());
    graph->setName(look.title);
    QPen pen(look.color);
    pen.setWidth(look.penWidth);
    graph->setPen(pen);
    graph->setAdaptiveSampling(true);
    if (look.kind == SeriesKind::Points) {
        graph->setLineStyle(QCPGraph::lsNone);
        graph->setScatterStyle(
            QCPScatterStyle(QCPScatterStyle::ssDiamond, look.color, look.color, look.pointSize));
    } else {
        graph->setLineStyle(QCPGraph::lsLine);
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    }
    series_.push_back(std::make_unique<ChartSeries>(*this, graph, std::move(data), look.showInLegend));
    rebuildLegend();
    return *series_.back();
}

namespace {

// Puts text into a title element in the given row of the layout, creating the row for the
// first text and removing it again when the text becomes empty.
void setLayoutText(QCustomPlot* plot, QCPTextElement*& element, const QString& text, bool atTop)
{
    if (text.isEmpty()) {
        if (element) {
            plot->plotLayout()->remove(element);
            plot->plotLayout()->simplify();
            element = nullptr;
        }
        return;
    }
    if (!element) {
        const int row = atTop ? 0 : plot->plotLayout()->rowCount();
        plot->plotLayout()->insertRow(row);
        element = new QCPTextElement(plot, text, chartFont(10));
        plot->plotLayout()->addElement(row, 0, element);
    }
    element->setText(text);
}

}  // namespace

void ChartView::setTitleText(const QString& text)
{
    setLayoutText(plot_, title_, text, true);
    dataChanged();
}

QString ChartView::titleText() const { return title_ ? title_->text() : QString(); }

void ChartView::setFootText(const QString& text)
{
    setLayoutText(plot_, foot_, text, false);
    dataChanged();
}

QString ChartView::footText() const { return foot_ ? foot_->text() : QString(); }

void ChartView::setLeftAxisAutomatic(bool automatic)
{
    leftAutomatic_ = automatic;
    dataChanged();
}

void ChartView::setLeftAxisMinimum(double value)
{
    leftMin_ = value;
    dataChanged();
}

void ChartView::setLeftAxisMaximum(double value)
{
    leftMax_ = value;
    dataChanged();
}

void ChartView::saveToMetafile(const QString& fileName)
{
    // A chart that was never shown has not had its resize event yet.
    plot_->setGeometry(rect());
    replotNow();
    const QSize size = plot_->size();
    // At the resolution the chart was laid out for, so that texts keep their measured widths.
    WmfPaintDevice device(size, logicalDpiY());
    {
        QCPPainter painter(&device);
        // Drawn as vectors, as for any printer-like device: no pixel-aligned cosmetic pens.
        painter.setMode(QCPPainter::pmVectorized);
        plot_->toPainter(&painter, size.width(), size.height());
    }
    if (!device.saveToFile(fileName)) throw FileCreateError(fileName);
}

void ChartView::replotNow()
{
    replotTimer_.stop();
    replot();
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    plot_->setGeometry(rect());
}

void ChartView::dataChanged()
{
    if (replotTimer_.isActive()) return;
    const qint64 interval = std::max(kMinReplotIntervalMs, kReplotDurationFactor * lastReplotDurationMs_);
    const qint64 sinceLast = clock_.elapsed() - lastReplotMs_;
    replotTimer_.start(static_cast<int>(std::clamp<qint64>(interval - sinceLast, 0, interval)));
}

void ChartView::rebuildLegend()
{
    plot_->legend->clearItems();
    for (const auto& s : series_)
        if (s->showInLegend_) s->graph_->addToLegend();
    dataChanged();
}

namespace {

// An axis range around [lower, upper] that is never empty.
QCPRange openRange(double lower, double upper)
{
    if (lower < upper) return QCPRange(lower, upper);
    const double half = lower == 0.0 ? 0.5 : std::fabs(lower) * 0.05;
    return QCPRange(lower - half, upper + half);
}

}  // namespace

// Both axes follow the data, the left one unless it is fixed; a chart without points keeps
// its axes.
void ChartView::rescale()
{
    bool any = false;
    QRectF all;
    for (const auto& s : series_) {
        if (!s->hasBounds_) continue;
        if (!any) {
            all = s->bounds_;
            any = true;
            continue;
        }
        all.setLeft(std::min(all.left(), s->bounds_.left()));
        all.setRight(std::max(all.right(), s->bounds_.right()));
        all.setTop(std::min(all.top(), s->bounds_.top()));
        all.setBottom(std::max(all.bottom(), s->bounds_.bottom()));
    }
    if (any) {
        plot_->xAxis->setRange(openRange(all.left(), all.right()));
        if (leftAutomatic_) plot_->yAxis->setRange(openRange(all.top(), all.bottom()));
    }
    if (!leftAutomatic_) plot_->yAxis->setRange(leftMin_, leftMax_);
}

void ChartView::replot()
{
    const qint64 started = clock_.elapsed();
    rescale();
    plot_->replot();
    lastReplotMs_ = clock_.elapsed();
    lastReplotDurationMs_ = lastReplotMs_ - started;
}

}  // namespace trelok
