#include "app/Unit_Trelok.h"

#include "app/ReadableControls.h"
#include "app/StretchingArea.h"
#include "bessel_page/window/BesselPageController.h"
#include "ui_Unit_Trelok.h"

#include <QButtonGroup>
#include <QScreen>
#include <QShortcut>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* Owner)
    : QWidget(Owner, Qt::Window),
      ui(std::make_unique<Ui::TForm1>()),
      savePictureDialog_(std::make_unique<trelok::FileSavePictureDialog>(this)),
      messages_(std::make_unique<trelok::MessageBoxReporter>(this))
{
    ui->setupUi(this);
    // The stored size, or the screen's where that is smaller: the pages then scroll.
    constexpr QSize kStoredSize(1276, 859);
    area_ = new StretchingArea(*this, kStoredSize);
    area_->Stretch(ui->PageControl1, 0, 0, 1, 1);
    QSize size = kStoredSize;
    if (const QScreen* display = screen()) size = size.boundedTo(display->availableGeometry().size());
    resize(size);
    if (const QScreen* display = screen()) move(display->availableGeometry().center() - rect().center());
    connectBesselPage();
    MakeControlsReadable(*this);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &TForm1::CancelRun);
}

// Every page's run is stopped before the controls it writes into go.
TForm1::~TForm1()
{
    for (auto& [page, controller] : pages_) controller->run().stopAndWait();
}

void TForm1::setSavePictureDialog(std::unique_ptr<trelok::SavePictureDialog> dialog)
{
    savePictureDialog_ = std::move(dialog);
}

void TForm1::setMessageReporter(std::unique_ptr<trelok::MessageReporter> reporter)
{
    messages_ = std::move(reporter);
}

trelok::PageController* TForm1::activePage() const
{
    const QWidget* current = ui->PageControl1->currentWidget();
    for (const auto& [page, controller] : pages_)
        if (page == current) return controller;
    return nullptr;
}

bool TForm1::runActive() const
{
    const trelok::PageController* page = activePage();
    return page != nullptr && page->run().isRunning();
}

void TForm1::CancelRun()
{
    if (trelok::PageController* page = activePage()) page->run().cancel();
}

void TForm1::connectBesselPage()
{
    trelok::BesselPageWidgets widgets;
    widgets.CB3 = ui->CB3;
    widgets.BitBtn1 = ui->BitBtn1;
    widgets.GroupBox1 = ui->GroupBox1;
    widgets.orderBoxes = {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4,
                          ui->CheckBox5, ui->CheckBox6, ui->CheckBox7, ui->CheckBox8};
    widgets.RG1 = ui->RG1;
    widgets.RG1Item0 = ui->RG1Item0;
    widgets.RG1Item1 = ui->RG1Item1;
    widgets.LE2 = ui->LE2;
    widgets.LE3 = ui->LE3;
    widgets.ComboBox1 = ui->ComboBox1;
    widgets.AccurateBox = ui->AccurateBox;
    widgets.RefineBox = ui->RefineBox;
    widgets.Button2 = ui->Button2;
    widgets.CB1 = ui->CB1;
    widgets.Button1 = ui->Button1;
    widgets.CB2 = ui->CB2;
    widgets.ComboBox2 = ui->ComboBox2;
    widgets.Memo1 = ui->Memo1;
    widgets.Edit1 = ui->Edit1;
    widgets.Chart1 = ui->Chart1;
    widgets.BesselCancel = ui->BesselCancel;
    besselPage_ = std::make_unique<trelok::BesselPageController>(widgets, *this);
    // The chart takes three quarters of the extra width, the memo the rest; the controls beside
    // and below them follow.
    area_->Stretch(ui->Chart1, 0, 0, 0.75, 1);
    area_->Stretch(ui->Memo1, 0.75, 0, 0.25, 1);
    for (QWidget* beside : std::initializer_list<QWidget*>{ui->CB1, ui->Button1, ui->Label2, ui->CB2,
                                                           ui->Label3, ui->ComboBox2, ui->RefineBox})
        area_->Stretch(beside, 0.75, 0, 0, 0);
    area_->Stretch(ui->Button2, 0, 1, 0, 0);
    area_->Stretch(ui->Edit1, 1, 1, 0, 0);
    area_->Stretch(ui->BesselCancel, 1, 1, 0, 0);
    pages_.emplace_back(ui->TabSheet2, besselPage_.get());
    connect(&besselPage_->run(), &trelok::PageRunController::finished, this, &TForm1::runFinished);

    connect(ui->BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    auto* partGroup = new QButtonGroup(this);
    partGroup->addButton(ui->RG1Item0, 0);
    partGroup->addButton(ui->RG1Item1, 1);
    connect(partGroup, &QButtonGroup::idClicked, this, &TForm1::BitBtn1Click);
}

void TForm1::BitBtn1Click() { besselPage_->BitBtn1Click(); }
void TForm1::Button2Click() { besselPage_->Button2Click(); }
void TForm1::Button1Click() { besselPage_->Button1Click(); }
