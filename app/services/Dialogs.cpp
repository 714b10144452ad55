#include "app/services/Dialogs.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStyle>

namespace trelok {

namespace {

// Icons and types from names alone. The platform's provider guesses the type of a file whose
// name says nothing by reading its first bytes, which never returns for some special files.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override
    {
        return style()->standardIcon(type == Folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    }
    QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? Folder : File); }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir()) return QStringLiteral("Folder");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper();
    }

private:
    static QStyle* style() { return QApplication::style(); }
};

}  // namespace

FileSavePictureDialog::FileSavePictureDialog(QWidget* parent)
    : parent_(parent),
      folder_(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
{
    if (folder_.isEmpty() || !QFileInfo(folder_).isDir()) folder_ = QDir::homePath();
}

QString FileSavePictureDialog::proposedName() const
{
    // "*.wmf" is a pattern, not a name: then the chart or picture gets a plain name.
    const QString base = FileName.contains(QLatin1Char('*')) ? QStringLiteral("wykres")
                                                             : QFileInfo(FileName).completeBaseName();
    return QDir(folder_).filePath(base + QLatin1Char('.') + Extension);
}

bool FileSavePictureDialog::Execute()
{
    QFileDialog dialog(parent_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    NameOnlyIconProvider icons;
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(Extension);
    dialog.setNameFilters(
        {QStringLiteral("%1 (*.%2)").arg(Extension.toUpper(), Extension), QStringLiteral("* (*)")});
    dialog.setDirectory(folder_);
    dialog.selectFile(QFileInfo(proposedName()).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FileName = dialog.selectedFiles().constFirst();
    return true;
}

void FileSavePictureDialog::Saved(const QString& fileName) { folder_ = QFileInfo(fileName).absolutePath(); }

void MessageBoxReporter::showError(const QString& message)
{
    QMessageBox::critical(parent_, QApplication::applicationDisplayName(), message);
}

}  // namespace trelok
