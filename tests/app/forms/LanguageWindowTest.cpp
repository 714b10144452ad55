// The window's language: chosen by the command line, the remembered choice or the locale, in
// that order; the main window in Polish and in English on every page, Qt's own texts following;
// and the switch in the window, which changes the texts at once and is remembered.
#include "WindowTestSupport.h"

#include "app/WindowLanguage.h"

#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Sets the locale variables for a scope and puts back those it found.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const std::map<std::string, std::string>& values)
    {
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            const auto given = values.find(name);
            if (given != values.end())
                setenv(name, given->second.c_str(), 1);
            else
                unsetenv(name);
        }
    }
    ~EnvironmentGuard()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::optional<std::string>> saved_;
};

const char* Name(WindowLanguage language)
{
    return language == WindowLanguage::English ? "English" : "Polish";
}

}  // namespace

// The language by name in test names and messages.
void PrintTo(WindowLanguage language, std::ostream* out) { *out << Name(language); }

TEST(WindowLanguageChoice, LocaleAsksForEnglishOnlyWithEn)
{
    struct Case {
        std::map<std::string, std::string> environment;
        WindowLanguage expected;
    };
    const Case cases[] = {
        {{}, WindowLanguage::Polish},
        {{{"LANG", "C"}}, WindowLanguage::Polish},
        {{{"LANG", "POSIX"}}, WindowLanguage::Polish},
        {{{"LANG", "pl_PL.UTF-8"}}, WindowLanguage::Polish},
        {{{"LANG", "en_US.UTF-8"}}, WindowLanguage::English},
        {{{"LANG", "en_GB"}}, WindowLanguage::English},
        {{{"LANG", "de_DE.UTF-8"}}, WindowLanguage::Polish},
        // LANGUAGE is a list in order of preference and comes first.
        {{{"LANGUAGE", "en_GB:pl"}, {"LANG", "pl_PL.UTF-8"}}, WindowLanguage::English},
        {{{"LANGUAGE", "pl:en"}, {"LANG", "en_US.UTF-8"}}, WindowLanguage::Polish},
        // An empty LANGUAGE says nothing; LC_ALL and LC_MESSAGES come before LANG.
        {{{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}, WindowLanguage::English},
        {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, WindowLanguage::Polish},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "pl_PL.UTF-8"}}, WindowLanguage::English},
    };
    for (const Case& c : cases) {
        EnvironmentGuard environment(c.environment);
        std::string described;
        for (const auto& [name, value] : c.environment) described += name + "=" + value + " ";
        EXPECT_EQ(LocaleLanguage(), c.expected) << described;
    }
}

TEST(WindowLanguageChoice, CommandLineOption)
{
    EXPECT_EQ(LanguageOption({"trelok"}), std::nullopt);
    EXPECT_EQ(LanguageOption({"trelok", "--lang", "en"}), QStringLiteral("en"));
    EXPECT_EQ(LanguageOption({"trelok", "--lang=pl"}), QStringLiteral("pl"));
    EXPECT_EQ(LanguageOption({"trelok", "--lang"}), QString());
    // The program's own name is no option.
    EXPECT_EQ(LanguageOption({"--lang=en"}), std::nullopt);
    EXPECT_EQ(LanguageFromCode(QStringLiteral("EN")), WindowLanguage::English);
    EXPECT_EQ(LanguageFromCode(QStringLiteral("pl")), WindowLanguage::Polish);
    EXPECT_EQ(LanguageFromCode(QStringLiteral("de")), std::nullopt);
    EXPECT_EQ(LanguageFromCode(QString()), std::nullopt);
}

// The command line over the remembered choice over the locale.
TEST(WindowLanguageChoice, OrderOfPrecedence)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QSettings settings(folder.filePath(QStringLiteral("Trelok.conf")), QSettings::IniFormat);
    EnvironmentGuard environment(std::map<std::string, std::string>{{"LANG", "en_US.UTF-8"}});

    EXPECT_EQ(RememberedLanguage(settings), std::nullopt);
    EXPECT_EQ(StartLanguage(std::nullopt, settings), WindowLanguage::English);
    EXPECT_EQ(StartLanguage(WindowLanguage::Polish, settings), WindowLanguage::Polish);

    RememberLanguage(settings, WindowLanguage::Polish);
    EXPECT_EQ(StartLanguage(std::nullopt, settings), WindowLanguage::Polish);
    EXPECT_EQ(StartLanguage(WindowLanguage::English, settings), WindowLanguage::English);

    settings.setValue(QStringLiteral("language"), QStringLiteral("xx"));
    EXPECT_EQ(StartLanguage(std::nullopt, settings), WindowLanguage::English)
        << "an unknown value is no choice";
}

