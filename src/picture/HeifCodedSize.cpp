/*
 * Finds the largest coded picture size a HEIF or AVIF file declares, by parsing its headers
 * without decoding a picture. HeifLargestCodedSize walks the boxes once, taking sizes from the
 * decoder configurations as it meets them and setting aside the item types, the item places and
 * the 'idat' box. It joins types to places by item id only after the walk, since the boxes may
 * come in a different order, and then reads sizes from AV1 data and grids. Sizes compare by area,
 * and a part that cannot be read gives no size instead of an error.
 */
#include "picture/HeifCodedSize.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Bits read most significant first, past the end as zeros (with Failed set).
class BitReader {
public:
    BitReader(const std::vector<uint8_t>& bytes) : Bytes(bytes) {}
    // Failed stays set once a read passes the end, so a caller can read a run of fields and test
    // it once before using them. A count above 32 would push the first bits out of the value.
    uint32_t Bits(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            const size_t byte = Position >> 3;
            uint32_t bit = 0;
            if (byte < Bytes.size())
                bit = (Bytes[byte] >> (7 - (Position & 7))) & 1;
            else
                Failed = true;
            ++Position;
            value = (value << 1) | bit;
        }
        return value;
    }
    void Skip(size_t count) {
        Position += count;
        // Rounded up to whole bytes, so landing exactly on the end passes: with 12 bytes, position
        // 96 gives 12 and position 97 gives 13.
        if ((Position + 7) / 8 > Bytes.size()) Failed = true;
    }
    // Exp-Golomb, as HEVC writes its parameter sets.
    uint32_t UnsignedGolomb() {
        int zeros = 0;
        while (!Failed && Bits(1) == 0)
            if (++zeros > 31) {
                Failed = true;
                return 0;
            }
        // As many bits follow the one as there were zeros before it: 00101 gives two zeros, then 3
        // + 1 = 4. The limit of 31 zeros keeps the shift within 32 bits.
        return (uint32_t(1) << zeros) - 1 + Bits(zeros);
    }
    bool Failed = false;

private:
    const std::vector<uint8_t>& Bytes;
    size_t Position = 0;
};

// An HEVC sequence parameter set (the NAL unit after its two-byte header, emulation prevention
// removed): pic_width_in_luma_samples and pic_height_in_luma_samples.
std::optional<QSize> HevcSpsSize(const std::vector<uint8_t>& rbsp) {
    BitReader bits(rbsp);
    bits.Bits(4);  // sps_video_parameter_set_id
    // Stored as the number of sub-layers less one, so 0 means that no flags for them follow.
    const uint32_t subLayers = bits.Bits(3);
    bits.Bits(1);
    bits.Skip(88 + 8);  // general profile and level
    // The flags of all sub-layers come before the parts they announce, so they are remembered
    // here, one bit for each sub-layer.
    uint32_t profilePresent = 0, levelPresent = 0;
    for (uint32_t i = 0; i < subLayers; ++i) {
        profilePresent |= bits.Bits(1) << i;
        levelPresent |= bits.Bits(1) << i;
    }
    // Where there are flags, they are padded to eight pairs: 2 sub-layers take 4 bits and 12 bits
    // of padding. Without this step the fields after them would be read from the wrong place.
    if (subLayers > 0)
        for (uint32_t i = subLayers; i < 8; ++i) bits.Bits(2);
    for (uint32_t i = 0; i < subLayers; ++i) {
        if (profilePresent & (1u << i)) bits.Skip(88);
        if (levelPresent & (1u << i)) bits.Skip(8);
    }
    bits.UnsignedGolomb();  // sps_seq_parameter_set_id
    if (bits.UnsignedGolomb() == 3) bits.Bits(1);  // chroma 4:4:4: separate_colour_plane_flag
    // The size as coded, before the conformance window that may follow crops it, so it can be
    // larger than the picture shown.
    const uint32_t width = bits.UnsignedGolomb();
    const uint32_t height = bits.UnsignedGolomb();
    if (bits.Failed || width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff) return std::nullopt;
    return QSize(int(width), int(height));
}

