#pragma once
// The window's dialogs behind small interfaces, so that tests can confirm or cancel them.
#include <QString>
#include <QWidget>

class QWidget;

namespace trelok {

// The save dialog shared by every page that saves a picture. FileName holds the last
// confirmed name (initially "*.wmf"); a cancelled dialog leaves it as it was.
class SavePictureDialog {
public:
    virtual ~SavePictureDialog() = default;
    // Shows the dialog; true when the user confirmed a name, which is then in FileName.
    virtual bool Execute() = 0;
    // Told after a file was written under the confirmed name.
    virtual void Saved(const QString& fileName) { (void)fileName; }

    QString DefaultExt = QStringLiteral("*.wmf");
    QString FileName = QStringLiteral("*.wmf");
    // The extension of what the coming save writes ("wmf", "bmp"): the desktop's dialog proposes
    // a name with it. Set by the save flow before Execute.
    QString Extension = QStringLiteral("wmf");
};

// The save dialog of the desktop (widgets/files/SaveFileDialog.h): it opens in the folder of the
// last successful save and proposes a name with the extension of what is saved.
class FileSavePictureDialog : public SavePictureDialog {
public:
    explicit FileSavePictureDialog(QWidget* parent);
    bool Execute() override;
    void Saved(const QString& fileName) override;

    // The name the dialog proposes the next time it opens.
    QString proposedName() const;

private:
    QWidget* parent_;
};

// Where the failures of a handler are shown.
class MessageReporter {
public:
    virtual ~MessageReporter() = default;
    virtual void showError(const QString& message) = 0;
};

// The desktop's message box.
class MessageBoxReporter : public MessageReporter {
public:
    explicit MessageBoxReporter(QWidget* parent)
        : parent_(parent)
    {
    }
    void showError(const QString& message) override;

private:
    QWidget* parent_;
};

}  // namespace trelok