namespace {

// The texts checked on every page, in one language.
struct PageTexts {
    WindowLanguage language;
    const char* windowTitle;
    const char* tabs[4];
    const char* plotButton;  // BitBtn1
    const char* accurateBox;  // AccurateBox
    const char* besselTitle;  // Chart1
    const char* familyItem;  // CB3, item 0
    const char* drawButton;  // BitBtn2
    const char* saveBox;  // CheckBox10
    const char* mapButton;  // Button3
    const char* mapKind;  // B3, item 1
    const char* mapPanel;  // the field map's status bar before a run
    const char* analyticButton;  // Button4
    const char* saveChartBox;  // CheckBox9
    const char* waveTitle;  // Chart2 after the start-up plot
    const char* cancelButton;  // EquationsCancel
    const char* qtCancel;  // Qt's own "Cancel"
};

const PageTexts kTexts[] = {
    {WindowLanguage::Polish,
     "Trelok elektromagnetyczne - obliczenia pomocnicze",
     {"Funkcje Bessela", "Pole dipola", "Wykresy DIB - falowod / dipol",
      "Rozwiazania row. przewodnictwa i falowego"},
     "Wykresl wybrane funkcje",
     "dokładne obliczenia",
     "Bessels functions",
     "funkcje  Jn(x)       x- rzeczywiste",
     "Narysuj",
     "zapisz do pliku",
     "Pokaz bmp pola dla falowodu",
     "falowód cylindryczny",
     "czas przygotowania grafiki = ?",
     "Rozwiazanie analiyczne",
     "Zapisz wykres do pliku",
     "Wave equation",
     "Przerwij",
     "Anuluj"},
    {WindowLanguage::English,
     "Trelok electromagnetics - auxiliary calculations",
     {"Bessel functions", "Dipole field", "DIB charts - waveguide / dipole",
      "Solutions of the heat and wave equations"},
     "Plot chosen functions",
     "accurate computation",
     "Bessel functions",
     "functions  Jn(x)       x real",
     "Draw",
     "save to a file",
     "Show the field bitmap",
     "cylindrical waveguide",
     "time to prepare the picture = ?",
     "Analytic solution",
     "Save the chart to a file",
     "Wave equation",
     "Stop",
     "Cancel"},
};

const PageTexts& TextsOf(WindowLanguage language)
{
    return kTexts[language == WindowLanguage::English ? 1 : 0];
}

// A main window built in the given language; the language goes back to Polish afterwards, and
// the remembered choice is removed (the settings are the test mode's, never the user's).
class LanguageWindowTest : public MainWindowTest, public ::testing::WithParamInterface<WindowLanguage> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallWindowLanguage(*QCoreApplication::instance(), GetParam()));
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        InstallWindowLanguage(*QCoreApplication::instance(), WindowLanguage::Polish);
        QSettings().remove(QStringLiteral("language"));
    }

    // Every text of the table in the window as it is now.
    void expectTexts(const PageTexts& texts)
    {
        SCOPED_TRACE(Name(texts.language));
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(texts.windowTitle));
        auto* pages = control<QTabWidget>("PageControl1");
        ASSERT_EQ(pages->count(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pages->tabText(i), QString::fromUtf8(texts.tabs[i])) << "tab " << i;

        EXPECT_EQ(control<QPushButton>("BitBtn1")->text(), QString::fromUtf8(texts.plotButton));
        EXPECT_EQ(control<QCheckBox>("AccurateBox")->text(), QString::fromUtf8(texts.accurateBox));
        EXPECT_EQ(control<trelok::ChartView>("Chart1")->titleText(), QString::fromUtf8(texts.besselTitle));
        EXPECT_EQ(control<QComboBox>("CB3")->itemText(0), QString::fromUtf8(texts.familyItem));

        EXPECT_EQ(control<QPushButton>("BitBtn2")->text(), QString::fromUtf8(texts.drawButton));
        EXPECT_EQ(control<QCheckBox>("CheckBox10")->text(), QString::fromUtf8(texts.saveBox));

        EXPECT_EQ(control<QPushButton>("Button3")->text(), QString::fromUtf8(texts.mapButton));
        EXPECT_EQ(control<QComboBox>("B3")->itemText(1), QString::fromUtf8(texts.mapKind));
        EXPECT_EQ(control<QLabel>("StatusBar1Panel0")->text(), QString::fromUtf8(texts.mapPanel));

        EXPECT_EQ(control<QPushButton>("Button4")->text(), QString::fromUtf8(texts.analyticButton));
        EXPECT_EQ(control<QCheckBox>("CheckBox9")->text(), QString::fromUtf8(texts.saveChartBox));
        EXPECT_EQ(control<trelok::ChartView>("Chart2")->titleText(), QString::fromUtf8(texts.waveTitle));
        EXPECT_EQ(control<QPushButton>("EquationsCancel")->text(), QString::fromUtf8(texts.cancelButton));

        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(texts.qtCancel));
    }
};

}  // namespace

