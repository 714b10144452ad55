#include "app/Unit_bitmapa.h"

#include "ui_Unit_bitmapa.h"
#include "widgets/picture/PictureMenu.h"

#include <QPainter>

TForm2* Form2 = nullptr;

namespace {

constexpr QPoint kStoredPosition(477, 128);

}  // namespace

TForm2::TForm2(QWidget* Owner)
    : QWidget(Owner, Qt::Window),
      ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    // The stored layout's place on the screen: the form compiler keeps only the size of a window.
    move(kStoredPosition);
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
