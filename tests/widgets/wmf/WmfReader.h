#pragma once
// A small reader of placeable metafiles for the tests, written from the [MS-WMF] record layouts
// independently of the writer: it checks the framing and hands back each record's parameters.

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QVector>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace trelok::wmftest {

// Record functions, from the RecordType enumeration of [MS-WMF] 2.1.1.1.
namespace fn {
constexpr std::uint16_t EOF_ = 0x0000;
constexpr std::uint16_t SAVEDC = 0x001E;
constexpr std::uint16_t SETBKMODE = 0x0102;
constexpr std::uint16_t SETPOLYFILLMODE = 0x0106;
constexpr std::uint16_t RESTOREDC = 0x0127;
constexpr std::uint16_t SELECTOBJECT = 0x012D;
constexpr std::uint16_t SETTEXTALIGN = 0x012E;
constexpr std::uint16_t DELETEOBJECT = 0x01F0;
constexpr std::uint16_t SETTEXTCOLOR = 0x0209;
constexpr std::uint16_t SETWINDOWORG = 0x020B;
constexpr std::uint16_t SETWINDOWEXT = 0x020C;
constexpr std::uint16_t CREATEPENINDIRECT = 0x02FA;
constexpr std::uint16_t CREATEFONTINDIRECT = 0x02FB;
constexpr std::uint16_t CREATEBRUSHINDIRECT = 0x02FC;
constexpr std::uint16_t POLYGON = 0x0324;
constexpr std::uint16_t POLYLINE = 0x0325;
constexpr std::uint16_t INTERSECTCLIPRECT = 0x0416;
constexpr std::uint16_t ELLIPSE = 0x0418;
constexpr std::uint16_t RECTANGLE = 0x041B;
constexpr std::uint16_t POLYPOLYGON = 0x0538;
constexpr std::uint16_t EXTTEXTOUT = 0x0A32;
constexpr std::uint16_t STRETCHDIB = 0x0F43;
}  // namespace fn

struct Record {
    std::uint32_t sizeWords = 0;
    std::uint16_t function = 0;
    std::vector<std::uint16_t> params;

    std::int16_t s(std::size_t i) const { return static_cast<std::int16_t>(params.at(i)); }
    std::uint32_t u32(std::size_t i) const { return params.at(i) | (std::uint32_t(params.at(i + 1)) << 16); }
    QByteArray bytes(std::size_t firstParam, std::size_t count) const;
    // Points of POLYLINE / POLYGON: count, then x, y pairs.
    QVector<QPoint> points() const;
};

struct Metafile {
    // META_PLACEABLE
    std::uint32_t key = 0;
    std::uint16_t handle = 0;
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    std::uint16_t inch = 0;
    std::uint32_t reserved = 0;
    std::uint16_t checksum = 0;
    std::uint16_t computedChecksum = 0;
    // META_HEADER
    std::uint16_t type = 0, headerSize = 0, version = 0;
    std::uint32_t sizeWords = 0;
    std::uint16_t numberOfObjects = 0;
    std::uint32_t maxRecord = 0;
    std::uint16_t numberOfMembers = 0;
    std::vector<Record> records;

    std::vector<const Record*> all(std::uint16_t function) const;
};

// Parses the bytes; on malformed framing returns nothing and says why in *error.
std::optional<Metafile> readMetafile(const QByteArray& bytes, std::string* error);

// Plays the object records as a player keeps its object table and device-context stack, and
// reports the first misuse: an object selected or deleted that does not exist, a selected object
// deleted, a restored state that refers to a deleted object. Also gives the table size needed.
struct ObjectTableReport {
    std::string firstProblem;  // empty when the file is sound
    int tableSize = 0;
    int objectsCreated = 0;
};
ObjectTableReport playObjectTable(const Metafile& file);

}  // namespace trelok::wmftest
