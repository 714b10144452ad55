#include "widgets/files/FileWriter.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace trelok {

namespace {

// A fresh name beside the target: ".<name>.<six random letters>" in the target's folder, so
// that the rename stays within one file system.
QByteArray TemporaryNameBeside(const QByteArray& target, std::mt19937& random)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const qsizetype slash = target.lastIndexOf('/');
    QByteArray name = target.left(slash + 1) + '.' + target.mid(slash + 1) + '.';
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(kLetters)) - 2);
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    return name;
}

// The folder of a path, for syncing the rename.
QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

}  // namespace

FileWriter::FileWriter(const QString& fileName)
    : fileName_(fileName)
{
    if (fileName == QLatin1String("-")) {
        fd_ = STDOUT_FILENO;
        ownsDescriptor_ = false;
        return;
    }
    if (fileName.isEmpty()) throw FileCreateError(fileName, ENOENT);
    // A symbolic link is followed: the file it names is replaced, the link stays.
    const QFileInfo info(fileName);
    target_ = QFile::encodeName(info.isSymLink() && info.exists() ? info.canonicalFilePath() : fileName);

    struct stat existing { };
    const bool exists = ::stat(target_.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) throw FileCreateError(fileName, EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device, FIFO or socket: written in place, never replaced.
        fd_ = ::open(target_.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) throw FileCreateError(fileName, errno);
        return;
    }
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = TemporaryNameBeside(target_, random);
        fd_ = ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) throw FileCreateError(fileName, errno);
    }
    if (fd_ < 0) throw FileCreateError(fileName, EEXIST);
    // A replaced file keeps its permissions.
    if (exists) (void)::fchmod(fd_, existing.st_mode & 07777);
}

FileWriter::~FileWriter() { discard(); }

void FileWriter::discard()
{
    if (fd_ >= 0 && ownsDescriptor_) ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty()) ::unlink(temporary_.constData());
    temporary_.clear();
}

void FileWriter::fail(int error)
{
    discard();
    throw FileCreateError(fileName_, error);
}

void FileWriter::write(std::string_view bytes)
{
    if (fd_ < 0) throw FileCreateError(fileName_, EBADF);
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        if (written == 0) fail(ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void FileWriter::commit()
{
    if (fd_ < 0) throw FileCreateError(fileName_, EBADF);
    if (temporary_.isEmpty()) {
        // Written directly: nothing is buffered, the writes were checked. The descriptor of a
        // special file is closed (and checked); standard output stays open.
        if (ownsDescriptor_ && ::close(fd_) != 0 && errno != EINTR) {
            fd_ = -1;
            throw FileCreateError(fileName_, errno);
        }
        fd_ = -1;
        return;
    }
    if (::fsync(fd_) != 0) fail(errno);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 && errno != EINTR) fail(errno);
    if (::rename(temporary_.constData(), target_.constData()) != 0) fail(errno);
    temporary_.clear();
    // The rename itself reaches the disk with its folder.
    const int folder = ::open(FolderOf(target_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
}

void WriteWholeFile(const QString& fileName, const QByteArray& bytes)
{
    FileWriter file(fileName);
    file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    file.commit();
}

}  // namespace trelok
