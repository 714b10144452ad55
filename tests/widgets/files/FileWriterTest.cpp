// The one file writer: a failed save (a write that fails part-way, a full disk, a file that
// cannot be created) keeps the old file and leaves no temporary file; special files are written
// in place, never replaced. Failures are made with a file-size limit and /dev/full, which work
// as root, and with a small tmpfs where mounting is possible.
#include "widgets/files/FileWriter.h"

#include "widgets/chart/ChartExport.h"
#include "widgets/chart/ChartView.h"
#include "widgets/picture/BmpFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace trelok {
namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The names in a folder, hidden ones included.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Every write of this process past `bytes` into any file fails with EFBIG while it lives (the
// signal the limit raises is ignored, so that the write returns the error).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

// A large enough payload that the limits below cut it at several places.
QByteArray Payload() { return QByteArray(200000, 'n'); }

TEST(FileWriter, AWriteThatFailsPartWayKeepsTheOldFileAndLeavesNoTemporary)
{
    // Failing at the first byte, within the first block of the disk, and further on.
    for (const rlim_t failAfter : {rlim_t{0}, rlim_t{1}, rlim_t{4096}, rlim_t{65537}, rlim_t{199999}}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString target = dir.filePath("kept.dat");
        WriteRaw(target, "old content");
        try {
            const FileSizeLimit limit(failAfter);
            WriteWholeFile(target, Payload());
            ADD_FAILURE() << "no error when writes fail after " << failAfter << " bytes";
        } catch (const FileCreateError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot create file " + target.toStdString());
            EXPECT_EQ(error.detailedMessage(),
                      "Cannot create file " + target.toStdString() + ": File too large");
        }
        EXPECT_EQ(ReadAll(target), "old content") << failAfter;
        EXPECT_EQ(Entries(dir.path()), QStringList{"kept.dat"}) << failAfter;
    }
}

TEST(FileWriter, ReplacesAFileWholeKeepingItsPermissionsAndFollowsALink)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("data.csv");
    WriteRaw(target, QByteArray(300000, 'o'));
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0640), 0);
    WriteWholeFile(target, "new");
    EXPECT_EQ(ReadAll(target), "new");
    struct stat info { };
    ASSERT_EQ(stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    const QString link = dir.filePath("link.csv");
    ASSERT_TRUE(QFile::link(target, link));
    WriteWholeFile(link, "through the link");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(target), "through the link");
    EXPECT_EQ(Entries(dir.path()).size(), 2);
}

TEST(FileWriter, TargetsThatCannotBeCreatedNameTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        QString target;
        std::string reason;
    } cases[] = {
        {dir.filePath("no such folder/file.bmp"), "No such file or directory"},
        {dir.path(), "Is a directory"},
        {QString(), "No such file or directory"},
    };
    for (const auto& c : cases) {
        try {
            WriteWholeFile(c.target, "x");
            ADD_FAILURE() << "no error for " << c.target.toStdString();
        } catch (const FileCreateError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot create file " + c.target.toStdString());
            EXPECT_EQ(error.reason(), c.reason) << c.target.toStdString();
        }
    }
    EXPECT_TRUE(Entries(dir.path()).isEmpty());
}

TEST(FileWriter, SpecialFilesAreWrittenInPlaceNeverReplaced)
{
    // A full device: the write fails with its reason, and the device stays.
    try {
        WriteWholeFile("/dev/full", Payload());
        ADD_FAILURE() << "writing /dev/full succeeded";
    } catch (const FileCreateError& error) {
        EXPECT_EQ(error.detailedMessage(), "Cannot create file /dev/full: No space left on device");
    }
    struct stat info { };
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    WriteWholeFile("/dev/null", Payload());
    ASSERT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    // A FIFO: the reader gets every byte, and the FIFO is still one.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray fifo = QFile::encodeName(dir.filePath("pipe"));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    QByteArray received;
    std::thread reader([&] {
        const int fd = open(fifo.constData(), O_RDONLY);
        char buffer[65536];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
        close(fd);
    });
    WriteWholeFile(QFile::decodeName(fifo), Payload());
    reader.join();
    EXPECT_EQ(received, Payload());
    ASSERT_EQ(stat(fifo.constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(Entries(dir.path()), QStringList{"pipe"});
}

// A chart with enough points that each of its files is larger than the limits below.
class ChartSaves : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.resize(240, 180);
        SeriesLook look;
        look.title = "points";
        look.color = Qt::blue;
        chart.addSeries(look);
        std::vector<double> x, y;
        for (int i = 0; i < 3000; ++i) {
            x.push_back(i * 0.01);
            y.push_back(std::sin(i * 0.01) * 1e-3 * i);
        }
        chart.series(0).addPoints(x, y);
        chart.replotNow();
    }

    // Every save the chart and the picture offer, each through the file writer.
    std::vector<std::pair<const char*, std::function<void(const QString&)>>> saves()
    {
        return {
            {"wmf", [this](const QString& f) { chart.saveToMetafile(f); }},
            {"png", [this](const QString& f) { SaveChartPng(chart, f); }},
            {"svg", [this](const QString& f) { SaveChartSvg(chart, f); }},
            {"pdf", [this](const QString& f) { SaveChartPdf(chart, f); }},
            {"csv", [this](const QString& f) { ExportChartCsv(chart.data(), f); }},
            {"bmp", [this](const QString& f) { SaveBmp24(chart.picture(), f); }},
        };
    }

    ChartView chart;
};

TEST_F(ChartSaves, EverySaveThatFailsPartWayKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& [suffix, save] : saves()) {
        const QString target = dir.filePath(QStringLiteral("chart.") + suffix);
        WriteRaw(target, "old");
        try {
            const FileSizeLimit limit(1000);
            save(target);
            ADD_FAILURE() << suffix << ": no error";
        } catch (const FileCreateError& error) {
            EXPECT_EQ(error.reason(), "File too large") << suffix;
        }
        EXPECT_EQ(ReadAll(target), "old") << suffix;
        save(target);
        EXPECT_GT(QFileInfo(target).size(), 1000) << suffix;
    }
    EXPECT_EQ(Entries(dir.path()).size(), static_cast<qsizetype>(saves().size())) << "no temporary left";
}

// A 256 KiB tmpfs, mounted where the test may mount (as root with the right to), else skipped.
class SmallDisk {
public:
    SmallDisk()
    {
        if (!dir_.isValid()) return;
        mounted_ = mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=256k") == 0;
    }
    ~SmallDisk()
    {
        if (mounted_) umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

TEST_F(ChartSaves, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    const SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    for (const auto& [suffix, save] : saves()) {
        const QString target = disk.filePath(QStringLiteral("chart.") + suffix);
        save(target);
        const QByteArray saved = ReadAll(target);
        ASSERT_GT(saved.size(), 1000) << suffix;
        // Filled to the last byte.
        const QString filler = disk.filePath("filler");
        {
            QFile fill(filler);
            ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'f');
            while (fill.write(block) == block.size() && fill.flush()) { }
        }
        try {
            save(target);
            ADD_FAILURE() << suffix << ": no error on a full disk";
        } catch (const FileCreateError& error) {
            EXPECT_EQ(error.reason(), "No space left on device") << suffix;
        }
        EXPECT_EQ(ReadAll(target), saved) << suffix;
        EXPECT_EQ(Entries(disk.path()).size(), 2) << suffix << ": a temporary was left";
        QFile::remove(filler);
        QFile::remove(target);
    }
}

}  // namespace
}  // namespace trelok
