#pragma once
// A paint device that records what a QPainter draws as a placeable Windows metafile (WMF).
// One logical unit per device pixel; the file's bounding box is the device size.

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

namespace trelok {

namespace wmf {
class WmfPaintEngine;
}

class WmfPaintDevice : public QPaintDevice {
public:
    explicit WmfPaintDevice(QSize sizeInPixels, int dotsPerInch = 96);
    ~WmfPaintDevice() override;

    WmfPaintDevice(const WmfPaintDevice&) = delete;
    WmfPaintDevice& operator=(const WmfPaintDevice&) = delete;

    QPaintEngine* paintEngine() const override;

    // The complete file, valid after the painter has ended.
    QByteArray toByteArray() const;

    // Creates or replaces the file through the one file writer (widgets/files/FileWriter.h). Returns
    // false, leaving nothing behind, if the file cannot be created or written; errorMessage then
    // reads "Cannot create file <fileName>".
    bool saveToFile(const QString& fileName, QString* errorMessage = nullptr) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize size_;
    int dpi_;
    std::unique_ptr<wmf::WmfPaintEngine> engine_;
};

}  // namespace trelok
