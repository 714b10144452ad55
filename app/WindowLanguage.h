#pragma once
// The language of the window: Polish, the language of its stored texts, or English from the
// translation built into the program. Qt's own dialogs and buttons follow it: Polish with Qt's
// Polish translations (Debian's qt6-translations-l10n), English with none ("Cancel").
#include <QString>
#include <QStringList>

#include <optional>

class QCoreApplication;
class QSettings;

enum class WindowLanguage { Polish, English };

// "pl" or "en", in any case; nothing for any other text.
std::optional<WindowLanguage> LanguageFromCode(const QString& code);
QString LanguageCode(WindowLanguage language);

// English when the user's locale asks for it, Polish otherwise: the first of LANGUAGE (its first
// entry), LC_ALL, LC_MESSAGES and LANG that is set decides, and only a value starting with "en"
// means English ("C", "POSIX", "pl_PL.UTF-8" and no value at all keep the window Polish).
WindowLanguage LocaleLanguage();

// The value of the option "--lang CODE" or "--lang=CODE" among the program's arguments (the
// program's name first, as QCoreApplication::arguments() gives them); nothing without the option,
// an empty text when the option has no value.
std::optional<QString> LanguageOption(const QStringList& arguments);

// The language the window starts in: the command line's choice, else the one remembered from an
// earlier choice, else the locale's.
WindowLanguage StartLanguage(std::optional<WindowLanguage> commandLine, const QSettings& settings);

// The user's choice, kept for the next start.
std::optional<WindowLanguage> RememberedLanguage(const QSettings& settings);
void RememberLanguage(QSettings& settings, WindowLanguage language);

// Installs the translations of `language` into the application, the window's own and Qt's,
// replacing those of the language before; every widget then receives QEvent::LanguageChange.
// False when a translation is not available (Qt's Polish texts not on the machine): the texts
// it would have given stay as they are.
bool InstallWindowLanguage(QCoreApplication& application, WindowLanguage language = WindowLanguage::Polish);

// The language last installed (Polish before any).
WindowLanguage CurrentWindowLanguage();
