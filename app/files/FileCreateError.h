#pragma once
// A file that cannot be created or written: the one failure of every writer of files (metafiles,
// bitmaps, exports). what() is the message the user sees, "Cannot create file <name>".
#include <QString>

#include <stdexcept>

namespace trelok {

// The message for a file that cannot be created.
QString CannotCreateFileMessage(const QString& fileName);

class FileCreateError : public std::runtime_error {
public:
    explicit FileCreateError(const QString& fileName);
};

}  // namespace trelok
