// Program entry: the application object, the window's language, the main window, the hidden
// viewer window, the loop.
#include "app/Unit_Trelok.h"
#include "app/Unit_bitmapa.h"
#include "app/WindowLanguage.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>

#include <cstdio>
#include <exception>

namespace {

// The language given by "--lang pl|en", remembered for the next start; anything else is said
// on standard error and leaves the choice as it would be without the option.
std::optional<WindowLanguage> CommandLineLanguage(const QStringList& arguments, QSettings& settings)
{
    const std::optional<QString> code = LanguageOption(arguments);
    if (!code) return std::nullopt;
    const std::optional<WindowLanguage> language = LanguageFromCode(*code);
    if (language)
        RememberLanguage(settings, *language);
    else
        std::fprintf(stderr, "trelok: --lang expects pl or en, got '%s'\n", qPrintable(*code));
    return language;
}

}  // namespace

int main(int argc, char* argv[])
{
    // The names under which the settings are kept (~/.config/Trelok/Trelok.conf); the application
    // name is also the message boxes' title. No display name: the platform would add it to every
    // window's caption, and the windows carry their stored captions.
    QCoreApplication::setOrganizationName(QStringLiteral("Trelok"));
    QCoreApplication::setApplicationName(QStringLiteral("Trelok"));
    // The desktop entry that the package installs (its name and icon in the desktop's lists).
    QGuiApplication::setDesktopFileName(QStringLiteral("trelok"));

    QApplication application(argc, argv);
    {
        QSettings settings;
        const std::optional<WindowLanguage> chosen = CommandLineLanguage(application.arguments(), settings);
        InstallWindowLanguage(application, StartLanguage(chosen, settings));
    }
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
