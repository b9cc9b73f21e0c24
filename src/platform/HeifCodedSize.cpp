/*
 * Reads the picture size out of the decoder configuration in a HEIF file's bytes, without decoding
 * a picture. The walk through the boxes hands hvcC and av1C bodies to a parser for HEVC or AV1,
 * which finds the parameter set or sequence header and reads it bit by bit up to the width and
 * height. Lengths taken from the data are checked against the bytes that remain before a body is
 * read. Of several sizes the one with the largest area wins, and no readable size gives an empty
 * result.
 */
#include "platform/HeifCodedSize.h"

#include <QtEndian>

#include <cstdint>
#include <vector>

namespace {

// Bits read most significant first, past the end as zeros (with Failed set).
class BitReader {
public:
    BitReader(const std::vector<uint8_t>& bytes) : Bytes(bytes) {}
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
    // Skipped bits are not looked at, so running past the end shows in the new position: it may
    // reach the last byte's end but not pass it.
    void Skip(size_t count) {
        Position += count;
        if ((Position + 7) / 8 > Bytes.size()) Failed = true;
    }
    // Exp-Golomb, as HEVC writes its parameter sets.
    uint32_t UnsignedGolomb() {
        // The count of leading zeros says how many bits follow the first 1: 00101 has two, then
        // 01, giving 4 - 1 + 1 = 4. More than 31 zeros would not fit the 32-bit result.
        int zeros = 0;
        while (!Failed && Bits(1) == 0)
            if (++zeros > 31) {
                Failed = true;
                return 0;
            }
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
    const uint32_t subLayers = bits.Bits(3);
    bits.Bits(1);
    bits.Skip(88 + 8);  // general profile and level
    // The flags for the sub-layers all come before the data they announce, so they are gathered as
    // bit masks first and used in a second loop.
    uint32_t profilePresent = 0, levelPresent = 0;
    for (uint32_t i = 0; i < subLayers; ++i) {
        profilePresent |= bits.Bits(1) << i;
        levelPresent |= bits.Bits(1) << i;
    }
    // With any sub-layers, the flags are padded to eight pairs: 2 sub-layers use 4 bits and 6
    // pairs of padding follow, 16 bits in all.
    if (subLayers > 0)
        for (uint32_t i = subLayers; i < 8; ++i) bits.Bits(2);
    for (uint32_t i = 0; i < subLayers; ++i) {
        if (profilePresent & (1u << i)) bits.Skip(88);
        if (levelPresent & (1u << i)) bits.Skip(8);
    }
    bits.UnsignedGolomb();  // sps_seq_parameter_set_id
    if (bits.UnsignedGolomb() == 3) bits.Bits(1);  // chroma 4:4:4: separate_colour_plane_flag
    const uint32_t width = bits.UnsignedGolomb();
    const uint32_t height = bits.UnsignedGolomb();
    // Failed is tested once here, as reads past the end yield zeros and do no harm until then. The
    // upper limit keeps the conversion to int from overflowing.
    if (bits.Failed || width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff) return std::nullopt;
    return QSize(int(width), int(height));
}

std::optional<QSize> HvccSize(const uint8_t* data, size_t size) {
    // 22 fixed bytes and the count of arrays must be there. Each array is a type byte, a 16-bit
    // count and that many units, each behind its own 16-bit length.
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
            // A unit cut short ends the parse, but a size already found still counts.
            if (at + length > size) return largest;
            if (type == 33 && length > 2) {
                std::vector<uint8_t> rbsp;
                int zeros = 0;
                for (size_t i = at + 2; i < at + length; ++i) {
                    // Two zero bytes followed by 3 mark an inserted byte: 00 00 03 01 becomes 00
                    // 00 01. Left in, it would shift the bits after it.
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
    if (bits.Bits(1)) {  // reduced_still_picture_header
        bits.Bits(5);
    } else {
        // These two are kept because they decide how many bits each operating point takes further
        // down; a wrong count there would misplace the width and height.
        bool decoderModel = false;
        uint32_t delayLength = 0;
        if (bits.Bits(1)) {  // timing_info_present_flag
            bits.Skip(64);
            if (bits.Bits(1)) {  // equal_picture_interval: num_ticks_per_picture_minus_1, uvlc
                int zeros = 0;
                while (!bits.Failed && bits.Bits(1) == 0)
                    if (++zeros >= 32) return std::nullopt;
                bits.Bits(zeros);
            }
            decoderModel = bits.Bits(1) != 0;
            if (decoderModel) {
                delayLength = bits.Bits(5) + 1;
                bits.Skip(32 + 5 + 5);
            }
        }
        const bool initialDelay = bits.Bits(1) != 0;
        const uint32_t points = bits.Bits(5) + 1;
        for (uint32_t i = 0; i < points && !bits.Failed; ++i) {
            bits.Bits(12);
            if (bits.Bits(5) > 7) bits.Bits(1);
            if (decoderModel && bits.Bits(1)) bits.Skip(2 * delayLength + 1);
            if (initialDelay && bits.Bits(1)) bits.Bits(4);
        }
    }
    // The header first gives the number of bits in each dimension, less one, then the dimensions,
    // also less one: a field of 10 means 11 bits, and 1919 in them means 1920.
    const int widthBits = int(bits.Bits(4)) + 1;
    const int heightBits = int(bits.Bits(4)) + 1;
    const uint64_t width = uint64_t(bits.Bits(widthBits)) + 1;
    const uint64_t height = uint64_t(bits.Bits(heightBits)) + 1;
    if (bits.Failed || width > 0x7fffffff || height > 0x7fffffff) return std::nullopt;
    return QSize(int(width), int(height));
}

std::optional<QSize> Av1cSize(const uint8_t* data, size_t size) {
    size_t at = 4;  // marker, version, profile and level bytes
    while (at < size) {
        const uint8_t header = data[at++];
        const int type = (header >> 3) & 0x0f;
        if (header & 0x04) ++at;  // the extension byte
        // Without a size field the unit runs to the end of the data.
        uint64_t length = size - at;
        if (header & 0x02) {  // a LEB128 size follows
            length = 0;
            for (int i = 0; i < 8 && at < size; ++i) {
                const uint8_t byte = data[at++];
                // Seven bits a byte, lowest first, the top bit meaning more follow: 0x96 0x01 is
                // 22 + 128 = 150.
                length |= uint64_t(byte & 0x7f) << (7 * i);
                if (!(byte & 0x80)) break;
            }
        }
        // An extension byte skipped at the very end leaves at beyond size, so that is tested
        // first: size - at would wrap around.
        if (at > size || length > size - at) return std::nullopt;
        if (type == 1) return Av1SequenceHeaderSize(std::vector<uint8_t>(data + at, data + at + length));
        at += size_t(length);
    }
    return std::nullopt;
}

// Calls found(type, payload, size) for each box in data, descending into the boxes that hold
// the item properties: meta (a full box), iprp and ipco.
template <typename Found>
void WalkBoxes(const uint8_t* data, size_t size, int depth, Found&& found) {
    size_t at = 0;
    // The depth limit bounds the recursion on nested boxes.
    while (at + 8 <= size && depth < 8) {
        uint64_t length = qFromBigEndian<quint32>(data + at);
        const uint32_t type = qFromBigEndian<quint32>(data + at + 4);
        size_t header = 8;
        // A length of 1 means a 64-bit length follows the type; 0 means the box reaches the end of
        // its parent.
        if (length == 1) {
            if (at + 16 > size) return;
            length = qFromBigEndian<quint64>(data + at + 8);
            header = 16;
        } else if (length == 0) {
            length = size - at;
        }
        // A length shorter than its own header would make bodySize wrap, so the walk of this level
        // stops there; boxes already passed to found stay reported.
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
    std::optional<QSize> largest;
    WalkBoxes(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()), 0,
              [&largest](uint32_t type, const uint8_t* body, size_t size) {
                  std::optional<QSize> coded;
                  // Other box types leave coded empty and change nothing. On equal areas the first
                  // size found is kept.
                  if (type == qFromBigEndian<quint32>("hvcC")) coded = HvccSize(body, size);
                  if (type == qFromBigEndian<quint32>("av1C")) coded = Av1cSize(body, size);
                  if (coded && (!largest || qint64(coded->width()) * coded->height() >
                                                qint64(largest->width()) * largest->height()))
                      largest = coded;
              });
    return largest;
}
