#include "app/WindowLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QSettings>
#include <QTranslator>

namespace {

// The settings key of the remembered choice.
const char* const kLanguageKey = "language";

// The compiled English translation, embedded by the build.
const char* const kEnglishTranslation = ":/translations/trelok_en.qm";

struct InstalledLanguage {
    WindowLanguage language = WindowLanguage::Polish;
    // The translator of `language` (the window's English texts, or Qt's own Polish ones); owned
    // by the application and installed into it while it exists.
    QPointer<QTranslator> translator;
};

InstalledLanguage& Installed()
{
    static InstalledLanguage installed;
    return installed;
}

}  // namespace

std::optional<WindowLanguage> LanguageFromCode(const QString& code)
{
    const QString lower = code.trimmed().toLower();
    if (lower == QLatin1String("pl")) return WindowLanguage::Polish;
    if (lower == QLatin1String("en")) return WindowLanguage::English;
    return std::nullopt;
}

QString LanguageCode(WindowLanguage language)
{
    return language == WindowLanguage::English ? QStringLiteral("en") : QStringLiteral("pl");
}

WindowLanguage LocaleLanguage()
{
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (value.isEmpty()) continue;
        // LANGUAGE is a list in order of preference ("en_GB:pl").
        const QString first = value.section(QLatin1Char(':'), 0, 0);
        return first.startsWith(QLatin1String("en")) ? WindowLanguage::English : WindowLanguage::Polish;
    }
    return WindowLanguage::Polish;
}

std::optional<QString> LanguageOption(const QStringList& arguments)
{
    const QString option = QStringLiteral("--lang");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == option) return i + 1 < arguments.size() ? arguments[i + 1] : QString();
        if (argument.startsWith(option + QLatin1Char('='))) return argument.mid(option.size() + 1);
    }
    return std::nullopt;
}

std::optional<WindowLanguage> RememberedLanguage(const QSettings& settings)
{
    return LanguageFromCode(settings.value(QLatin1String(kLanguageKey)).toString());
}

void RememberLanguage(QSettings& settings, WindowLanguage language)
{
    settings.setValue(QLatin1String(kLanguageKey), LanguageCode(language));
}

WindowLanguage StartLanguage(std::optional<WindowLanguage> commandLine, const QSettings& settings)
{
    if (commandLine) return *commandLine;
    if (const auto remembered = RememberedLanguage(settings)) return *remembered;
    return LocaleLanguage();
}

bool InstallWindowLanguage(QCoreApplication& application, WindowLanguage language)
{
    InstalledLanguage& installed = Installed();
    // A translator removes itself from the application when it goes, and the widgets are told.
    delete installed.translator;
    installed.language = language;
    auto* translator = new QTranslator(&application);
    const bool loaded =
        language == WindowLanguage::English
            // The window's texts in English; Qt's own texts are English without a translation.
            ? translator->load(QLatin1String(kEnglishTranslation))
            // The window's texts are Polish as they are; Qt's own from Qt's Polish translation.
            : translator->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"),
                               QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed.translator = translator;
    return true;
}

WindowLanguage CurrentWindowLanguage() { return Installed().language; }
