#pragma once
// The fixture of the window tests of every page: a main window under a Polish locale, with a
// scripted save dialog and a message box that records what it is told.
#include "app/Unit_Trelok.h"
#include "tests/support/LocaleGuard.h"
#include "widgets/chart/ChartView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct ScriptedDialog : trelok::SavePictureDialog {
    bool confirm = false;
    QString nameToConfirm;
    int shown = 0;
    bool Execute() override
    {
        ++shown;
        if (confirm) FileName = nameToConfirm;
        return confirm;
    }
};

struct RecordingReporter : trelok::MessageReporter {
    QStringList messages;
    void showError(const QString& message) override { messages << message; }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        locale = std::make_unique<LocaleGuard>(PolishLocale());
        window = std::make_unique<TForm1>();
        auto dialogOwned = std::make_unique<ScriptedDialog>();
        dialog = dialogOwned.get();
        window->setSavePictureDialog(std::move(dialogOwned));
        auto reporterOwned = std::make_unique<RecordingReporter>();
        reporter = reporterOwned.get();
        window->setMessageReporter(std::move(reporterOwned));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The window opens on a page whose start-up plot runs off the user-interface thread.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->runActive(); }, 60000)) << "start-up run";
    }

    // Each test starts with no settings: what one stored (the window's geometry, the last save
    // folder) goes with it.
    void TearDown() override
    {
        window.reset();
        locale.reset();
        QSettings().clear();
    }

    // Brings the page with the given sheet name into view, as a click on its tab does.
    void showPage(const char* sheet)
    {
        auto* pages = control<QTabWidget>("PageControl1");
        QWidget* page = control<QWidget>(sheet);
        ASSERT_NE(pages, nullptr);
        pages->setCurrentWidget(page);
        QCoreApplication::processEvents();
    }

    // A radio group as the stored layout gives it: its title, its items "<name>ItemN" in order,
    // and the index of the checked one.
    struct RadioGroupLayout {
        const char* name;
        const char* title;
        std::vector<const char*> items;
        int checked;
    };
    void ExpectRadioGroups(const std::vector<RadioGroupLayout>& groups)
    {
        for (const RadioGroupLayout& g : groups) {
            EXPECT_EQ(control<QGroupBox>(g.name)->title(), QString::fromUtf8(g.title)) << g.name;
            for (std::size_t i = 0; i < g.items.size(); ++i) {
                const QByteArray item = QByteArray(g.name) + "Item" + QByteArray::number(static_cast<int>(i));
                auto* button = control<QRadioButton>(item.constData());
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->text(), QString::fromUtf8(g.items[i])) << item.constData();
                EXPECT_EQ(button->isChecked(), static_cast<int>(i) == g.checked) << item.constData();
            }
        }
    }

    template <typename T> T* control(const char* name)
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << "no control " << name;
        return found;
    }

    // Clicks a button and waits for the run it starts on the page in view (if any) to end.
    void clickAndWait(QAbstractButton* button, int timeoutMs = 60000)
    {
        QSignalSpy finished(window.get(), &TForm1::runFinished);
        QTest::mouseClick(button, Qt::LeftButton);
        if (window->runActive()) {
            ASSERT_TRUE(finished.wait(timeoutMs)) << "the run did not end";
        }
        QCoreApplication::processEvents();
    }

    std::unique_ptr<LocaleGuard> locale;
    std::unique_ptr<TForm1> window;
    ScriptedDialog* dialog = nullptr;
    RecordingReporter* reporter = nullptr;
};
