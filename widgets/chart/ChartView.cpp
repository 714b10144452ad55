#include "widgets/chart/ChartView.h"

#include "widgets/files/FileWriter.h"
#include "widgets/files/SaveFileDialog.h"

#include "widgets/text/NumberText.h"
#include "widgets/wmf/WmfPaintDevice.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSize>
#include <QPdfWriter>
#include <QResizeEvent>
#include <QRubberBand>
#include <QSvgGenerator>
#include <QWheelEvent>
#include <qcustomplot.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace trelok {

// Tick labels of an axis whose values are the data's divided by a power of ten.
class ScaledTicker : public QCPAxisTicker {
public:
    double scale = 1.0;

protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override
    {
        return QCPAxisTicker::getTickLabel(tick * scale, locale, formatChar, precision);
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

// The chart library's axes take values up to about 1e250 in magnitude and spans down to about
// 1e-280; beyond these bounds an axis shows the data divided by a power of ten.
constexpr double kLargestUnscaled = 1e200;
constexpr double kSmallestUnscaled = 1e-200;

// A zoom never narrows a span below this fraction of its magnitude: doubles resolve no finer.
constexpr double kNarrowestRelativeSpan = 1e-12;

// Wheel zoom per notch (120 eighths of a degree).
constexpr double kZoomPerNotch = 0.85;
// How near, in pixels, the cursor must be to a point for the readout to name it, and how far a
// right-button press may move and still open the menu instead of zooming.
constexpr int kPickRadius = 8;
constexpr int kClickSlop = 3;

// The robust view keeps the points between these quantiles; it samples at most this many.
constexpr double kRobustLowQuantile = 0.01;
constexpr double kRobustHighQuantile = 0.99;
constexpr std::size_t kRobustSamples = std::size_t{1} << 21;

// An axis range around [lower, upper] that is never empty.
QCPRange openRange(double lower, double upper)
{
    if (lower < upper) return QCPRange(lower, upper);
    const double half = lower == 0.0 ? 0.5 : std::fabs(lower) * 0.05;
    return QCPRange(lower - half, upper + half);
}

// Sets an axis to show [lower, upper] of the data, scaling its values when the library could
// not show them as they are; non-finite bounds give the default view 0 to 1.
void showOnAxis(QCPAxis* axis, ScaledTicker& ticker, double lower, double upper, double& scale)
{
    if (!std::isfinite(lower) || !std::isfinite(upper)) {
        lower = 0.0;
        upper = 1.0;
    }
    if (lower > upper) std::swap(lower, upper);
    const double magnitude = std::max(std::fabs(lower), std::fabs(upper));
    scale = 1.0;
    if (magnitude > kLargestUnscaled || (magnitude > 0.0 && magnitude < kSmallestUnscaled))
        scale = std::pow(10.0, std::floor(std::log10(magnitude)));
    ticker.scale = scale;
    axis->setRange(openRange(lower / scale, upper / scale));
}

bool usableSpan(double lower, double upper)
{
    const double magnitude = std::max(std::fabs(lower), std::fabs(upper));
    return std::isfinite(lower) && std::isfinite(upper) &&
           upper - lower > magnitude * kNarrowestRelativeSpan && upper - lower > 0.0;
}

// A number for the CSV file: 17 significant digits and a decimal point, whatever the locale.
void appendCsvNumber(std::string& out, double value)
{
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 17);
    out.append(digits, result.ptr);
}

void appendCsvText(std::string& out, const QString& text)
{
    const std::string utf8 = text.toStdString();
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
        out += utf8;
        return;
    }
    out += '"';
    for (const char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

ChartSeries::ChartSeries(ChartView& chart, QCPGraph* graph, QSharedPointer<QCPGraphDataContainer> drawn,
                         bool showInLegend)
    : chart_(chart),
      graph_(graph),
      drawn_(std::move(drawn)),
      showInLegend_(showInLegend)
{
}

void ChartSeries::changed()
{
    ++revision_;
    chart_.dataChanged();
}

void ChartSeries::clear()
{
    points_.clear();
    // A new run: the view is again the one the pages set.
    chart_.dropUserView();
    changed();
}

void ChartSeries::addPoint(double x, double y)
{
    points_.add(&x, &y, 1);
    changed();
}

void ChartSeries::addPoints(const std::vector<double>& xs, const std::vector<double>& ys)
{
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n == 0) return;
    points_.add(xs.data(), ys.data(), n);
    changed();
}

void ChartSeries::reserve(std::size_t count) { points_.reserve(count); }

void ChartSeries::setPointLimit(std::size_t limit)
{
    if (points_.pointsAdded() == 0) points_ = SeriesPoints(limit);
}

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

ChartView::ChartView(QWidget* parent)
    : QWidget(parent),
      plot_(new QCustomPlot(this)),
      title_(nullptr),
      foot_(nullptr),
      xTicker_(new ScaledTicker),
      yTicker_(new ScaledTicker),
      rubberBand_(nullptr),
      readout_(nullptr),
      menu_(nullptr)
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
    plot_->xAxis->setTicker(xTicker_);
    plot_->yAxis->setTicker(yTicker_);
    plot_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    plot_->setNoAntialiasingOnDrag(true);
    // On screen, lines are drawn segment by segment: stroking a wide pen along one polyline
    // that zigzags through every pixel column (a noisy curve of millions of points) takes
    // seconds, its segments one by one take milliseconds.
    plot_->setPlottingHint(QCP::phFastPolylines, true);
    connect(plot_, &QCustomPlot::afterLayout, this, &ChartView::rebuildDrawnPoints);

