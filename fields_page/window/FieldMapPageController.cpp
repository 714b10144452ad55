#include "fields_page/window/FieldMapPageController.h"

#include "core/bessel/Bessel.h"
#include "core/bessel/BesselAccurate.h"
#include "fields_page/maps/FieldMaps.h"
#include "fields_page/window/FieldPageRuns.h"
#include "widgets/picture/BmpFile.h"
#include "widgets/text/NumberText.h"

#include <QElapsedTimer>

#include <memory>

namespace trelok {

namespace {

// The widths of the status bar's panels in pixels and the text the first starts with.
constexpr std::array<int, 3> kPanelWidths = {200, 300, 50};
const char* const kFirstPanelText =
    QT_TRANSLATE_NOOP("trelok::FieldMapPageController", "czas przygotowania grafiki = ?");

// What a run hands back: how it ended, the largest intensity it met and the finished picture.
struct FieldMapRun {
    FieldRunResult result;
    double max = 0;
    QImage picture;
};

RunEnding EndingOf(const FieldMapRun& run, bool) { return EndingOfFieldRun(run.result); }

FieldMapRun ComputeFieldMap(const FieldMapInput& input, const std::atomic<bool>& cancel,
                            RunProgress& progress)
{
    FieldMap map;
    FieldMapRun run;
    run.result = RunFieldMap(input, map, cancel, progress);
    run.max = map.max;
    if (run.result.outcome == PageRunOutcome::Completed)
        run.picture = QImage(map.pixels.data(), map.width, map.height, 3 * map.width, QImage::Format_BGR888)
                          .convertToFormat(QImage::Format_RGB32);
    return run;
}

}  // namespace

FieldMapPageController::FieldMapPageController(const FieldMapPageWidgets& widgets, PageHost& host,
                                               PictureDisplay showPicture, QObject* parent)
    : PageController(host, parent),
      ui_(widgets),
      showPicture_(std::move(showPicture))
{
    ui_.StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < kPanelCount; ++i) {
        auto* panel = new QLabel(ui_.StatusBar1);
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        panel->setFixedWidth(kPanelWidths[static_cast<std::size_t>(i)]);
        ui_.StatusBar1->addWidget(panel);
        panels_[static_cast<std::size_t>(i)] = panel;
    }
    panels_[0]->setText(tr(kFirstPanelText));
    run().setInputs({ui_.B3, ui_.ComboBox3, ui_.redMax, ui_.greenMax, ui_.blueMax, ui_.CB9, ui_.Button3});
    run().setCancelButton(ui_.FieldMapCancel);
}

void FieldMapPageController::retranslate()
{
    // Until the first run the first panel shows its opening text and the second nothing.
    if (panels_[1]->text().isEmpty()) panels_[0]->setText(tr(kFirstPanelText));
}

void FieldMapPageController::Button3Click()
{
    RunHandler(host(), [this] {
        if (run().isRunning()) return;
        QElapsedTimer clock;
        clock.start();
        // A cancelled run gives the status bar back the texts it had.
        const QString before[] = {panels_[0]->text(), panels_[1]->text()};
        panels_[0]->setText(tr("Start Time = ") + TimeToStr(Time()));
        panels_[1]->setText(tr("Calculations have been being performed currently ......"));

        FieldMapInput input;
        input.kind = ui_.B3->currentIndex();
        input.background = ui_.ComboBox3->currentIndex();
        input.red = ui_.redMax->value();
        input.green = ui_.greenMax->value();
        input.blue = ui_.blueMax->value();
        // The cylindrical map follows the method and threshold that the Bessel page last chose,
        // which it keeps as the process-wide choice; the run works with the values read here.
        input.method = ActiveBesselMethod.load();
        input.threshold = AsymptoticThreshold.load();

        auto progress = std::make_shared<RunProgress>();
        run().start<FieldMapRun>(
            [input, progress](const RunContext& context) {
                return ComputeFieldMap(input, context.cancelled(), *progress);
            },
            [this, clock, before](const FieldMapRun* done, const RunEnding& ending) {
                if (done == nullptr) return;
                if (ending.end == RunEnd::Cancelled) {
                    panels_[0]->setText(before[0]);
                    panels_[1]->setText(before[1]);
                    ui_.FieldMapProgress->setValue(0);
                    return;
                }
                // The largest intensity of the pixels computed, also those before a fault.
                ui_.Kolor_Max->setText(FloatToStrF(done->max, FloatFormat::ffNumber, 4, 7));
                if (ending.end != RunEnd::Completed) return;
                // A file that cannot be created is reported, and the second panel says so instead
                // of the run's time; the picture is shown all the same.
                const bool saved =
                    !ui_.CB9->isChecked() ||
                    SaveThroughDialog(host(), QStringLiteral("bmp"), [done](const QString& fileName) {
                        SaveBmp24(done->picture, fileName);
                    });
                showPicture_(done->picture);
                panels_[1]->setText(saved
                                        ? tr("Calculation and drawing = ") + DurationToStr(ElapsedDays(clock))
                                        : tr("The picture could not be saved"));
            },
            ProgressBarDisplay(ui_.FieldMapProgress, progress));
    });
}

}  // namespace trelok
