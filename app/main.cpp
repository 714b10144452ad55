// Program entry: the application object, the main window, the hidden viewer window, the loop.
#include "app/Unit_Trelok.h"
#include "app/Unit_bitmapa.h"
#include "app/WindowLanguage.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

int main(int argc, char* argv[])
{
    // The names under which the settings are kept (~/.config/Trelok/Trelok.conf).
    QCoreApplication::setOrganizationName(QStringLiteral("Trelok"));
    QCoreApplication::setApplicationName(QStringLiteral("Trelok"));
    // The desktop entry that the package installs (its name and icon in the desktop's lists).
    QGuiApplication::setDesktopFileName(QStringLiteral("trelok"));

    QApplication application(argc, argv);
    application.setApplicationDisplayName(QStringLiteral("Trelok"));
    InstallWindowLanguage(application);
    try {
        TForm1 mainWindow;
        Form1 = &mainWindow;
        Form2 = &mainWindow.viewer();
        mainWindow.show();
        application.exec();
        Form2 = nullptr;
        Form1 = nullptr;
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Trelok"), QString::fromUtf8(error.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("Trelok"), QString());
    }
    return 0;
}
