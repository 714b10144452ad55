// The desktop's save dialog: where it opens, the name it proposes, and that a folder of special
// files cannot block it.
#include "widgets/services/Dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace trelok {
namespace {

TEST(FileSavePictureDialog, OpensWhereTheLastSaveSucceeded)
{
    QWidget parent;
    FileSavePictureDialog dialog(&parent);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString start = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    EXPECT_EQ(dialog.proposedName(), QDir(start).filePath("wykres.wmf"));

    // A confirmed name whose save failed (a folder such as /proc) is not where it opens next.
    dialog.FileName = "/proc/chart.wmf";
    EXPECT_EQ(dialog.proposedName(), QDir(start).filePath("chart.wmf"));

    QTemporaryDir folder;
    dialog.FileName = folder.filePath("field.wmf");
    dialog.Saved(dialog.FileName);
    dialog.Extension = "bmp";
    EXPECT_EQ(dialog.proposedName(), folder.filePath("field.bmp"));
}

// The folder is kept in the settings: a dialog of the next start opens there, and it is on disk
// for the next process.
TEST(FileSavePictureDialog, OpensWhereTheLastSaveSucceededAfterARestart)
{
    QTemporaryDir folder;
    {
        QWidget parent;
        FileSavePictureDialog dialog(&parent);
        dialog.Saved(folder.filePath("field.wmf"));
    }
    QSettings().sync();
    QFile stored(QSettings().fileName());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << stored.fileName().toStdString();
    EXPECT_TRUE(QString::fromUtf8(stored.readAll()).contains(folder.path()));

    QWidget parent;
    FileSavePictureDialog dialog(&parent);
    EXPECT_EQ(dialog.proposedName(), folder.filePath("wykres.wmf"));
    QSettings().clear();
}

// The dialog shows /proc, whose files the platform's type guessing would read (and some never
// end); the listing must come with every type answered from names alone.
TEST(FileSavePictureDialog, ListsAFolderOfSpecialFilesWithoutReadingThem)
{
    QWidget parent;
    FileSavePictureDialog dialog(&parent);
    dialog.Saved("/proc/whatever.wmf");  // as if a save there had succeeded
    bool listed = false;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        auto* model = shown->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QModelIndex folder = model->index(QStringLiteral("/proc"));
        listed = QTest::qWaitFor([&] { return model->rowCount(folder) > 5; }, 10000);
        for (int row = 0; row < model->rowCount(folder); ++row) {
            (void)model->data(model->index(row, 2, folder));  // the type column
            (void)model->data(model->index(row, 0, folder), Qt::DecorationRole);
        }
        listed = model->rowCount(folder) > 5;
        shown->reject();
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace trelok
