#pragma once
// A line chart whose series are addressed by their index in the order they were created,
// the way the pages use their charts: clear a series, add points (kept in x order), titles,
// legend flags, the chart's title and foot, a fixed or automatic left axis, and saving the
// chart as drawn as a Windows metafile.
//
// Beyond what the pages set, the user explores the chart: the wheel zooms around the cursor
// (Ctrl: x only, Shift: y only), a left drag pans, a right drag (or Ctrl + left drag) zooms to
// the rectangle drawn, a double-click or Home restores the view the pages set; a label in the
// corner reads off the cursor's position and the nearest point of a curve. The user's view is
// kept apart from the pages' settings and dropped when they set the axes or clear a series.
// A context menu saves the picture (PNG, SVG, PDF), copies it, exports the data as CSV and
// restores the view.
//
// The chart draws from a per-pixel-column envelope of its points (see SeriesPoints), so a
// replot costs in proportion to the chart's width, not to the points it holds.
#include "widgets/chart/SeriesPoints.h"
#include "widgets/files/FileCreateError.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QAction;
class QCustomPlot;
class QCPGraph;
class QCPGraphData;
template <class DataType> class QCPDataContainer;
class QCPTextElement;
class QLabel;
class QMenu;
class QRubberBand;

namespace trelok {

enum class SeriesKind { FastLine, Line, Points };

struct SeriesLook {
    QString title;
    QColor color;
    int penWidth = 1;
    SeriesKind kind = SeriesKind::FastLine;
    bool showInLegend = true;
    int pointSize = 3;  // only for SeriesKind::Points (diamonds)
};

class ChartView;
class ScaledTicker;

class ChartSeries {
public:
    ChartSeries(ChartView& chart, QCPGraph* graph, QSharedPointer<QCPDataContainer<QCPGraphData>> drawn,
                bool showInLegend);

    void clear();
    void addPoint(double x, double y);
    // Adds many points at once; the points need not follow the ones already held.
    void addPoints(const std::vector<double>& xs, const std::vector<double>& ys);
    // Room for this many points in all (at most ten million), so that a long run does not
    // reallocate as it grows.
    void reserve(std::size_t count);

    void setTitle(const QString& title);
    QString title() const;
    void setShowInLegend(bool show);
    bool showInLegend() const { return showInLegend_; }

    // The points held, in x order: every point added while the series has at most ten million;
    // beyond that, the points of its envelope (first, lowest, highest and last point of each
    // narrow x cell), which draw the same line. pointsAdded() counts every point added.
    std::size_t count() const { return points_.size(); }
    double x(std::size_t index) const { return points_[index].x; }
    double y(std::size_t index) const { return points_[index].y; }
    std::size_t pointsAdded() const { return points_.pointsAdded(); }
    bool isReduced() const { return points_.reduced(); }
    const SeriesPoints& points() const { return points_; }
    // The most points the series keeps one by one (ten million); only while it is empty (tests).
    void setPointLimit(std::size_t limit);

private:
    friend class ChartView;
    void changed();

    ChartView& chart_;
    QCPGraph* graph_;
    // What the graph draws: the envelope of the points in view, rebuilt when they or the view
    // change.
    QSharedPointer<QCPDataContainer<QCPGraphData>> drawn_;
    bool showInLegend_;
    SeriesPoints points_;
    std::uint64_t revision_ = 0;
    struct DrawnKey {
        std::uint64_t revision = ~std::uint64_t{0};
        double lo = 0, hi = 0, xScale = 0, yScale = 0;
        int columns = 0;
        bool operator==(const DrawnKey&) const = default;
    } drawnKey_;
};

// A rectangle in the data's coordinates.
struct ChartRange {
    double xLower = 0, xUpper = 1, yLower = 0, yUpper = 1;
    bool operator==(const ChartRange&) const = default;
};

// What a save entry asks of its file dialog.
struct SaveFileRequest {
    QString caption;
    QString suffix;  // "png", "svg", "pdf", "csv"
    QString proposedPath;  // in the last folder a save succeeded in, else the documents folder
};

class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    ChartSeries& addSeries(const SeriesLook& look);
    int seriesCount() const { return static_cast<int>(series_.size()); }
    ChartSeries& series(int index) { return *series_.at(static_cast<std::size_t>(index)); }
    const ChartSeries& series(int index) const { return *series_.at(static_cast<std::size_t>(index)); }

