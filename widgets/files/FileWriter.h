#pragma once
// The one writer of every file the program saves (pictures, metafiles, PNG, SVG and PDF charts,
// CSV exports, the command-line tool's outputs).
//
// A regular file (or a name that does not exist yet) is written under a new temporary name
// beside it: every write is checked, then the data is flushed and synced to the disk, and only
// when all of that succeeded is the temporary renamed over the target. On any failure the old
// file is untouched and the temporary is removed. A target that exists and is not a regular file
// (a character device such as /dev/null, a FIFO, a socket) is opened and written directly, never
// replaced; the name "-" is standard output.
//
// Every failure is a FileCreateError naming the file, with the system's reason ("No space left
// on device") when there is one.
#include "widgets/files/FileCreateError.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <string_view>

namespace trelok {

class FileWriter {
public:
    // Opens the temporary file (or the special file, or standard output).
    explicit FileWriter(const QString& fileName);
    // Without commit(): the temporary file is removed and the target keeps what it held.
    ~FileWriter();

    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Writes all the bytes, or throws. Unbuffered: pass large pieces.
    void write(std::string_view bytes);
    // Syncs the file and renames it over the target (for a special file or standard output:
    // checks that everything was written). Throws on failure, leaving the target as it was.
    void commit();

private:
    [[noreturn]] void fail(int error);
    void discard();

    QString fileName_;
    QByteArray target_;  // the path renamed over, in the file system's encoding
    QByteArray temporary_;  // empty when writing directly
    int fd_ = -1;
    bool ownsDescriptor_ = true;
};

// The whole file at once through a FileWriter.
void WriteWholeFile(const QString& fileName, const QByteArray& bytes);

}  // namespace trelok
