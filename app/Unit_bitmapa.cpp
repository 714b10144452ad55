#include "app/Unit_bitmapa.h"

#include "ui_Unit_bitmapa.h"
#include "widgets/picture/PictureMenu.h"

#include <QPainter>

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* Owner)
    : QWidget(Owner, Qt::Window),
      ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    new trelok::PictureMenu(*this, [this] { return picture_; });
}

TForm2::~TForm2() = default;

void TForm2::setPicture(const QImage& picture)
{
    picture_ = picture;
    resize(picture_.size());
    show();
    raise();
    update();
}

void TForm2::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}
