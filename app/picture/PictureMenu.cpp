/*
 * Gives a widget a right-click menu that saves its picture as a PNG or copies it to the clipboard.
 * The picture is fetched through a callback at each use, so the menu and both actions work on what
 * it returns at that moment. Saving runs from the file name through encoding in memory to one
 * write, and a FileCreateError on the way ends in a message.
 */
#include "app/picture/PictureMenu.h"

#include "app/files/FileCreateError.h"
#include "app/files/SaveFileDialog.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>

namespace trelok {

PictureMenu::PictureMenu(QWidget& widget, Source picture)
    : QObject(&widget),
      widget_(widget),
      picture_(std::move(picture)),
      menu_(new QMenu(&widget))
{
    savePng_ = menu_->addAction(QStringLiteral("Zapisz jako PNG…"), this, &PictureMenu::savePng);
    savePng_->setObjectName(QStringLiteral("actionSavePng"));
    copy_ = menu_->addAction(QStringLiteral("Kopiuj obraz do schowka"), this, &PictureMenu::copyPicture);
    copy_->setObjectName(QStringLiteral("actionCopyPicture"));
    // Qt emits customContextMenuRequested only under this policy.
    widget.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&widget, &QWidget::customContextMenuRequested, this, &PictureMenu::showMenu);
}

void PictureMenu::showMenu(const QPoint& at)
{
    const bool drawn = !picture_().isNull();
    savePng_->setEnabled(drawn);
    copy_->setEnabled(drawn);
    menu_->popup(widget_.mapToGlobal(at));
}

void PictureMenu::savePng()
{
    // Taken before the dialog opens, so a change of the widget's picture meanwhile does not alter
    // what is saved.
    const QImage picture = picture_();
    if (picture.isNull()) return;
    const QString proposed = QDir(LastSaveFolder()).filePath(QStringLiteral("obraz.png"));
    const QString fileName = askFileName_ ? askFileName_(proposed)
                                          : AskSaveFileName(&widget_, QStringLiteral("Zapisz jako PNG"),
                                                            proposed, QStringLiteral("png"));
    if (fileName.isEmpty()) return;
    try {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        WriteWholeFile(fileName, bytes);
        // Reached only when the write did not throw, so a failed name is not remembered.
        RememberSavedFile(fileName);
    } catch (const FileCreateError& error) {
        const QString message = QString::fromUtf8(error.what());
        if (reportFailure_)
            reportFailure_(message);
        else
            QMessageBox::critical(&widget_, QApplication::applicationDisplayName(), message);
    }
}

void PictureMenu::copyPicture()
{
    const QImage picture = picture_();
    if (!picture.isNull()) QApplication::clipboard()->setImage(picture);
}

}  // namespace trelok
