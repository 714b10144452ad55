#include "app/Unit_Trelok.h"

#include "app/chart/ChartView.h"
#include "app/text/NumberText.h"
#include "ui_Unit_Trelok.h"

#include <QComboBox>
#include <QLineEdit>
#include <QShortcut>

#include <exception>

TForm1* Form1 = nullptr;

namespace {

// The looks of the Bessel page's chart: eight fast lines, one per order.
void setUpChart1(trelok::ChartView& chart)
{
    const QColor colours[] = {Qt::red,           QColor(0, 128, 0),   QColor(128, 128, 0),
                              Qt::blue,          QColor(128, 0, 64),  QColor(128, 128, 128),
                              QColor(255, 0, 255), QColor(0, 128, 128)};
    chart.setTitleText(QStringLiteral("Bessels functions"));
    for (int i = 0; i < 8; ++i) {
        trelok::SeriesLook look;
        look.title = QStringLiteral("Bessel_%1").arg(i);
        look.color = colours[i];
        look.penWidth = 2;
        look.showInLegend = i < 4;
        chart.addSeries(look);
    }
}

} // namespace

TForm1::TForm1(QWidget* Owner)
    : QWidget(Owner, Qt::Window),
      ui(std::make_unique<Ui::TForm1>()),
      savePictureDialog_(std::make_unique<trelok::FileSavePictureDialog>(this)),
      messages_(std::make_unique<trelok::MessageBoxReporter>(this))
{
    ui->setupUi(this);
    resize(1276, 859);
    setUpChart1(*ui->Chart1);
    localizeNumberFields();
    connectBesselPage();

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &TForm1::CancelRun);
}

TForm1::~TForm1() { besselRun_.stopAndWait(); }

void TForm1::setSavePictureDialog(std::unique_ptr<trelok::SavePictureDialog> dialog)
{
    savePictureDialog_ = std::move(dialog);
}

void TForm1::setMessageReporter(std::unique_ptr<trelok::MessageReporter> reporter)
{
    messages_ = std::move(reporter);
}

// The stored defaults carry a decimal comma; they are shown with the user's decimal separator.
void TForm1::localizeNumberFields()
{
    for (QLineEdit* edit : {ui->LE2, ui->LE3}) edit->setText(trelok::LocalizedNumberText(edit->text()));
    for (QComboBox* box : {ui->ComboBox1, ui->CB2, ui->ComboBox2}) {
        const QString text = box->currentText();
        for (int i = 0; i < box->count(); ++i)
            box->setItemText(i, trelok::LocalizedNumberText(box->itemText(i)));
        box->setEditText(trelok::LocalizedNumberText(text));
    }
}

void TForm1::CancelRun() { besselRun_.cancel(); }

void TForm1::showFailure(const QString& message) { messages_->showError(message); }

void TForm1::guarded(const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& error) {
        showFailure(QString::fromUtf8(error.what()));
    }
}
