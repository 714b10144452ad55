#pragma once
// Pictures as Windows bitmap files: uncompressed, 24 bits per pixel, rows bottom-up and padded
// to four bytes, with the standard BITMAPINFOHEADER, whatever the extension of the name.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace trelok {

// The whole file for the picture.
QByteArray EncodeBmp24(const QImage& image);

// Writes the file through the one file writer (widgets/files/FileWriter.h): a failed write leaves
// the old file as it was. Throws FileCreateError when the file cannot be created or written.
void SaveBmp24(const QImage& image, const QString& fileName);

}  // namespace trelok