    void setTitleText(const QString& text);
    QString titleText() const;
    void setFootText(const QString& text);
    QString footText() const;

    void setLeftAxisAutomatic(bool automatic);
    bool leftAxisAutomatic() const { return leftAutomatic_; }
    void setLeftAxisMinimum(double value);
    void setLeftAxisMaximum(double value);

    // The chart as drawn, at its current size, as a placeable Windows metafile.
    // Throws FileCreateError when the file cannot be created.
    void saveToMetafile(const QString& fileName);

    // Redraws now instead of at the next quiet moment (tests and pictures).
    void replotNow();

    QCustomPlot* plot() const { return plot_; }

    // The view: what the pages' settings and the data define, or the user's zoom.
    ChartRange visibleRange() const;
    bool isZoomed() const { return userView_.has_value(); }
    // Sets a user view (as zooming does); spans too narrow for doubles are refused.
    void zoomTo(const ChartRange& range);

    // The pictures and the data, as the context menu writes them. Throw FileCreateError.
    QImage picture(double scale = 1.0);
    void savePng(const QString& fileName, double scale = 1.0);
    void saveSvg(const QString& fileName);
    void savePdf(const QString& fileName);
    void exportCsv(const QString& fileName);

    QMenu* contextMenu() const { return menu_; }
    QString readoutText() const;

    // Asks for a file name to save to; an empty name cancels. Defaults to the desktop's save
    // dialog; tests put their own.
    using FileNameAsker = std::function<QString(const SaveFileRequest&)>;
    void setFileNameAsker(FileNameAsker asker) { askFileName_ = std::move(asker); }
    // Shows a failure; defaults to a message box.
    using FailureReporter = std::function<void(const QString&)>;
    void setFailureReporter(FailureReporter reporter) { reportFailure_ = std::move(reporter); }

public slots:
    void restoreView();
    // The x range in view with the y bounds at the 1st and 99th percentile of the points there.
    void showRobustView();
    void copyPicture();

private slots:
    void savePngClicked();
    void savePngDoubleClicked();
    void saveSvgClicked();
    void savePdfClicked();
    void exportCsvClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ChartSeries;
    void dataChanged();
    void rebuildLegend();
    void rescale();
    void replot();
    void rebuildDrawnPoints();
    void dropUserView();
    void prepareForPicture();
    ChartRange pagesView() const;
    // What the axes show now, in the data's coordinates.
    ChartRange shownRange() const;

    // Interaction.
    void wheelZoom(const QPoint& at, double factor, bool zoomX, bool zoomY);
    void panTo(const QPoint& at);
    void zoomToPixels(const QRect& rect);
    void showReadout(const QPoint& at);
    void askAndSave(const QString& caption, const QString& suffix,
                    const std::function<void(const QString&)>& save);

    QCustomPlot* plot_;
    QCPTextElement* title_;
    QCPTextElement* foot_;
    QSharedPointer<ScaledTicker> xTicker_;
    QSharedPointer<ScaledTicker> yTicker_;
    std::vector<std::unique_ptr<ChartSeries>> series_;
    bool leftAutomatic_ = true;
    double leftMin_ = 0.0;
    double leftMax_ = 1.0;
    std::optional<ChartRange> userView_;
    // Axis values are the data's divided by these (powers of ten, 1 unless the data lie beyond
    // what the chart library's axes take, about 1e±250).
    double xScale_ = 1.0;
    double yScale_ = 1.0;
    // Columns drawn per pixel: 1 on screen, more for pictures at a larger scale.
    double drawResolution_ = 1.0;

    QTimer replotTimer_;
    QElapsedTimer clock_;  // started with the view: the times of replots on a monotonic clock
    qint64 lastReplotMs_ = -1'000'000;  // long before the view existed: the first replot is not held back
    qint64 lastReplotDurationMs_ = 0;

    enum class Drag { None, Pan, Rectangle };
    Drag drag_ = Drag::None;
    QPoint dragStart_;
    ChartRange dragStartView_;
    bool rightPressed_ = false;
    QRubberBand* rubberBand_;
    QLabel* readout_;
    QMenu* menu_;

    FileNameAsker askFileName_;
    FailureReporter reportFailure_;
};

}  // namespace trelok