TEST_P(LanguageWindowTest, EveryPageSpeaksTheLanguage)
{
    expectTexts(TextsOf(GetParam()));
    // The same language in the texts that runs write, and the numbers and the platform's
    // messages as they are in both.
    const bool english = GetParam() == WindowLanguage::English;
    EXPECT_EQ(
        control<QLabel>("StatusBar2Panel0")->text().startsWith(english ? "Start time = " : "Start Time = "),
        true)
        << control<QLabel>("StatusBar2Panel0")->text().toStdString();
    EXPECT_EQ(control<QSlider>("TrackBar1")->toolTip(),
              english ? "region of the initial condition of the function = 0,25"
                      : "obszar warunku poczatkowego dla funkcji = 0,25");
    EXPECT_EQ(control<QSlider>("TrackBar3")->toolTip(), "a = 0,119");
    EXPECT_EQ(control<QCheckBox>("CheckBox13")->text(), " t2/x2 ");

    showPage("TabSheet2");
    control<QLineEdit>("LE3")->setText(QStringLiteral("1,5x"));
    clickAndWait(control<QPushButton>("Button1"));
    ASSERT_EQ(reporter->messages.size(), 1);
    EXPECT_EQ(reporter->messages.front(), "'1,5x' is not a valid floating point value");
}

// The switch in the tab row's corner changes every text at once, the pages' own included, keeps
// the pages where they were, and is remembered for the next start.
TEST_P(LanguageWindowTest, SwitchingInTheWindowChangesTheTextsAtOnce)
{
    const WindowLanguage other =
        GetParam() == WindowLanguage::English ? WindowLanguage::Polish : WindowLanguage::English;
    auto* button = control<QToolButton>("LanguageButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QString::fromUtf8("Język / Language"));
    const QRect page = control<QWidget>("TabSheet3")->geometry();
    EXPECT_LE(button->geometry().bottom(),
              control<QTabWidget>("PageControl1")->tabBar()->geometry().bottom());
    auto* polish = window->findChild<QAction*>(QStringLiteral("actionLanguage_pl"));
    auto* english = window->findChild<QAction*>(QStringLiteral("actionLanguage_en"));
    ASSERT_NE(polish, nullptr);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(polish->text(), QStringLiteral("Polski"));
    EXPECT_EQ(english->text(), QStringLiteral("English"));
    EXPECT_EQ(english->isChecked(), GetParam() == WindowLanguage::English);

    (other == WindowLanguage::English ? english : polish)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(CurrentWindowLanguage(), other);
    // The hints that the start-up run wrote follow at once.
    EXPECT_EQ(control<QSlider>("TrackBar1")->toolTip(),
              other == WindowLanguage::English ? "region of the initial condition of the function = 0,25"
                                               : "obszar warunku poczatkowego dla funkcji = 0,25");
    EXPECT_EQ(english->isChecked(), other == WindowLanguage::English);
    // The equations page's chart gets its title from its next run.
    clickAndWait(control<QPushButton>("Button4"));
    expectTexts(TextsOf(other));
    EXPECT_EQ(control<QWidget>("TabSheet3")->geometry(), page);
    // The order labels repeat their boxes' hints.
    EXPECT_EQ(control<QLabel>("OrderLabel3")->toolTip(), control<QCheckBox>("CheckBox4")->toolTip());
    EXPECT_EQ(control<QCheckBox>("CheckBox4")->toolTip(),
              other == WindowLanguage::English ? "order 3" : QString::fromUtf8("rząd 3"));
    EXPECT_EQ(RememberedLanguage(QSettings()), other);
}

// The captions of every page fit their controls in either language: labels, check boxes, radio
// buttons and group titles are read whole (push buttons show a clipped caption whole as a hint).
TEST_P(LanguageWindowTest, CaptionsFitTheirControls)
{
    for (const char* sheet : {"TabSheet2", "TabSheet4", "TabSheet1", "TabSheet3"}) {
        showPage(sheet);
        for (QWidget* widget : control<QWidget>(sheet)->findChildren<QWidget*>()) {
            const std::string name = widget->objectName().toStdString();
            if (auto* group = qobject_cast<QGroupBox*>(widget)) {
                EXPECT_LE(group->fontMetrics().horizontalAdvance(group->title()) + 12, group->width())
                    << name;
            } else if (qobject_cast<QLabel*>(widget) || qobject_cast<QCheckBox*>(widget) ||
                       qobject_cast<QRadioButton*>(widget)) {
                if (!widget->objectName().startsWith("qt_") && !name.empty()) {
                    EXPECT_LE(widget->sizeHint().width(), widget->width()) << name;
                }
            } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
                const bool fits =
                    button->fontMetrics().horizontalAdvance(button->text()) <= button->width() - 8;
                EXPECT_TRUE(fits || button->toolTip() == button->text()) << name;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWindowTest,
                         ::testing::Values(WindowLanguage::Polish, WindowLanguage::English),
                         [](const ::testing::TestParamInfo<WindowLanguage>& info) {
                             return std::string(Name(info.param));
                         });