    plot_->setMouseTracking(true);
    plot_->setFocusPolicy(Qt::ClickFocus);
    plot_->installEventFilter(this);
    rubberBand_ = new QRubberBand(QRubberBand::Rectangle, plot_);
    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("chartReadout"));
    readout_->setAttribute(Qt::WA_TransparentForMouseEvents);
    readout_->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 220); border: 1px solid gray;"));
    readout_->hide();

    menu_ = new QMenu(this);
    const auto addEntry = [this](const char* name, const QString& text, void (ChartView::*slot)()) {
        QAction* action = menu_->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    addEntry("actionSavePng", QStringLiteral("Zapisz jako PNG…"), &ChartView::savePngClicked);
    addEntry("actionSavePngDouble", QStringLiteral("Zapisz jako PNG w podwójnym rozmiarze (do druku)…"),
             &ChartView::savePngDoubleClicked);
    addEntry("actionSaveSvg", QStringLiteral("Zapisz jako SVG…"), &ChartView::saveSvgClicked);
    addEntry("actionSavePdf", QStringLiteral("Zapisz jako PDF…"), &ChartView::savePdfClicked);
    addEntry("actionCopyPicture", QStringLiteral("Kopiuj obraz do schowka"), &ChartView::copyPicture);
    addEntry("actionExportCsv", QStringLiteral("Eksportuj dane do CSV…"), &ChartView::exportCsvClicked);
    menu_->addSeparator();
    addEntry("actionRestoreView", QStringLiteral("Przywróć widok"), &ChartView::restoreView);
    addEntry("actionRobustView", QStringLiteral("Widok bez wartości skrajnych"), &ChartView::showRobustView);

    replotTimer_.setSingleShot(true);
    connect(&replotTimer_, &QTimer::timeout, this, &ChartView::replot);
}

ChartView::~ChartView() = default;

ChartSeries& ChartView::addSeries(const SeriesLook& look)
{
    QCPGraph* graph = plot_->addGraph();
    QSharedPointer<QCPGraphDataContainer> drawn(new QCPGraphDataContainer);
    graph->setData(drawn);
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
    series_.push_back(std::make_unique<ChartSeries>(*this, graph, std::move(drawn), look.showInLegend));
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
    dropUserView();
    dataChanged();
}

void ChartView::setLeftAxisMinimum(double value)
{
    leftMin_ = value;
    dropUserView();
    dataChanged();
}

