#pragma once
// Asking where to save a file, and writing it, the same way for every chart and picture.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

class QWidget;

namespace trelok {

// The folder of the last save that succeeded, kept in the application's settings between
// starts; at first (or when that folder is gone) the user's documents folder, or the home folder
// when there is none. A failed save (into /proc, say) is not remembered, so the next dialog does
// not open there.
QString LastSaveFolder();
// Remembers the folder of a file just written, for this and the next starts.
void RememberSavedFile(const QString& fileName);

// Qt's own save dialog, opening at proposedPath and proposing its name, with a filter for the
// suffix ("png", "wmf", ...), which it adds to a name typed without one. It judges the files it
// lists by their names only: it never reads a file to guess its type, which blocks for ever on
// some special files. An empty name when the user cancels.
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& proposedPath,
                        const QString& suffix);

// The whole save of a picture or export: asks for a name (through `ask`, given the proposed path,
// or else the save dialog above) in the last save folder, proposing baseName.suffix; writes the
// file with `write` and remembers its folder. A cancel writes nothing; a FileCreateError from
// `write` goes to `report` (or else a message box over `parent`) and changes nothing else.
void SaveWithDialog(QWidget* parent, const QString& caption, const QString& baseName, const QString& suffix,
                    const std::function<QString(const QString& proposedPath)>& ask,
                    const std::function<void(const QString& fileName)>& write,
                    const std::function<void(const QString& message)>& report);

// The image as a PNG file, written whole (WriteWholeFile in widgets/files/FileWriter.h).
void WritePngFile(const QString& fileName, const QImage& image);

}  // namespace trelok
