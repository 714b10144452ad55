#include "app/Unit_bitmapa.h"

#include "ui_Unit_bitmapa.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* Owner)
    : QWidget(Owner, Qt::Window),
      ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
}

TForm2::~TForm2() = default;
