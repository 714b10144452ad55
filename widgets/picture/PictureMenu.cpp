#include "widgets/picture/PictureMenu.h"

#include "widgets/files/SaveFileDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QWidget>

namespace trelok {

PictureMenu::PictureMenu(QWidget& widget, Source picture)
    : QObject(&widget),
      widget_(widget),
      picture_(std::move(picture)),
      menu_(new QMenu(&widget))
{
    savePng_ = menu_->addAction(QString(), this, &PictureMenu::savePng);
    savePng_->setObjectName(QStringLiteral("actionSavePng"));
    copy_ = menu_->addAction(QString(), this, &PictureMenu::copyPicture);
    copy_->setObjectName(QStringLiteral("actionCopyPicture"));
    nameEntries();
    widget.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&widget, &QWidget::customContextMenuRequested, this, &PictureMenu::showMenu);
}

// Named when shown, so that the entries speak the window's language of the moment.
void PictureMenu::nameEntries()
{
    savePng_->setText(tr("Zapisz jako PNG…"));
    copy_->setText(tr("Kopiuj obraz do schowka"));
}

void PictureMenu::showMenu(const QPoint& at)
{
    nameEntries();
    const bool drawn = !picture_().isNull();
    savePng_->setEnabled(drawn);
    copy_->setEnabled(drawn);
    menu_->popup(widget_.mapToGlobal(at));
}

void PictureMenu::savePng()
{
    const QImage picture = picture_();
    if (picture.isNull()) return;
    SaveWithDialog(
        &widget_, tr("Zapisz jako PNG"), tr("obraz"), QStringLiteral("png"), askFileName_,
        [&](const QString& fileName) { WritePngFile(fileName, picture); }, reportFailure_);
}

void PictureMenu::copyPicture()
{
    const QImage picture = picture_();
    if (!picture.isNull()) QApplication::clipboard()->setImage(picture);
}

}  // namespace trelok
