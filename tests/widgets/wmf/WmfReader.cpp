/*
 * Turns the bytes of a placeable metafile into header fields and a list of records, and replays
 * those records against a model of a player's object table. readMetafile rejects input whose
 * structure can't be followed but stores header values unjudged, leaving it to the tests to
 * compare them. Parameters are kept as 16-bit words, from which the Record methods unpack byte
 * strings and point lists. playObjectTable works on an already parsed file and reports the first
 * misuse of an object, along with the number of objects created and the slots needed.
 */
#include "WmfReader.h"

#include <algorithm>
#include <set>

namespace trelok::wmftest {

namespace {

// The casts to uint8_t stop a signed char from spreading its sign: byte 0xF3 must read as 0x00F3,
// not 0xFFF3. The caller makes sure that at + 1 lies within the array.
std::uint16_t le16(const QByteArray& b, qsizetype at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                      (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

std::uint32_t le32(const QByteArray& b, qsizetype at)
{
    return le16(b, at) | (std::uint32_t(le16(b, at + 2)) << 16);
}

}  // namespace

// Unpacks low byte first. With an odd count the high byte of the last word is left out, so padding
// doesn't reach the result.
QByteArray Record::bytes(std::size_t firstParam, std::size_t count) const
{
    QByteArray out;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t w = params.at(firstParam + i / 2);
        out.append(static_cast<char>(i % 2 == 0 ? (w & 0xFF) : (w >> 8)));
    }
    return out;
}

// Suits records that start with a point count followed by x, y pairs, such as POLYLINE and
// POLYGON. A POLYPOLYGON starts with its number of polygons and can't be read this way.
QVector<QPoint> Record::points() const
{
    QVector<QPoint> out;
    const int n = s(0);
    for (int i = 0; i < n; ++i) out.append(QPoint(s(1 + 2 * std::size_t(i)), s(2 + 2 * std::size_t(i))));
    return out;
}

// Keeps file order. The pointers refer into records and are valid while that list is neither
// changed nor destroyed.
std::vector<const Record*> Metafile::all(std::uint16_t function) const
{
    std::vector<const Record*> out;
    for (const Record& r : records)
        if (r.function == function) out.push_back(&r);
    return out;
}

std::optional<Metafile> readMetafile(const QByteArray& bytes, std::string* error)
{
    const auto fail = [error](std::string why) -> std::optional<Metafile> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    constexpr qsizetype placeableBytes = 22;
    constexpr qsizetype headerBytes = 18;
    // The format is made of 16-bit words, so an odd length can't be right. The minimum of 40 bytes
    // lets the header reads below go without further checks.
    if (bytes.size() < placeableBytes + headerBytes || bytes.size() % 2 != 0)
        return fail("file too short or of odd length: " + std::to_string(bytes.size()));

    Metafile m;
    m.key = le32(bytes, 0);
    m.handle = le16(bytes, 4);
    m.left = static_cast<std::int16_t>(le16(bytes, 6));
    m.top = static_cast<std::int16_t>(le16(bytes, 8));
    m.right = static_cast<std::int16_t>(le16(bytes, 10));
    m.bottom = static_cast<std::int16_t>(le16(bytes, 12));
    m.inch = le16(bytes, 14);
    m.reserved = le32(bytes, 16);
    m.checksum = le16(bytes, 20);
    // Covers bytes 0 to 19, the ten words before the stored checksum. A mismatch doesn't fail the
    // parse.
    for (int i = 0; i < 10; ++i) m.computedChecksum ^= le16(bytes, 2 * i);

    m.type = le16(bytes, 22);
    m.headerSize = le16(bytes, 24);
    m.version = le16(bytes, 26);
    m.sizeWords = le32(bytes, 28);
    m.numberOfObjects = le16(bytes, 32);
    m.maxRecord = le32(bytes, 34);
    m.numberOfMembers = le16(bytes, 38);

    qsizetype at = placeableBytes + headerBytes;
    while (at < bytes.size()) {
        if (at + 6 > bytes.size()) return fail("truncated record header at byte " + std::to_string(at));
        Record r;
        r.sizeWords = le32(bytes, at);
        r.function = le16(bytes, at + 4);
        // The size includes the three header words, so a smaller value is impossible; a size of 0
        // would also keep the loop at the same byte for ever.
        if (r.sizeWords < 3 || at + 2 * qsizetype(r.sizeWords) > bytes.size())
            return fail("record at byte " + std::to_string(at) + " has a bad size " +
                        std::to_string(r.sizeWords));
        for (std::uint32_t i = 3; i < r.sizeWords; ++i)
            r.params.push_back(le16(bytes, at + 2 * qsizetype(i)));
        at += 2 * qsizetype(r.sizeWords);
        m.records.push_back(std::move(r));
        // r has been moved from by now, so the function is read from the stored record.
        if (m.records.back().function == fn::EOF_ && at != bytes.size())
            return fail("META_EOF before the end of the file");
    }
    return m;
}

ObjectTableReport playObjectTable(const Metafile& file)
{
    ObjectTableReport report;
    enum Kind { Pen, Brush, Font };
    struct Object {
        int id;
        Kind kind;
    };
    std::vector<std::optional<Object>> table;
    // Objects are tracked by id and not by slot, because a freed slot is filled again and the same
    // slot number can then mean a different object.
    std::map<Kind, int> selected;  // kind -> object id
    std::vector<std::map<Kind, int>> saved;
    std::set<int> alive;
    int nextId = 0;

    // Keeps the first problem, since later ones may just follow from it; the replay goes on
    // regardless.
    const auto problem = [&report](const std::string& what, std::size_t recordIndex) {
        if (report.firstProblem.empty())
            report.firstProblem = what + " (record " + std::to_string(recordIndex) + ")";
    };
    for (std::size_t i = 0; i < file.records.size(); ++i) {
        const Record& r = file.records[i];
        switch (r.function) {
        case fn::CREATEPENINDIRECT:
        case fn::CREATEBRUSHINDIRECT:
        case fn::CREATEFONTINDIRECT: {
            const Kind kind = r.function == fn::CREATEPENINDIRECT     ? Pen
                              : r.function == fn::CREATEBRUSHINDIRECT ? Brush
                                                                      : Font;
            // A player puts a new object into the lowest free slot of its table.
            auto free = std::find(table.begin(), table.end(), std::nullopt);
            if (free == table.end()) free = table.insert(table.end(), std::nullopt);
            *free = Object{nextId, kind};
            alive.insert(nextId++);
            ++report.objectsCreated;
            // The table grows when no slot is free and doesn't shrink, so its size is the peak
            // number of slots in use.
            report.tableSize = std::max(report.tableSize, int(table.size()));
            break;
        }
        case fn::SELECTOBJECT: {
            const std::size_t slot = r.params.at(0);
            if (slot >= table.size() || !table[slot])
                problem("selected an empty slot " + std::to_string(slot), i);
            else
                selected[table[slot]->kind] = table[slot]->id;
            break;
        }
        case fn::DELETEOBJECT: {
            const std::size_t slot = r.params.at(0);
            if (slot >= table.size() || !table[slot]) {
                problem("deleted an empty slot " + std::to_string(slot), i);
                break;
            }
            const Object o = *table[slot];
            // Deleting an object in use is reported whether the current selection or a saved state
            // refers to it; the latter would come back with RESTOREDC.
            if (selected.count(o.kind) && selected[o.kind] == o.id)
                problem("deleted the selected object in slot " + std::to_string(slot), i);
            for (const auto& state : saved)
                if (state.count(o.kind) && state.at(o.kind) == o.id)
                    problem("deleted an object a saved state holds, slot " + std::to_string(slot), i);
            alive.erase(o.id);
            table[slot].reset();
            break;
        }
        case fn::SAVEDC:
            saved.push_back(selected);
            break;
        case fn::RESTOREDC:
            // -1 restores the most recent saved state, which is what popping the last entry below
            // models.
            if (r.s(0) != -1) problem("RESTOREDC other than -1", i);
            if (saved.empty()) {
                problem("RESTOREDC without SAVEDC", i);
                break;
            }
            selected = saved.back();
            saved.pop_back();
            for (const auto& [kind, id] : selected)
                if (!alive.count(id)) problem("restored a deleted object", i);
            break;
        default:
            break;
        }
    }
    // The index one past the last record marks a problem found at the end of the file.
    if (!saved.empty()) problem("SAVEDC left open at the end", file.records.size());
    return report;
}

}  // namespace trelok::wmftest