void ChartView::setLeftAxisMaximum(double value)
{
    leftMax_ = value;
    dropUserView();
    dataChanged();
}

void ChartView::prepareForPicture()
{
    // A chart that was never shown has not had its resize event yet.
    plot_->setGeometry(rect());
    replotNow();
}

void ChartView::saveToMetafile(const QString& fileName)
{
    prepareForPicture();
    const QSize size = plot_->size();
    // At the resolution the chart was laid out for, so that texts keep their measured widths.
    WmfPaintDevice device(size, logicalDpiY());
    {
        QCPPainter painter(&device);
        // Drawn as vectors, as for any printer-like device: no pixel-aligned cosmetic pens.
        painter.setMode(QCPPainter::pmVectorized);
        plot_->toPainter(&painter, size.width(), size.height());
    }
    WriteWholeFile(fileName, device.toByteArray());
}

QImage ChartView::picture(double scale)
{
    prepareForPicture();
    drawResolution_ = scale;
    rebuildDrawnPoints();
    const QImage image = plot_->toPixmap(plot_->width(), plot_->height(), scale).toImage();
    drawResolution_ = 1.0;
    rebuildDrawnPoints();
    return image;
}

void ChartView::savePng(const QString& fileName, double scale) { WritePngFile(fileName, picture(scale)); }

void ChartView::saveSvg(const QString& fileName)
{
    prepareForPicture();
    const QSize size = plot_->size();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(logicalDpiY());
    generator.setTitle(titleText());
    {
        QCPPainter painter(&generator);
        painter.setMode(QCPPainter::pmVectorized);
        plot_->toPainter(&painter, size.width(), size.height());
    }
    WriteWholeFile(fileName, bytes);
}

