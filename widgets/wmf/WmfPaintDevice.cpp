#include "widgets/wmf/WmfPaintDevice.h"

#include "widgets/files/FileWriter.h"

#include "widgets/wmf/WmfPaintEngine.h"

#include <algorithm>

namespace trelok {

namespace {
// Logical coordinates are signed 16-bit.
QSize logicalSize(QSize size)
{
    return QSize(std::clamp(size.width(), 1, 32767), std::clamp(size.height(), 1, 32767));
}
}  // namespace

WmfPaintDevice::WmfPaintDevice(QSize sizeInPixels, int dotsPerInch)
    : size_(logicalSize(sizeInPixels)),
      dpi_(std::clamp(dotsPerInch, 1, 32767)),
      engine_(std::make_unique<wmf::WmfPaintEngine>(size_, dpi_))
{
}

WmfPaintDevice::~WmfPaintDevice() = default;

QPaintEngine* WmfPaintDevice::paintEngine() const { return engine_.get(); }

QByteArray WmfPaintDevice::toByteArray() const { return engine_->metafile(); }

bool WmfPaintDevice::saveToFile(const QString& fileName, QString* errorMessage) const
{
    try {
        WriteWholeFile(fileName, toByteArray());
    } catch (const FileCreateError& error) {
        if (errorMessage) *errorMessage = QString::fromUtf8(error.what());
        return false;
    }
    return true;
}

int WmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return size_.width();
    case PdmHeight:
        return size_.height();
    case PdmWidthMM:
        return qRound(size_.width() * 25.4 / dpi_);
    case PdmHeightMM:
        return qRound(size_.height() * 25.4 / dpi_);
    case PdmNumColors:
        return 1 << 24;
    case PdmDepth:
        return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return dpi_;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

}  // namespace trelok
