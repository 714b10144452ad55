// The Bessel page's handlers: read the page, start the plot or the zero scan off the
// user-interface thread, and write points, memo lines and progress into the page as they come.
#include "app/Unit_Trelok.h"

#include "app/chart/ChartView.h"
#include "app/text/NumberText.h"
#include "bessel_page/FamilyPlot.h"
#include "bessel_page/ZeroScan.h"
#include "core/Bessel.h"
#include "ui_Unit_Trelok.h"

#include <QButtonGroup>

#include <cmath>
#include <memory>

using namespace trelok;

namespace {

// Hands the plot's points to the chart on the user-interface thread. The plot has no
// progress field: its curves growing on the chart show how far it got.
class ChartPlotSink : public FamilyPlotSink {
public:
    ChartPlotSink(BackgroundRun& run, ChartView& chart)
        : run_(run),
          chart_(chart)
    {
    }
    void AddPoints(int order, std::vector<double> x, std::vector<double> y) override
    {
        // The task carries the chart's address and owns the two vectors. It captures nothing of
        // the sink, a local of the run's work function that may be gone by the time the task
        // executes.
        run_.post([chart = &chart_, order, x = std::move(x), y = std::move(y)] {
            chart->series(order).addPoints(x, y);
        });
    }

private:
    BackgroundRun& run_;
    ChartView& chart_;
};

// Hands the scan's samples to series 0 and its brackets to the memo.
class ChartMemoScanSink : public ZeroScanSink {
public:
    ChartMemoScanSink(BackgroundRun& run, ChartView& chart, QPlainTextEdit& memo,
                      std::atomic<double>& progress)
        : run_(run),
          chart_(chart),
          memo_(memo),
          progress_(progress)
    {
    }
    void AddPoints(std::vector<double> x, std::vector<double> y) override
    {
        run_.post(
            [chart = &chart_, x = std::move(x), y = std::move(y)] { chart->series(0).addPoints(x, y); });
    }
    void AddZero(const ZeroBracket& zero) override
    {
        // The bracket is copied into the task because RunZeroScan passes a reference into a list
        // that it clears for its next block; the numbers are then formatted inside the task too.
        run_.post([memo = &memo_, zero] {
            const auto format = [](long double value) { return FloatToStr(value).toStdString(); };
            for (const std::string& line : ZeroBracketLines(zero, format))
                memo->appendPlainText(QString::fromStdString(line));
        });
    }
    // Only stores the value, with no post per block; besselProgressTimer_ picks up the latest one
    // through showBesselProgress.
    void Progress(double x) override { progress_ = x; }

private:
    BackgroundRun& run_;
    ChartView& chart_;
    QPlainTextEdit& memo_;
    std::atomic<double>& progress_;
};

}  // namespace

void TForm1::connectBesselPage()
{
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->BesselCancel, &QPushButton::clicked, this, &TForm1::CancelRun);
    auto* partGroup = new QButtonGroup(this);
    partGroup->addButton(ui->RG1Item0, 0);
    partGroup->addButton(ui->RG1Item1, 1);
    // A click on either part button starts the plot again at once. idClicked answers user clicks,
    // not setChecked calls, so setting the buttons from code plots nothing.
    connect(partGroup, &QButtonGroup::idClicked, this, &TForm1::BitBtn1Click);

    besselProgressTimer_.setInterval(200);
    connect(&besselProgressTimer_, &QTimer::timeout, this, &TForm1::showBesselProgress);
}

void TForm1::setBesselPageBusy(bool busy)
{
    for (QWidget* input : std::initializer_list<QWidget*>{ui->CB3, ui->BitBtn1, ui->GroupBox1, ui->RG1,
                                                          ui->LE2, ui->LE3, ui->ComboBox1, ui->Button2,
                                                          ui->CB1, ui->Button1, ui->CB2, ui->ComboBox2})
        input->setEnabled(!busy);
    ui->BesselCancel->setEnabled(busy);
}

// The scan's progress: the distance left to the end of the range, as a whole number.
void TForm1::showBesselProgress()
{
    // With the end at 50 and the scan at 12.3 the field shows 38.
    ui->Edit1->setText(FloatToStrF(besselProgressEnd_ - besselProgressX_, FloatFormat::ffFixed, 4, 0));
}

