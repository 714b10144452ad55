#include "widgets/services/Dialogs.h"

#include "widgets/files/SaveFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace trelok {

FileSavePictureDialog::FileSavePictureDialog(QWidget* parent)
    : parent_(parent)
{
}

QString FileSavePictureDialog::proposedName() const
{
    // "*.wmf" is a pattern, not a name: then the chart or picture gets a plain name.
    const QString base = FileName.contains(QLatin1Char('*'))
                             ? QCoreApplication::translate("SavePictureDialog", "wykres")
                             : QFileInfo(FileName).completeBaseName();
    return QDir(LastSaveFolder()).filePath(base + QLatin1Char('.') + Extension);
}

bool FileSavePictureDialog::Execute()
{
    const QString name = AskSaveFileName(parent_, QString(), proposedName(), Extension);
    if (name.isEmpty()) return false;
    FileName = name;
    return true;
}

void FileSavePictureDialog::Saved(const QString& fileName) { RememberSavedFile(fileName); }

void MessageBoxReporter::showError(const QString& message)
{
    QMessageBox::critical(parent_, QApplication::applicationDisplayName(), message);
}

}  // namespace trelok
