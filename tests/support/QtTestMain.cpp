// The main of every test program that draws real widgets: Qt's offscreen platform (also when
// the tests are listed at build time, without a display), settings in a folder of the test's own
// (never the user's; Qt's own files in the test mode's folders), a QApplication, then GoogleTest.
#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    // Each test program starts with no settings and leaves none behind.
    QTemporaryDir settings;
    if (!settings.isValid()) return 1;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QCoreApplication::setOrganizationName(QStringLiteral("Trelok"));
    QCoreApplication::setApplicationName(QStringLiteral("Trelok"));
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