// Goes through the NAL unit arrays of an 'hvcC' payload for the largest size among its sequence
// parameter sets. The number of arrays is at byte 22, hence the minimum of 23 bytes; each array
// opens with a type byte and a two-byte count, each unit with a two-byte length.
std::optional<QSize> HvccSize(const uint8_t* data, size_t size) {
    if (size < 23) return std::nullopt;
    size_t at = 22;
    const int arrays = data[at++];
    std::optional<QSize> largest;
    for (int a = 0; a < arrays && at + 3 <= size; ++a) {
        const int type = data[at] & 0x3f;
        const int count = qFromBigEndian<quint16>(data + at + 1);
        at += 3;
        for (int n = 0; n < count && at + 2 <= size; ++n) {
            const size_t length = qFromBigEndian<quint16>(data + at);
            at += 2;
            // A unit that runs past the box ends the search, but a size found before it still
            // counts.
            if (at + length > size) return largest;
            // Type 33 is the sequence parameter set. Its first two bytes are the unit's header,
            // which the copy below leaves out.
            if (type == 33 && length > 2) {
                std::vector<uint8_t> rbsp;
                int zeros = 0;
                for (size_t i = at + 2; i < at + length; ++i) {
                    // Drops the 3 put in after two zero bytes: 00 00 03 01 becomes 00 00 01. The
                    // count starts again, so zeros before the dropped byte do not count towards
                    // the next one.
                    if (zeros >= 2 && data[i] == 3) {
                        zeros = 0;
                        continue;
                    }
                    zeros = data[i] == 0 ? zeros + 1 : 0;
                    rbsp.push_back(data[i]);
                }
                if (const std::optional<QSize> sps = HevcSpsSize(rbsp))
                    if (!largest || qint64(sps->width()) * sps->height() > qint64(largest->width()) * largest->height())
                        largest = sps;
            }
            at += length;
        }
    }
    return largest;
}

// An AV1 sequence header OBU's payload: max_frame_width_minus_1 and max_frame_height_minus_1.
std::optional<QSize> Av1SequenceHeaderSize(const std::vector<uint8_t>& payload) {
    BitReader bits(payload);
    bits.Bits(3);  // seq_profile
    bits.Bits(1);  // still_picture
    // The reduced header has just a level before the size fields. The full one must be followed
    // flag by flag, because its optional parts decide where those fields begin.
    if (bits.Bits(1)) {  // reduced_still_picture_header
        bits.Bits(5);
    } else {
        bool decoderModel = false;
        uint32_t delayLength = 0;
        if (bits.Bits(1)) {  // timing_info_present_flag
            bits.Skip(64);
            if (bits.Bits(1)) {  // equal_picture_interval: num_ticks_per_picture_minus_1, uvlc
                int zeros = 0;
                while (!bits.Failed && bits.Bits(1) == 0)
                    if (++zeros >= 32) return std::nullopt;
                // As many bits follow the one as there were zeros before it; they are read only to
                // get past them.
                bits.Bits(zeros);
            }
            decoderModel = bits.Bits(1) != 0;
            if (decoderModel) {
                // Each operating point below may carry two delays of this length and one flag,
                // hence its skip of 2 × delayLength + 1 bits.
                delayLength = bits.Bits(5) + 1;
                bits.Skip(32 + 5 + 5);
            }
        }
        const bool initialDelay = bits.Bits(1) != 0;
        const uint32_t points = bits.Bits(5) + 1;
        for (uint32_t i = 0; i < points && !bits.Failed; ++i) {
            bits.Bits(12);
            // A level above 7 is followed by a tier bit.
            if (bits.Bits(5) > 7) bits.Bits(1);
            if (decoderModel && bits.Bits(1)) bits.Skip(2 * delayLength + 1);
            if (initialDelay && bits.Bits(1)) bits.Bits(4);
        }
    }
    const int widthBits = int(bits.Bits(4)) + 1;
    const int heightBits = int(bits.Bits(4)) + 1;
    // Both the value and the length of its field are stored less one: a width of 1920 can come as
    // 10, for 11 bits, and then 1919.
    const uint64_t width = uint64_t(bits.Bits(widthBits)) + 1;
    const uint64_t height = uint64_t(bits.Bits(heightBits)) + 1;
    if (bits.Failed || width > 0x7fffffff || height > 0x7fffffff) return std::nullopt;
    return QSize(int(width), int(height));
}

// The first sequence header among AV1 OBUs from data[at]: an 'av1C' box's configuration OBUs, or
// an AVIF item's data.
std::optional<QSize> Av1ObusSize(const uint8_t* data, size_t size, size_t at) {
    while (at < size) {
        const uint8_t header = data[at++];
        const int type = (header >> 3) & 0x0f;
        if (header & 0x04) ++at;  // the extension byte
        // Without a size field the unit takes the rest of the data. If the extension byte moved at
        // past the end, this wraps around, and the test of at below returns before length is used.
        uint64_t length = size - at;
        if (header & 0x02) {  // a LEB128 size follows
            length = 0;
            for (int i = 0; i < 8 && at < size; ++i) {
                const uint8_t byte = data[at++];
                // Seven bits a byte, lowest first: 0xAC 0x02 is 44 + 2 × 128 = 300. Eight bytes
                // make at most 56 bits, so the shift stays in range.
                length |= uint64_t(byte & 0x7f) << (7 * i);
                if (!(byte & 0x80)) break;
            }
        }
        if (at > size || length > size - at) return std::nullopt;
        if (type == 1) return Av1SequenceHeaderSize(std::vector<uint8_t>(data + at, data + at + length));
        at += size_t(length);
    }
    return std::nullopt;
}

