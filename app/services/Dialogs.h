#pragma once
// The window's dialogs behind small interfaces, so that tests can confirm or cancel them.
#include <QString>

class QWidget;

namespace trelok {

// The save dialog shared by every page that saves a picture. FileName holds the last
// confirmed name (initially "*.wmf"); a cancelled dialog leaves it as it was.
class SavePictureDialog {
public:
    virtual ~SavePictureDialog() = default;
    // Shows the dialog; true when the user confirmed a name, which is then in FileName.
    virtual bool Execute() = 0;

    QString DefaultExt = QStringLiteral("*.wmf");
    QString FileName = QStringLiteral("*.wmf");
};

// The save dialog of the desktop.
class FileSavePictureDialog : public SavePictureDialog {
public:
    explicit FileSavePictureDialog(QWidget* parent)
        : parent_(parent)
    {
    }
    bool Execute() override;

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