void ChartView::savePdf(const QString& fileName)
{
    prepareForPicture();
    const QSize size = plot_->size();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // One device unit per pixel of the screen, so that texts keep their measured widths.
        QPdfWriter writer(&buffer);
        const int dpi = logicalDpiY();
        writer.setResolution(dpi);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(
            QPageSize(QSizeF(size) * 72.0 / dpi, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setTitle(titleText());
        QCPPainter painter(&writer);
        painter.setMode(QCPPainter::pmVectorized);
        plot_->toPainter(&painter, size.width(), size.height());
    }
    WriteWholeFile(fileName, bytes);
}

void ChartView::copyPicture() { QGuiApplication::clipboard()->setImage(picture()); }

// One block per series that holds points: its title, a note when it holds an envelope, then
// its points as "x,y" rows; blocks apart by an empty line.
void ChartView::exportCsv(const QString& fileName)
{
    FileWriter file(fileName);
    constexpr std::size_t kChunk = 1 << 20;
    std::string text;
    text.reserve(kChunk + 256);
    const auto flush = [&] {
        file.write(text);
        text.clear();
    };
    bool first = true;
    for (const auto& s : series_) {
        const SeriesPoints& points = s->points();
        if (points.size() == 0) continue;
        if (!first) text += '\n';
        first = false;
        appendCsvText(text, s->title());
        text += '\n';
        if (points.reduced()) {
            text +=
                "# " + std::to_string(points.pointsAdded() - points.size()) + " z " +
                std::to_string(points.pointsAdded()) +
                " punktów zredukowano: zapisano obwiednię (pierwszy, najniższy, najwyższy i ostatni punkt "
                "każdego wąskiego przedziału x)\n";
        }
        for (const ChartPoint& p : points.entries()) {
            appendCsvNumber(text, p.x);
            text += ',';
            appendCsvNumber(text, p.y);
            text += '\n';
            if (text.size() >= kChunk) flush();
        }
    }
    flush();
    file.commit();
}

void ChartView::askAndSave(const QString& caption, const QString& suffix,
                           const std::function<void(const QString&)>& save)
{
    const auto ask = askFileName_ ? std::function<QString(const QString&)>([&](const QString& proposed) {
        return askFileName_(SaveFileRequest{caption, suffix, proposed});
    })
                                  : std::function<QString(const QString&)>();
    SaveWithDialog(this, caption, QStringLiteral("wykres"), suffix, ask, save, reportFailure_);
}

void ChartView::savePngClicked()
{
    askAndSave(QStringLiteral("Zapisz jako PNG"), QStringLiteral("png"),
               [this](const QString& name) { savePng(name); });
}

void ChartView::savePngDoubleClicked()
{
    askAndSave(QStringLiteral("Zapisz jako PNG w podwójnym rozmiarze"), QStringLiteral("png"),
               [this](const QString& name) { savePng(name, 2.0); });
}

void ChartView::saveSvgClicked()
{
    askAndSave(QStringLiteral("Zapisz jako SVG"), QStringLiteral("svg"),
               [this](const QString& name) { saveSvg(name); });
}

void ChartView::savePdfClicked()
{
    askAndSave(QStringLiteral("Zapisz jako PDF"), QStringLiteral("pdf"),
               [this](const QString& name) { savePdf(name); });
}

void ChartView::exportCsvClicked()
{
    askAndSave(QStringLiteral("Eksportuj dane do CSV"), QStringLiteral("csv"),
               [this](const QString& name) { exportCsv(name); });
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

void ChartView::dropUserView() { userView_.reset(); }

// x over the points of every series, y too unless the pages fixed it; 0 to 1 where there is
// nothing to show.
ChartRange ChartView::pagesView() const
{
    std::optional<ChartBounds> all;
    for (const auto& s : series_) {
        const std::optional<ChartBounds> b = s->points().bounds();
        if (!b) continue;
        if (!all) {
            all = b;
            continue;
        }
        all->left = std::min(all->left, b->left);
        all->right = std::max(all->right, b->right);
        all->bottom = std::min(all->bottom, b->bottom);
        all->top = std::max(all->top, b->top);
    }
    ChartRange view;
    if (all) {
        view.xLower = all->left;
        view.xUpper = all->right;
    }
    if (!leftAutomatic_) {
        view.yLower = leftMin_;
        view.yUpper = leftMax_;
    } else if (all) {
        view.yLower = all->bottom;
        view.yUpper = all->top;
    }
    return view;
}

ChartRange ChartView::visibleRange() const { return userView_.value_or(pagesView()); }

ChartRange ChartView::shownRange() const
{
    const QCPRange x = plot_->xAxis->range();
    const QCPRange y = plot_->yAxis->range();
    return {x.lower * xScale_, x.upper * xScale_, y.lower * yScale_, y.upper * yScale_};
}

void ChartView::rescale()
{
    const ChartRange view = visibleRange();
    showOnAxis(plot_->xAxis, *xTicker_, view.xLower, view.xUpper, xScale_);
    showOnAxis(plot_->yAxis, *yTicker_, view.yLower, view.yUpper, yScale_);
}

void ChartView::replot()
{
    const qint64 started = clock_.elapsed();
    rescale();
    plot_->replot();
    lastReplotMs_ = clock_.elapsed();
    lastReplotDurationMs_ = lastReplotMs_ - started;
}

// The graphs draw, per pixel column of the x range in view, the points that shape the line
// there; rebuilt only when the points, the range or the width changed.
void ChartView::rebuildDrawnPoints()
{
    const QCPRange range = plot_->xAxis->range();
    const int columns =
        std::max(1, static_cast<int>(std::ceil(plot_->axisRect()->width() * drawResolution_)));
    std::vector<ChartPoint> points;
    QVector<QCPGraphData> drawn;
    for (const auto& s : series_) {
        const ChartSeries::DrawnKey key{s->revision_, range.lower, range.upper, xScale_, yScale_, columns};
        if (key == s->drawnKey_) continue;
        s->points_.drawPoints(range.lower * xScale_, range.upper * xScale_, columns, points);
        drawn.resize(static_cast<qsizetype>(points.size()));
        for (std::size_t i = 0; i < points.size(); ++i)
            drawn[static_cast<qsizetype>(i)] = QCPGraphData(points[i].x / xScale_, points[i].y / yScale_);
        s->drawn_->set(drawn, true);
        s->drawnKey_ = key;
    }
}

void ChartView::restoreView()
{
    userView_.reset();
    replotNow();
}

void ChartView::zoomTo(const ChartRange& range)
{
    ChartRange view = range;
    if (view.xLower > view.xUpper) std::swap(view.xLower, view.xUpper);
    if (view.yLower > view.yUpper) std::swap(view.yLower, view.yUpper);
    if (!usableSpan(view.xLower, view.xUpper) || !usableSpan(view.yLower, view.yUpper)) return;
    userView_ = view;
    replotNow();
}

void ChartView::showRobustView()
{
    const ChartRange view = visibleRange();
    std::size_t total = 0;
    for (const auto& s : series_)
        total += s->points().upperIndex(view.xUpper) - s->points().lowerIndex(view.xLower);
    const std::size_t stride = std::max<std::size_t>(1, total / kRobustSamples);
    std::vector<double> ys;
    for (const auto& s : series_) {
        const SeriesPoints& points = s->points();
        const std::size_t end = points.upperIndex(view.xUpper);
        for (std::size_t i = points.lowerIndex(view.xLower); i < end; i += stride)
            if (std::isfinite(points[i].y)) ys.push_back(points[i].y);
    }
    if (ys.empty()) return;
    const auto rank = [&](double quantile) {
        return static_cast<std::ptrdiff_t>(std::llround(quantile * static_cast<double>(ys.size() - 1)));
    };
    std::nth_element(ys.begin(), ys.begin() + rank(kRobustLowQuantile), ys.end());
    const double low = ys[static_cast<std::size_t>(rank(kRobustLowQuantile))];
    std::nth_element(ys.begin(), ys.begin() + rank(kRobustHighQuantile), ys.end());
    const double high = ys[static_cast<std::size_t>(rank(kRobustHighQuantile))];
    const QCPRange y = openRange(low, high);
    zoomTo({view.xLower, view.xUpper, y.lower, y.upper});
}

void ChartView::wheelZoom(const QPoint& at, double factor, bool zoomX, bool zoomY)
{
    ChartRange view = shownRange();
    if (zoomX) {
        const double centre = plot_->xAxis->pixelToCoord(at.x()) * xScale_;
        view.xLower = centre + (view.xLower - centre) * factor;
        view.xUpper = centre + (view.xUpper - centre) * factor;
    }
    if (zoomY) {
        const double centre = plot_->yAxis->pixelToCoord(at.y()) * yScale_;
        view.yLower = centre + (view.yLower - centre) * factor;
        view.yUpper = centre + (view.yUpper - centre) * factor;
    }
    zoomTo(view);
}

void ChartView::panTo(const QPoint& at)
{
    const QRect area = plot_->axisRect()->rect();
    ChartRange view = dragStartView_;
    const double dx = (at.x() - dragStart_.x()) * (view.xUpper - view.xLower) / std::max(1, area.width());
    const double dy = (at.y() - dragStart_.y()) * (view.yUpper - view.yLower) / std::max(1, area.height());
    view.xLower -= dx;
    view.xUpper -= dx;
    view.yLower += dy;
    view.yUpper += dy;
    zoomTo(view);
}

void ChartView::zoomToPixels(const QRect& rect)
{
    zoomTo({plot_->xAxis->pixelToCoord(rect.left()) * xScale_,
            plot_->xAxis->pixelToCoord(rect.right()) * xScale_,
            plot_->yAxis->pixelToCoord(rect.bottom()) * yScale_,
            plot_->yAxis->pixelToCoord(rect.top()) * yScale_});
}

// The cursor's position, and the nearest drawn point of a curve within a few pixels.
void ChartView::showReadout(const QPoint& at)
{
    if (!plot_->axisRect()->rect().contains(at)) {
        readout_->hide();
        return;
    }
    const auto general = [](double value) { return FloatToStrF(value, FloatFormat::ffGeneral, 6, 0); };
    QString text = QStringLiteral("x = %1; y = %2")
                       .arg(general(plot_->xAxis->pixelToCoord(at.x()) * xScale_),
                            general(plot_->yAxis->pixelToCoord(at.y()) * yScale_));
    const ChartSeries* nearest = nullptr;
    QCPGraphData nearestPoint;
    double nearestDistance = kPickRadius;
    for (const auto& s : series_) {
        const QCPGraphDataContainer& drawn = *s->drawn_;
        const auto end = drawn.findEnd(plot_->xAxis->pixelToCoord(at.x() + kPickRadius), false);
        for (auto it = drawn.findBegin(plot_->xAxis->pixelToCoord(at.x() - kPickRadius), false); it != end;
             ++it) {
            const double distance = std::hypot(plot_->xAxis->coordToPixel(it->key) - at.x(),
                                               plot_->yAxis->coordToPixel(it->value) - at.y());
            if (distance <= nearestDistance) {
                nearestDistance = distance;
                nearest = s.get();
                nearestPoint = *it;
            }
        }
    }
    if (nearest) {
        text += QStringLiteral("\n%1: x = %2; y = %3")
                    .arg(nearest->title(), FloatToStr(nearestPoint.key * xScale_),
                         FloatToStr(nearestPoint.value * yScale_));
    }
    readout_->setText(text);
    readout_->adjustSize();
    const QRect area = plot_->axisRect()->rect();
    readout_->move(plot_->mapTo(this, QPoint(area.left() + 4, area.bottom() - readout_->height() - 4)));
    readout_->show();
    readout_->raise();
}

QString ChartView::readoutText() const { return readout_->isVisible() ? readout_->text() : QString(); }

bool ChartView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != plot_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        const int eighths = delta.y() != 0 ? delta.y() : delta.x();
        const Qt::KeyboardModifiers modifiers = wheel->modifiers();
        const bool onlyX = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::ShiftModifier);
        const bool onlyY = (modifiers & Qt::ShiftModifier) && !(modifiers & Qt::ControlModifier);
        if (eighths != 0)
            wheelZoom(wheel->position().toPoint(), std::pow(kZoomPerNotch, eighths / 120.0), !onlyY, !onlyX);
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool control = mouse->modifiers() & Qt::ControlModifier;
        dragStart_ = mouse->position().toPoint();
        dragStartView_ = shownRange();
        rightPressed_ = mouse->button() == Qt::RightButton;
        if (mouse->button() == Qt::LeftButton && !control) {
            drag_ = Drag::Pan;
        } else if (rightPressed_ || mouse->button() == Qt::LeftButton) {
            drag_ = Drag::Rectangle;
            rubberBand_->setGeometry(QRect(dragStart_, QSize()));
            rubberBand_->show();
        }
        return true;
    }
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (drag_ == Drag::Pan) {
            panTo(at);
        } else if (drag_ == Drag::Rectangle) {
            rubberBand_->setGeometry(QRect(dragStart_, at).normalized());
        }
        showReadout(at);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const Drag ended = std::exchange(drag_, Drag::None);
        if (ended == Drag::Rectangle) {
            rubberBand_->hide();
            const QRect rect = QRect(dragStart_, at).normalized();
            if (rect.width() > kClickSlop && rect.height() > kClickSlop)
                zoomToPixels(rect);
            else if (rightPressed_)
                menu_->popup(plot_->mapToGlobal(at));
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) restoreView();
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Home) {
            restoreView();
            return true;
        }
        return false;
    case QEvent::ContextMenu: {
        // The mouse's context menu opens on a release without a drag (a right drag zooms).
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        if (menuEvent->reason() != QContextMenuEvent::Mouse) menu_->popup(menuEvent->globalPos());
        return true;
    }
    case QEvent::Leave:
        readout_->hide();
        return false;
    default:
        return false;
    }
}

}  // namespace trelok