std::optional<QSize> Av1cSize(const uint8_t* data, size_t size) {
    return Av1ObusSize(data, size, 4);  // after the marker, version, profile and level bytes
}

// A big-endian number of bytes bytes (0 to 8) at data[at], moving at on.
bool ReadNumber(const uint8_t* data, size_t size, size_t& at, int bytes, uint64_t& value) {
    // On failure at and value are left as they were. Zero bytes succeed with the value 0, which
    // ItemPlaces needs for fields the box leaves out.
    if (bytes > 8 || at + size_t(bytes) > size) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | data[at++];
    return true;
}

struct Item {
    uint32_t Id;
    // The four-letter code as a big-endian number, ready to compare with other codes read that
    // way.
    uint32_t Type;
};
// The items with their types ('iinf', a full box of 'infe' entries of version 2 or 3).
std::vector<Item> ItemTypes(const uint8_t* data, size_t size) {
    std::vector<Item> items;
    if (size < 4) return items;
    size_t at = 4;
    uint64_t count = 0;
    // After four bytes of version and flags, version 0 has a two-byte count and later versions a
    // four-byte one.
    if (!ReadNumber(data, size, at, data[0] == 0 ? 2 : 4, count)) return items;
    for (uint64_t i = 0; i < count && at + 8 <= size; ++i) {
        const uint64_t length = qFromBigEndian<quint32>(data + at);
        if (length < 8 || length > size - at || qFromBigEndian<quint32>(data + at + 4) != qFromBigEndian<quint32>("infe")) break;
        const uint8_t* infe = data + at + 8;
        const size_t infeSize = size_t(length) - 8;
        // Moved on before the entry is examined, so that the continue statements below go to the
        // next entry.
        at += size_t(length);
        if (infeSize < 4 || infe[0] < 2) continue;
        size_t p = 4;
        uint64_t id = 0, protection = 0, type = 0;
        if (!ReadNumber(infe, infeSize, p, infe[0] == 2 ? 2 : 4, id) || !ReadNumber(infe, infeSize, p, 2, protection) ||
            !ReadNumber(infe, infeSize, p, 4, type))
            continue;
        items.push_back({uint32_t(id), uint32_t(type)});
    }
    return items;
}

// Where each item's data begins and how long its first piece is ('iloc'): in the file itself, or
// within the 'idat' box.
struct ItemPlace {
    uint32_t Id;
    // Whether Offset counts from the start of the 'idat' payload or from the start of the file.
    bool InIdat;
    uint64_t Offset;
    uint64_t Length;
};
std::vector<ItemPlace> ItemPlaces(const uint8_t* data, size_t size) {
    std::vector<ItemPlace> places;
    if (size < 6) return places;
    const int version = data[0];
    // Field sizes in bytes, two to a byte: 0x44 means offsets and lengths of 4 bytes each.
    const int offsetSize = data[4] >> 4, lengthSize = data[4] & 15, baseSize = data[5] >> 4;
    const int indexSize = version == 1 || version == 2 ? data[5] & 15 : 0;
    size_t at = 6;
    uint64_t count = 0;
    if (!ReadNumber(data, size, at, version < 2 ? 2 : 4, count)) return places;
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t id = 0, method = 0, reference = 0, base = 0, extents = 0;
        if (!ReadNumber(data, size, at, version < 2 ? 2 : 4, id)) return places;
        if ((version == 1 || version == 2) && !ReadNumber(data, size, at, 2, method)) return places;
        if (!ReadNumber(data, size, at, 2, reference) || !ReadNumber(data, size, at, baseSize, base) ||
            !ReadNumber(data, size, at, 2, extents))
            return places;
        for (uint64_t e = 0; e < extents; ++e) {
            uint64_t index = 0, offset = 0, length = 0;
            if (!ReadNumber(data, size, at, indexSize, index) || !ReadNumber(data, size, at, offsetSize, offset) ||
                !ReadNumber(data, size, at, lengthSize, length))
                return places;
            // Only an item's first extent is kept, and only when it lies in this file (reference
            // 0) at a file offset or in 'idat' (methods 0 and 1). The other extents are still
            // read, because the next item begins after them.
            if (e == 0 && (method & 15) < 2 && reference == 0)
                places.push_back({uint32_t(id), (method & 15) == 1, base + offset, length});
        }
    }
    return places;
}

