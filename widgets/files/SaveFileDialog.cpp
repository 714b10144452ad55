#include "widgets/files/SaveFileDialog.h"

#include "widgets/files/FileCreateError.h"
#include "widgets/files/FileWriter.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>

namespace trelok {

namespace {

// Where the folder of the last save is kept between starts (QSettings of the application).
constexpr char kLastSaveFolderKey[] = "files/lastSaveFolder";

// Icons and types from names alone. The platform's provider guesses the type of a file whose
// name says nothing by reading its first bytes, which never returns for some special files.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override
    {
        return QApplication::style()->standardIcon(type == Folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    }
    QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? Folder : File); }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir()) return QCoreApplication::translate("SaveFileDialog", "Folder");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QCoreApplication::translate("SaveFileDialog", "File") : suffix.toUpper();
    }
};

}  // namespace

QString LastSaveFolder()
{
    // A remembered folder that has gone since (an unplugged disk) is not offered.
    const QString remembered = QSettings().value(kLastSaveFolderKey).toString();
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void RememberSavedFile(const QString& fileName)
{
    QSettings().setValue(kLastSaveFolderKey, QFileInfo(fileName).absolutePath());
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& proposedPath,
                        const QString& suffix)
{
    QFileDialog dialog(parent, caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    NameOnlyIconProvider icons;
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    dialog.setNameFilters(
        {QStringLiteral("%1 (*.%2)").arg(suffix.toUpper(), suffix), QStringLiteral("* (*)")});
    dialog.setDirectory(QFileInfo(proposedPath).absolutePath());
    dialog.selectFile(QFileInfo(proposedPath).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void SaveWithDialog(QWidget* parent, const QString& caption, const QString& baseName, const QString& suffix,
                    const std::function<QString(const QString& proposedPath)>& ask,
                    const std::function<void(const QString& fileName)>& write,
                    const std::function<void(const QString& message)>& report)
{
    const QString proposed = QDir(LastSaveFolder()).filePath(baseName + QLatin1Char('.') + suffix);
    const QString fileName = ask ? ask(proposed) : AskSaveFileName(parent, caption, proposed, suffix);
    if (fileName.isEmpty()) return;
    try {
        write(fileName);
        RememberSavedFile(fileName);
    } catch (const FileCreateError& error) {
        const QString message = QString::fromUtf8(error.what());
        if (report)
            report(message);
        else
            QMessageBox::critical(parent, QApplication::applicationDisplayName(), message);
    }
}

void WritePngFile(const QString& fileName, const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw FileCreateError(fileName);
    WriteWholeFile(fileName, bytes);
}

}  // namespace trelok