// Callers clear besselRunFault_ first, since the finishing callback shows whatever text it holds
// and the work function sets it only on a fault. A zero scan also sets the two progress values
// beforehand, as the timer and the callback read them.
void TForm1::startBesselRun(BackgroundRun::Work work, bool showsProgress)
{
    setBesselPageBusy(true);
    if (showsProgress) besselProgressTimer_.start();
    besselRun_.start(std::move(work), [this, showsProgress] {
        if (showsProgress) {
            besselProgressTimer_.stop();
            // The last timer tick may be up to 200 ms old, so the field is brought to the final x
            // once more.
            showBesselProgress();
        }
        ui->Chart1->replotNow();
        setBesselPageBusy(false);
        if (!besselRunFault_.empty()) showFailure(QString::fromStdString(besselRunFault_));
        emit runFinished();
    });
}

void TForm1::BitBtn1Click()
{
    guarded([this] {
        if (besselRun_.isRunning()) return;
        const int index = ui->CB3->currentIndex();
        // The threshold and both ends are parsed before the chart is cleared, so text that fails
        // to convert leaves the old curves standing.
        const double threshold = StrToFloat(ui->ComboBox1->currentText());
        AsymptoticThreshold.store(threshold);
        const double start = StrToFloat(ui->LE2->text());
        const double end = StrToFloat(ui->LE3->text());
        for (int i = 0; i < ui->Chart1->seriesCount(); ++i) ui->Chart1->series(i).clear();
        // An index outside the list, such as -1 for no entry, keeps the family chosen last; if
        // none was ever chosen, -1 is passed on and RunFamilyPlot plots nothing.
        if (index >= 0 && index < kBesselFamilyCount) selectedFamily_ = index;

        FamilyPlotInput input;
        input.family = selectedFamily_.value_or(-1);
        const QCheckBox* orderBoxes[] = {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4,
                                         ui->CheckBox5, ui->CheckBox6, ui->CheckBox7, ui->CheckBox8};
        for (int n = 0; n < kPlotOrderCount; ++n) input.orders[n] = orderBoxes[n]->isChecked();
        input.imaginaryPart = ui->RG1Item1->isChecked();
        input.start = start;
        input.end = end;
        input.threshold = threshold;

        besselRunFault_.clear();
        // The input is captured by value because this handler returns while the run goes on; later
        // edits to the page cannot reach it.
        startBesselRun(
            [this, input](const std::atomic<bool>& cancelled) {
                ChartPlotSink sink(besselRun_, *ui->Chart1);
                const PageRunResult result = RunFamilyPlot(input, sink, cancelled);
                if (result.outcome == PageRunOutcome::Fault) besselRunFault_ = result.fault;
            },
            false);
    });
}

void TForm1::Button2Click()
{
    guarded([this] {
        if (SavePictureDialog1().Execute()) ui->Chart1->saveToMetafile(SavePictureDialog1().FileName);
    });
}

void TForm1::Button1Click()
{
    guarded([this] {
        if (besselRun_.isRunning()) return;
        ZeroScanInput input;
        input.order = StrToFloat(ui->ComboBox2->currentText());
        input.threshold = StrToFloat(ui->ComboBox1->currentText());
        AsymptoticThreshold.store(input.threshold);
        input.start = StrToFloat(ui->LE2->text());
        input.end = StrToFloat(ui->LE3->text());
        for (int i = 0; i < ui->Chart1->seriesCount(); ++i) ui->Chart1->series(i).clear();
        ui->Memo1->clear();
        // The count stays a double and need not be whole: it divides the range to give h, and 0
        // comes back from RunZeroScan as a fault.
        input.count = StrToFloat(ui->CB2->currentText());
        input.mode = ui->CB1->currentIndex();

        // A long scan fills series 0 with N + 1 points: make room once instead of growing.
        const double expected = std::floor(input.count) + 1.0;
        constexpr double kLargestReservation = 5e7;
        // A count of 10000 reserves 10001 places. A NaN, a count below 1 or one beyond the limit
        // fails these comparisons and skips the reservation, which also keeps the cast to size_t
        // in range; the series then grows as points arrive.
        if (input.end > input.start && expected > 1.0 && expected <= kLargestReservation)
            ui->Chart1->series(0).reserve(static_cast<std::size_t>(expected));

        // Both values are set before the timer starts, so the field does not show the previous
        // scan's distance: for 0.01 to 50 it opens at 50.
        besselProgressEnd_ = input.end;
        besselProgressX_ = input.start;
        showBesselProgress();
        besselRunFault_.clear();
        startBesselRun(
            [this, input](const std::atomic<bool>& cancelled) {
                ChartMemoScanSink sink(besselRun_, *ui->Chart1, *ui->Memo1, besselProgressX_);
                const PageRunResult result = RunZeroScan(input, sink, cancelled);
                if (result.outcome == PageRunOutcome::Fault) besselRunFault_ = result.fault;
            },
            true);
    });
}