// Calls found(type, payload, size) for each box in data, descending into the boxes that hold
// the item properties: meta (a full box), iprp and ipco.
template <typename Found>
void WalkBoxes(const uint8_t* data, size_t size, int depth, Found&& found) {
    size_t at = 0;
    while (at + 8 <= size && depth < 8) {
        uint64_t length = qFromBigEndian<quint32>(data + at);
        const uint32_t type = qFromBigEndian<quint32>(data + at + 4);
        size_t header = 8;
        if (length == 1) {
            if (at + 16 > size) return;
            length = qFromBigEndian<quint64>(data + at + 8);
            header = 16;
        } else if (length == 0) {
            length = size - at;
        }
        // The length includes the header. Refusing a shorter one also means that each box moves at
        // on by at least 8 bytes, so the loop ends.
        if (length < header || length > size - at) return;
        const uint8_t* body = data + at + header;
        const size_t bodySize = size_t(length) - header;
        const auto is = [type](const char (&name)[5]) { return type == qFromBigEndian<quint32>(name); };
        if (is("meta") && bodySize >= 4)
            WalkBoxes(body + 4, bodySize - 4, depth + 1, found);
        else if (is("iprp") || is("ipco"))
            WalkBoxes(body, bodySize, depth + 1, found);
        else
            found(type, body, bodySize);
        at += size_t(length);
    }
}

}  // namespace

std::optional<QSize> HeifLargestCodedSize(const QByteArray& file) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.constData());
    const size_t fileSize = size_t(file.size());
    std::optional<QSize> largest;
    const auto keep = [&largest](const std::optional<QSize>& coded) {
        // Multiplied in 64 bits, since 65536 × 65536 would overflow an int. Of two equal areas the
        // first stays.
        if (coded && (!largest || qint64(coded->width()) * coded->height() > qint64(largest->width()) * largest->height()))
            largest = coded;
    };
    std::vector<Item> items;
    std::vector<ItemPlace> places;
    // Points into file's own bytes, and stays null when there is no 'idat' box, which the test of
    // base below catches.
    const uint8_t* idat = nullptr;
    size_t idatSize = 0;
    WalkBoxes(bytes, fileSize, 0, [&](uint32_t type, const uint8_t* body, size_t size) {
        if (type == qFromBigEndian<quint32>("hvcC")) keep(HvccSize(body, size));
        if (type == qFromBigEndian<quint32>("av1C")) keep(Av1cSize(body, size));
        if (type == qFromBigEndian<quint32>("iinf")) items = ItemTypes(body, size);
        if (type == qFromBigEndian<quint32>("iloc")) places = ItemPlaces(body, size);
        if (type == qFromBigEndian<quint32>("idat")) {
            idat = body;
            idatSize = size;
        }
    });
    for (const ItemPlace& place : places) {
        const auto item = std::find_if(items.begin(), items.end(), [&place](const Item& i) { return i.Id == place.Id; });
        if (item == items.end()) continue;
        const uint8_t* base = place.InIdat ? idat : bytes;
        const size_t baseSize = place.InIdat ? idatSize : fileSize;
        // Tested before the subtraction, so room is at least 1 and cannot wrap around.
        if (!base || place.Offset >= baseSize) continue;
        const uint64_t room = baseSize - place.Offset;
        // A length of 0 stands for the rest of the base; a longer piece than the base holds is cut
        // to what is there.
        const size_t length = size_t(place.Length == 0 ? room : std::min<uint64_t>(place.Length, room));
        const uint8_t* data = base + place.Offset;
        if (item->Type == qFromBigEndian<quint32>("av01")) {
            // An AVIF's sequence header is often only in its picture's data, which begins with it.
            keep(Av1ObusSize(data, length, 0));
        } else if (item->Type == qFromBigEndian<quint32>("grid") && length >= 8) {
            // A grid's whole picture, which libheif makes in one piece: its output size.
            const bool wide = data[1] & 1;
            // Version, flags and the row and column counts take a byte each; the output width and
            // height follow, in 2 bytes each or in 4 when the lowest flag is set. The 8 bytes
            // asked for above cover the short form, and ReadNumber checks the long one.
            size_t at = 4;
            uint64_t width = 0, height = 0;
            if (ReadNumber(data, length, at, wide ? 4 : 2, width) && ReadNumber(data, length, at, wide ? 4 : 2, height) &&
                width > 0 && height > 0 && width <= 0x7fffffff && height <= 0x7fffffff)
                keep(QSize(int(width), int(height)));
        }
    }
    return largest;
}
