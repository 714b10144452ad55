#include "app/Unit_Trelok.h"

#include "app/chart/ChartLooks.h"
#include "app/text/NumberText.h"
#include "ui_Unit_Trelok.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>

#include <exception>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* Owner)
    : QWidget(Owner, Qt::Window),
      ui(std::make_unique<Ui::TForm1>()),
      savePictureDialog_(std::make_unique<trelok::FileSavePictureDialog>(this)),
      messages_(std::make_unique<trelok::MessageBoxReporter>(this))
{
    ui->setupUi(this);
    resize(1276, 859);
    if (const QScreen* display = screen()) move(display->availableGeometry().center() - rect().center());
    trelok::SetUpBesselChart(*ui->Chart1);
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
