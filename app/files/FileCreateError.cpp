/*
 * Builds the one message for a failed file and carries it as UTF-8 in a standard exception.
 */
#include "app/files/FileCreateError.h"

namespace trelok {

QString CannotCreateFileMessage(const QString& fileName)
{
    return QStringLiteral("Cannot create file %1").arg(fileName);
}

FileCreateError::FileCreateError(const QString& fileName)
    : std::runtime_error(CannotCreateFileMessage(fileName).toStdString())
{
}

}  // namespace trelok
