#pragma once
// A line chart whose series are addressed by their index in the order they were created,
// the way the pages use their charts: clear a series, add points (kept in x order), titles,
// legend flags, the chart's title and foot, a fixed or automatic left axis, and saving the
// chart as drawn as a Windows metafile.
#include "app/files/FileCreateError.h"

#include <QColor>
#include <QElapsedTimer>
#include <QSharedPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <stdexcept>
#include <vector>

class QCustomPlot;
class QCPGraph;
class QCPTextElement;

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
class GraphDataStore;

class ChartSeries {
public:
    ChartSeries(ChartView& chart, QCPGraph* graph, QSharedPointer<GraphDataStore> data, bool showInLegend);

    void clear();
    void addPoint(double x, double y);
    // Adds many points at once; the points need not follow the ones already held.
    void addPoints(const std::vector<double>& xs, const std::vector<double>& ys);
    // Room for this many points in all, so that a long run does not reallocate as it grows.
    void reserve(std::size_t count);

    void setTitle(const QString& title);
    QString title() const;
    void setShowInLegend(bool show);
    bool showInLegend() const { return showInLegend_; }

    std::size_t count() const;
    double x(std::size_t index) const;
    double y(std::size_t index) const;

private:
    friend class ChartView;
    void extendBounds(double x, double y);

    ChartView& chart_;
    QCPGraph* graph_;
    QSharedPointer<GraphDataStore> data_;
    bool showInLegend_;
    // The extent of the finite points, kept as points arrive so that rescaling a chart of
    // millions of points does not walk through them.
    QRectF bounds_;
    bool hasBounds_ = false;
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ChartSeries;
    void dataChanged();
    void rebuildLegend();
    void rescale();
    void replot();

    QCustomPlot* plot_;
    QCPTextElement* title_;
    QCPTextElement* foot_;
    std::vector<std::unique_ptr<ChartSeries>> series_;
    bool leftAutomatic_ = true;
    double leftMin_ = 0.0;
    double leftMax_ = 1.0;
    QTimer replotTimer_;
    QElapsedTimer clock_;  // started with the view: the times of replots on a monotonic clock
    qint64 lastReplotMs_ = -1'000'000;  // long before the view existed: the first replot is not held back
    qint64 lastReplotDurationMs_ = 0;
};

}  // namespace trelok
