#pragma once
// The main window: the four pages of the calculator. Every computation is a handler of this
// class, bound to its controls; the handlers of a page live in that page's folder.
#include "app/services/BackgroundRun.h"
#include "app/services/Dialogs.h"

#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* Owner = nullptr);
    ~TForm1() override;

    trelok::SavePictureDialog& SavePictureDialog1() { return *savePictureDialog_; }
    // Tests put their own dialog and message box in place of the desktop's.
    void setSavePictureDialog(std::unique_ptr<trelok::SavePictureDialog> dialog);
    void setMessageReporter(std::unique_ptr<trelok::MessageReporter> reporter);

    // True while a computation of the Bessel page runs.
    bool besselRunActive() const { return besselRun_.isRunning(); }

public slots:
    // Bessel page.
    void BitBtn1Click();
    void Button2Click();
    void Button1Click();
    // Stops the running computation; what it computed so far stays.
    void CancelRun();

signals:
    // A computation of a page ended (completed, cancelled or stopped by a fault).
    void runFinished();

private:
    void connectBesselPage();
    void localizeNumberFields();
    void setBesselPageBusy(bool busy);
    void startBesselRun(trelok::BackgroundRun::Work work, bool showsProgress);
    void showBesselProgress();
    void showFailure(const QString& message);
    // Runs a handler body; a failure it throws is shown in the message box.
    void guarded(const std::function<void()>& body);

    std::unique_ptr<Ui::TForm1> ui;
    std::unique_ptr<trelok::SavePictureDialog> savePictureDialog_;
    std::unique_ptr<trelok::MessageReporter> messages_;

    // Bessel page: the family chosen by the last plot (none before the first plot), the run,
    // and the end of the scanned range that the progress field counts down to.
    std::optional<int> selectedFamily_;
    trelok::BackgroundRun besselRun_;
    QTimer besselProgressTimer_;
    std::atomic<double> besselProgressX_{0.0};
    double besselProgressEnd_ = 0.0;
    // Set by the worker before it finishes, read after: the fault that stopped the run.
    std::string besselRunFault_;
};

extern TForm1* Form1;
