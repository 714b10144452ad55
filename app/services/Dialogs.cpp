#include "app/services/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace trelok {

bool FileSavePictureDialog::Execute()
{
    // "*.wmf" is a pattern, not a name: start in the folder of the last confirmed name, if any.
    const QString extension = QString(DefaultExt).remove(QStringLiteral("*")).remove(QLatin1Char('.'));
    const QString start = FileName.contains(QLatin1Char('*')) ? QString() : FileName;
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(extension);
    dialog.setNameFilters(
        {QStringLiteral("%1 (*.%2)").arg(extension.toUpper(), extension), QStringLiteral("* (*)")});
    if (!start.isEmpty()) dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FileName = dialog.selectedFiles().constFirst();
    return true;
}

void MessageBoxReporter::showError(const QString& message)
{
    QMessageBox::critical(parent_, QApplication::applicationDisplayName(), message);
}

}  // namespace trelok
