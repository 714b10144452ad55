#pragma once
// The paint engine behind WmfPaintDevice: turns QPainter calls into WMF records.
// Internal to the metafile writer; users see WmfPaintDevice only.

#include "widgets/wmf/WmfRecords.h"

#include <QBrush>
#include <QPaintEngine>
#include <QPen>
#include <QTransform>

#include <optional>
#include <vector>

namespace trelok::wmf {

class WmfPaintEngine final : public QPaintEngine {
public:
    // One logical unit per device pixel; the window extent is the device size.
    WmfPaintEngine(QSize sizeInPixels, int dotsPerInch);

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;

    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;
    void drawRects(const QRectF* rects, int rectCount) override;
    void drawLines(const QLineF* lines, int lineCount) override;
    void drawEllipse(const QRectF& rect) override;
    void drawPath(const QPainterPath& path) override;
    void drawPoints(const QPointF* points, int pointCount) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags = Qt::AutoColor) override;
    void drawTextItem(const QPointF& position, const QTextItem& textItem) override;
    Type type() const override { return QPaintEngine::User; }

    // The complete placeable metafile: headers, the records so far and META_EOF.
    QByteArray metafile() const;

private:
    struct PenObject {
        std::uint16_t style;
        std::int16_t width;
        QRgb color;
        friend bool operator==(const PenObject&, const PenObject&) = default;
    };
    struct BrushObject {
        std::uint16_t style;
        QRgb color;
        std::uint16_t hatch;
        friend bool operator==(const BrushObject&, const BrushObject&) = default;
    };
    // What the player's device context holds, mirrored so that unchanged state is not re-recorded.
    // META_RESTOREDC brings the saved copy back, objects included.
    struct DcState {
        int penSlot = -1;  // -1: the stock object selected at the start
        std::optional<PenObject> pen;
        int brushSlot = -1;
        std::optional<BrushObject> brush;
        int fontSlot = -1;
        std::optional<LogFont> font;
        std::optional<QRgb> textColor;
        std::optional<std::uint16_t> textAlign;
        std::optional<std::uint16_t> polyFillMode;
    };

    // Qt state to WMF objects.
    PenObject penObject(const QPen& pen) const;
    BrushObject brushObject(const QBrush& brush) const;
    LogFont logFont(const QFont& font) const;
    std::optional<QRgb> opaqueColor(const QColor& color) const;

    // Object table: the lowest free slot is taken by each new object, as the player does.
    int allocateSlot();
    void releaseSlot(int slot);
    bool slotInSavedState(int slot) const;
    void replaceSelected(int& selectedSlot, int newSlot);
    void selectPen(const PenObject& pen);
    void selectBrush(const BrushObject& brush);
    void selectFont(const LogFont& font);
    void selectNullPen();
    void setTextColor(QRgb color);
    void setTextAlign(std::uint16_t mode);
    void setPolyFillMode(std::uint16_t mode);

    // Clipping: a device rectangle kept by SAVEDC + INTERSECTCLIPRECT, dropped by RESTOREDC.
    void applyClip(const QRectF& deviceRect, Qt::ClipOperation operation);
    // Records the clip in force (or none) before something is drawn.
    void syncClip();
    // For a text: its own clip, which may differ from the one in force.
    void syncClipTo(const std::optional<QRectF>& deviceClip);
    void saveDc();
    void restoreDc();

    // Geometry in device (logical) units.
    QPoint toDevice(const QPointF& p) const;
    QPolygon toDevice(const QPointF* points, int count) const;
    bool axisAligned() const;
    QRect deviceRect(const QRectF& r) const;
    void strokePolyline(const QPolygon& points);
    void fillPolygons(const QVector<QPolygon>& polygons, Qt::FillRule rule);
    void fillPathPieces(const QPainterPath& devicePath, int depth);
    void polygonRecord(const QPolygon& polygon);
    void drawDevicePolygon(const QPolygon& polygon, Qt::FillRule rule);

    QSize size_;
    int dpi_;
    RecordBuffer records_;
    std::vector<bool> slotUsed_;
    int objectCount_ = 0;  // the size of the object table the file needs

    DcState dc_;
    std::optional<DcState> savedDc_;  // set while a clip rectangle is active
    std::optional<QRect> emittedClip_;

    QTransform transform_;
    QPen pen_;
    QBrush brush_;
    qreal opacity_ = 1.0;
    bool clipEnabled_ = false;
    std::optional<QRectF> clip_;  // device coordinates
};

}  // namespace trelok::wmf
