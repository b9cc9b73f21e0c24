#include "picture/JpegPicture.h"

#include "core/PlatformError.h"
#include "picture/AreaScaler.h"
#include "picture/RecycledImage.h"

#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <jerror.h>
#include <jpeglib.h>

#include <sys/mman.h>
#include <unistd.h>

namespace {

int Be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

bool IsFrameMarker(int marker) {
    // SOF0 to SOF15 without DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsProgressive(int marker) { return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE; }


// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// Guarded below. Warnings (a picture cut short, a stray byte) still leave a picture, as other
// viewers show it, and nothing goes to stderr.
struct ErrorManager {
    jpeg_error_mgr Base{};
    std::jmp_buf Jump{};
    char Message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void Fail(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(errors->Jump, 1);
}

[[noreturn]] void ErrorExit(j_common_ptr info) {
    info->err->format_message(info, reinterpret_cast<ErrorManager*>(info->err)->Message);
    Fail(info);
}

void Silent(j_common_ptr) {}

// A progressive file can be made of thousands of tiny scans, each of them a pass over the whole
// picture's coefficients: a few kilobytes that take minutes.
constexpr int MaxScans = 500;

void LimitScans(j_common_ptr info) {
    auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
    if (decoder->input_scan_number <= MaxScans) return;
    std::snprintf(reinterpret_cast<ErrorManager*>(info->err)->Message, JMSG_LENGTH_MAX,
                  "the picture is made of more than %d scans", MaxScans);
    Fail(info);
}

// Runs one stretch of libjpeg's work; false when it failed (the reason is in errors.Message).
// Nothing between here and libjpeg's jump back has a destructor: the pictures and buffers belong
// to the caller, whose frame the jump does not leave.
template <typename Work>
bool Guarded(ErrorManager& errors, const Work& work) {
    if (setjmp(errors.Jump) != 0) return false;
    work();
    return true;
}

// A multi-scan (progressive) picture's coefficients are held whole by libjpeg from its first scan
// until the decoder is destroyed, beside the picture its one output pass writes: at the end of that
// pass both are resident in full, at 3840 × 2160 a screen's worth each. The output pass reads each
// component's block rows from the top down, every iMCU row asking for a window that starts at most
// two iMCU rows above it (block smoothing reads the rows around a block), so a block row above the
// first row asked for is never read again: its pages are given back as the pass goes. Only once all
// of the file is in (a decoder not in buffered-image mode absorbs every scan in
// jpeg_start_decompress, before its output pass), only in that pass, only for rows it has been
// handed itself, and only whole pages of them: a page given back reads as zeros. (Coefficients a
// truncated file never had are zeros too, but libjpeg writes those itself, into rows still asked
// for: it never reads a given-back row.)
class CoefficientRows {
public:
    // Wraps decoder's memory manager; decoder->client_data points here from now on.
    void Attach(j_decompress_ptr decoder) {
        decoder->client_data = this;
        RequestArray = decoder->mem->request_virt_barray;
        AccessArray = decoder->mem->access_virt_barray;
        decoder->mem->request_virt_barray = Request;
        decoder->mem->access_virt_barray = Access;
    }
    // All of the file has been read: from now on the rows the output pass has passed are given back.
    void StartGivingBack() { GivingBack = true; }
    std::size_t GivenBackBytes() const { return GivenBack; }

private:
    // Given back a megabyte or more at a time: fewer calls to the kernel, each of whole pages.
    static constexpr std::size_t LeastGivenBack = std::size_t(1) << 20;

    struct Array {
        jvirt_barray_ptr Id = nullptr;
        std::size_t RowBytes = 0;
        std::vector<JBLOCKROW> Rows;  // where each block row is, once the output pass has been handed it
        JDIMENSION Kept = 0;          // the first row not given back
    };

    static CoefficientRows& Of(j_common_ptr info) { return *static_cast<CoefficientRows*>(info->client_data); }

    // Nothing of ours is alive while libjpeg's own functions run: they may jump back to Guarded.
    static jvirt_barray_ptr Request(j_common_ptr info, int pool, boolean preZero, JDIMENSION blocksPerRow, JDIMENSION rows,
                                    JDIMENSION maxAccess) {
        CoefficientRows& self = Of(info);
        const jvirt_barray_ptr id = self.RequestArray(info, pool, preZero, blocksPerRow, rows, maxAccess);
        if (self.Count < std::size(self.Arrays)) {
            Array& array = self.Arrays[self.Count];
            try {
                array.Rows.assign(rows, nullptr);
            } catch (const std::bad_alloc&) {
                return id;  // not followed, so never given back
            }
            array.Id = id;
            array.RowBytes = std::size_t(blocksPerRow) * sizeof(JBLOCK);
            ++self.Count;
        }
        return id;
    }

    static JBLOCKARRAY Access(j_common_ptr info, jvirt_barray_ptr id, JDIMENSION start, JDIMENSION count, boolean writable) {
        CoefficientRows& self = Of(info);
        const JBLOCKARRAY rows = self.AccessArray(info, id, start, count, writable);
        if (!self.GivingBack || writable) return rows;
        for (std::size_t a = 0; a < self.Count; ++a) {
            Array& array = self.Arrays[a];
            if (array.Id != id) continue;
            for (JDIMENSION i = 0; i < count && start + i < array.Rows.size(); ++i) array.Rows[start + i] = rows[i];
            if (start > array.Kept && std::size_t(start - array.Kept) * array.RowBytes >= LeastGivenBack) self.GiveBack(array, start);
            break;
        }
        return rows;
    }

    // Rows from array.Kept up to end, in runs of rows that lie one after the other in memory
    // (libjpeg makes an array of one or more such chunks), each run's whole pages.
    void GiveBack(Array& array, JDIMENSION end) {
        static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        JDIMENSION first = array.Kept;
        while (first < end) {
            if (!array.Rows[first]) {
                ++first;
                continue;
            }
            JDIMENSION last = first;
            while (last + 1 < end && array.Rows[last + 1] && array.Rows[last + 1] == array.Rows[last] + array.RowBytes / sizeof(JBLOCK))
                ++last;
            const auto from = reinterpret_cast<std::uintptr_t>(array.Rows[first]);
            const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(array.Rows[last]) + array.RowBytes;
            const std::uintptr_t begin = (from + page - 1) / page * page, finish = to / page * page;
            if (finish > begin && madvise(reinterpret_cast<void*>(begin), finish - begin, MADV_DONTNEED) == 0)
                GivenBack += finish - begin;
            first = last + 1;
        }
        array.Kept = end;
    }

    decltype(jpeg_memory_mgr::request_virt_barray) RequestArray = nullptr;
    decltype(jpeg_memory_mgr::access_virt_barray) AccessArray = nullptr;
    Array Arrays[MAX_COMPONENTS];
    std::size_t Count = 0;
    bool GivingBack = false;
    std::size_t GivenBack = 0;
};

std::atomic<bool> CoefficientsGivenBack{true};
thread_local std::size_t LastGivenBack = 0;

// Compressed bytes from a file, in pieces of this size, as the decoder asks for them.
constexpr qint64 ChunkBytes = 64 * 1024;

struct DeviceSource {
    jpeg_source_mgr Base{};
    QIODevice* Device = nullptr;
    std::unique_ptr<JOCTET[]> Buffer{new JOCTET[ChunkBytes]};
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr decoder) {
    auto* source = reinterpret_cast<DeviceSource*>(decoder->src);
    qint64 got = source->Device->read(reinterpret_cast<char*>(source->Buffer.get()), ChunkBytes);
    if (got <= 0) {
        // As libjpeg's own sources do: a file that ends early is a warning, and ends the picture.
        WARNMS(decoder, JWRN_JPEG_EOF);
        source->Buffer[0] = 0xFF;
        source->Buffer[1] = JPEG_EOI;
        got = 2;
    }
    source->Base.next_input_byte = source->Buffer.get();
    source->Base.bytes_in_buffer = std::size_t(got);
    return TRUE;
}

void SkipInput(j_decompress_ptr decoder, long count) {
    auto* source = reinterpret_cast<DeviceSource*>(decoder->src);
    if (count <= 0) return;
    if (std::size_t(count) <= source->Base.bytes_in_buffer) {
        source->Base.next_input_byte += count;
        source->Base.bytes_in_buffer -= std::size_t(count);
        return;
    }
    // Past what is buffered: the file skips the rest, and the next read starts after it.
    const qint64 rest = qint64(count) - qint64(source->Base.bytes_in_buffer);
    source->Base.bytes_in_buffer = 0;
    source->Device->skip(rest);
}

// A picture's rows in the order they are stored, written into the upright picture as its
// orientation says: a row stays a row (flipped top to bottom, or mirrored along itself) or becomes
// a column (a photo taken sideways). The rows that move pass through a strip of StripRows; a turned
// strip goes onto each row of the upright picture as StripRows pixels side by side (half a cache
// line) rather than a pixel at a time. The decoded picture is so never turned afterwards into a second
// copy of itself on fresh pages.
class OrientedRows {
public:
    static constexpr int StripRows = 8;

    // width × height as stored; upright is height × width when turned.
    OrientedRows(QImage& upright, int width, int height, QImageIOHandler::Transformations how)
        : Upright(upright), Width(width), Height(height), Mirror(how.testFlag(QImageIOHandler::TransformationMirror)),
          Flip(how.testFlag(QImageIOHandler::TransformationFlip)), Turn(how.testFlag(QImageIOHandler::TransformationRotate90)) {
        if (Mirror || Turn) Strip.resize(std::size_t(width) * StripRows);
    }

    // Where stored row y is written, rows asked for in order, each once.
    std::uint8_t* Row(int y) {
        if (!Mirror && !Turn) return Upright.scanLine(Flip ? Height - 1 - y : y);
        if (Count > 0 && y == First + StripLength(First)) Finish();
        if (Count == 0) First = y;
        return Slot(Count++);
    }
    // How many rows the strip from stored row first holds: turned, each strip lands on the same
    // StripRows columns of every upright row, cut where the columns are a multiple of StripRows.
    int StripLength(int first) const {
        const int edge = Turn && !Flip ? (Height - first) % StripRows : 0;
        return std::min(edge == 0 ? StripRows : edge, Height - first);
    }
    // A strip's slot, for a decoder that fills several at once: then Put the rows filled.
    std::uint8_t* Slot(int i) { return reinterpret_cast<std::uint8_t*>(Strip.data() + std::size_t(i) * std::size_t(Width)); }
    bool Direct() const { return !Mirror && !Turn; }
    void Put(int first, int count) {
        First = first;
        Count = count;
        Finish();
    }
    // Writes the rows still in the strip.
    void Finish() {
        const std::uint32_t* in = Strip.data();
        if (Turn && Count == StripRows && TurnWhole()) return;
        if (Turn) {
            // Stored (x, y), mirrored and flipped to (x', y'), then turned a quarter clockwise:
            // upright row x', column Height - 1 - y'.
            for (int x = 0; x < Width; ++x) {
                auto* out = reinterpret_cast<std::uint32_t*>(Upright.scanLine(Mirror ? Width - 1 - x : x));
                for (int i = 0; i < Count; ++i) {
                    const int y = First + i;
                    out[Flip ? y : Height - 1 - y] = in[std::size_t(i) * std::size_t(Width) + std::size_t(x)];
                }
            }
        } else {
            for (int i = 0; i < Count; ++i) {
                const int y = First + i;
                auto* out = reinterpret_cast<std::uint32_t*>(Upright.scanLine(Flip ? Height - 1 - y : y));
                std::reverse_copy(in + std::size_t(i) * std::size_t(Width), in + std::size_t(i + 1) * std::size_t(Width), out);
            }
        }
        Count = 0;
    }

private:
    // A whole strip turned four pixels by four (SSE2): four rows' four pixels read side by side,
    // transposed, and written as four pixels of each of four upright rows, without reading the
    // upright rows' lines first (streaming stores) where they are 16-byte aligned.
    bool TurnWhole() {
#if defined(__SSE2__)
        const std::size_t w = std::size_t(Width);
        const int column = Flip ? First : Height - First - StripRows;
        int x = 0;
        for (; x + 4 <= Width; x += 4) {
            __m128i t[StripRows];  // t[4 * k + j]: pixels i = 4k..4k+3 of stored column x + j
            for (int k = 0; k < StripRows / 4; ++k) {
                const std::uint32_t* in = Strip.data() + std::size_t(4 * k) * w + std::size_t(x);
                const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
                const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + w));
                const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * w));
                const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * w));
                const __m128i a = _mm_unpacklo_epi32(r0, r1), b = _mm_unpacklo_epi32(r2, r3);
                const __m128i c = _mm_unpackhi_epi32(r0, r1), d = _mm_unpackhi_epi32(r2, r3);
                t[4 * k + 0] = _mm_unpacklo_epi64(a, b);
                t[4 * k + 1] = _mm_unpackhi_epi64(a, b);
                t[4 * k + 2] = _mm_unpacklo_epi64(c, d);
                t[4 * k + 3] = _mm_unpackhi_epi64(c, d);
            }
            for (int j = 0; j < 4; ++j) {
                const int row = Mirror ? Width - 1 - (x + j) : x + j;
                auto* out = reinterpret_cast<__m128i*>(reinterpret_cast<std::uint32_t*>(Upright.scanLine(row)) + column);
                const bool aligned = (reinterpret_cast<std::uintptr_t>(out) & 15) == 0;
                for (int k = 0; k < StripRows / 4; ++k) {
                    // Flipped, rows run left to right; otherwise right to left, each four reversed.
                    const __m128i v = Flip ? t[4 * k + j] : _mm_shuffle_epi32(t[4 * k + j], 0x1B);
                    __m128i* at = out + (Flip ? k : StripRows / 4 - 1 - k);
                    if (aligned)
                        _mm_stream_si128(at, v);
                    else
                        _mm_storeu_si128(at, v);
                }
            }
        }
        _mm_sfence();
        for (; x < Width; ++x) {
            auto* out = reinterpret_cast<std::uint32_t*>(Upright.scanLine(Mirror ? Width - 1 - x : x));
            for (int i = 0; i < StripRows; ++i) out[Flip ? First + i : Height - 1 - First - i] = Strip[std::size_t(i) * w + std::size_t(x)];
        }
        Count = 0;
        return true;
#else
        return false;
#endif
    }

    QImage& Upright;
    int Width, Height;
    bool Mirror, Flip, Turn;
    std::vector<std::uint32_t> Strip;
    int First = 0, Count = 0;
};

}  // namespace

std::optional<JpegFrame> ReadJpegFrame(const unsigned char* data, std::size_t size) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
    struct Component {
        int H, V;
    };
    Component components[4] = {};
    int count = 0;
    bool haveFrame = false;
    JpegFrame frame;
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) {  // stray bytes before a marker, which libjpeg skips as well
            ++at;
            continue;
        }
        const int marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9) return std::nullopt;
        const std::size_t length = std::size_t(Be16(data + at + 2));
        if (length < 2 || at + 2 + length > size) return std::nullopt;
        const unsigned char* segment = data + at + 4;
        if (IsFrameMarker(marker) && !haveFrame) {
            if (length < 8) return std::nullopt;
            frame.Stored = QSize(Be16(segment + 3), Be16(segment + 1));
            count = std::min<int>(segment[5], 4);
            if (count < 1 || length < std::size_t(8 + 3 * count)) return std::nullopt;
            for (int c = 0; c < count; ++c) {
                const int sampling = segment[6 + 3 * c + 1];
                components[c] = {std::max(1, sampling >> 4), std::max(1, sampling & 15)};
            }
            frame.MultiScan = IsProgressive(marker);
            haveFrame = true;
        } else if (marker == 0xDA) {
            if (!haveFrame || length < 3) return std::nullopt;
            if (segment[0] < count) frame.MultiScan = true;
            if (frame.MultiScan) {
                int hMax = 1, vMax = 1;
                for (int c = 0; c < count; ++c) hMax = std::max(hMax, components[c].H), vMax = std::max(vMax, components[c].V);
                // As libjpeg sizes its whole-image coefficient buffer: blocks of 8 × 8 per
                // component, padded to whole MCUs, 64 coefficients of 2 bytes each.
                for (int c = 0; c < count; ++c) {
                    const std::int64_t w = CeilDiv(CeilDiv(std::int64_t(frame.Stored.width()) * components[c].H, hMax), 8);
                    const std::int64_t h = CeilDiv(CeilDiv(std::int64_t(frame.Stored.height()) * components[c].V, vMax), 8);
                    frame.CoefficientBytes += CeilDiv(w, components[c].H) * components[c].H *
                                              CeilDiv(h, components[c].V) * components[c].V * 64 * 2;
                }
            }
            return frame;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

JpegDecodePlan PlanJpegDecode(QSize stored, QSize decodeSize) {
    const int width = stored.width(), height = stored.height();
    if (decodeSize.isEmpty()) decodeSize = stored;
    JpegDecodePlan plan;
    for (int d : {8, 4, 2}) {
        if ((width + d - 1) / d >= decodeSize.width() && (height + d - 1) / d >= decodeSize.height()) {
            plan.Denominator = d;
            break;
        }
    }
    plan.Decoded = QSize((width + plan.Denominator - 1) / plan.Denominator, (height + plan.Denominator - 1) / plan.Denominator);
    // Asked for more than the picture holds on a side (the show never asks that), it is decoded
    // whole and then enlarged: the area scaler only ever reduces.
    plan.Drawn = plan.Decoded.width() < decodeSize.width() || plan.Decoded.height() < decodeSize.height() ? plan.Decoded : decodeSize;
    // Decoded at a reduced scale, the colour is already averaged over 2 × 2 pixels or more: the
    // plain chroma upsampling's small differences (and the fast inverse DCT's, for a picture reduced
    // further by the area scaler) do not show. A picture shown at the size it is decoded keeps
    // the exact ones.
    const bool reducedFurther =
        plan.Decoded.width() * 4 >= plan.Drawn.width() * 5 && plan.Decoded.height() * 4 >= plan.Drawn.height() * 5;
    plan.PlainUpsampling = plan.Denominator > 1 || reducedFurther;
    plan.FastDct = reducedFurther;
    return plan;
}

QImage DecodeJpeg(const JpegSource& input, QSize decodeSize, const QString& name, QImageIOHandler::Transformations orientation) {
    const auto damaged = [&](const char* reason) {
        return PlatformError(QStringLiteral("Picture file is damaged: %1 (%2)").arg(name, QString::fromUtf8(reason)));
    };
    jpeg_decompress_struct decoder{};
    ErrorManager errors;
    decoder.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = ErrorExit;
    errors.Base.output_message = Silent;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = LimitScans;
    DeviceSource fromDevice;
    if (!Guarded(errors, [&] { jpeg_create_decompress(&decoder); }))
        throw PlatformError(QStringLiteral("The JPEG decoder cannot start: %1").arg(QString::fromUtf8(errors.Message)));
    const std::unique_ptr<jpeg_decompress_struct, void (*)(jpeg_decompress_struct*)> destroy(&decoder, jpeg_destroy_decompress);
    decoder.progress = &progress;
    // Gone before the decoder is destroyed, which asks nothing of its arrays' wrappers then.
    CoefficientRows coefficients;
    const bool giveBack = CoefficientsGivenBack.load(std::memory_order_relaxed);
    LastGivenBack = 0;
    if (giveBack) coefficients.Attach(&decoder);
    if (input.Device) {
        input.Device->seek(0);
        fromDevice.Device = input.Device;
        fromDevice.Base.init_source = InitSource;
        fromDevice.Base.fill_input_buffer = FillInput;
        fromDevice.Base.skip_input_data = SkipInput;
        fromDevice.Base.resync_to_restart = jpeg_resync_to_restart;
        fromDevice.Base.term_source = TermSource;
        decoder.src = &fromDevice.Base;
    } else {
        jpeg_mem_src(&decoder, input.Data, static_cast<unsigned long>(input.Size));
    }
    if (!Guarded(errors, [&] { jpeg_read_header(&decoder, TRUE); })) throw damaged(errors.Message);
    if (decoder.jpeg_color_space == JCS_CMYK || decoder.jpeg_color_space == JCS_YCCK) return {};
    const int width = int(decoder.image_width), height = int(decoder.image_height);
    if (decodeSize.isEmpty()) decodeSize = QSize(width, height);

    const JpegDecodePlan plan = PlanJpegDecode(QSize(width, height), decodeSize);
    const int outWidth = plan.Decoded.width(), outHeight = plan.Decoded.height();
    // The same bound as every other decoded picture: Qt's allocation limit for one image.
    if (double(outWidth) * outHeight * 4 > 256.0 * 1024 * 1024)
        throw PlatformError(QStringLiteral("Picture is too large: %1 × %2 pixels").arg(width).arg(height));
    // Decoded at the size drawn, the rows go straight into the picture; otherwise they pass through
    // a strip of a few rows into the area scaler, which writes the picture at the size drawn: no
    // buffer of the whole decoded scale is made (it was up to 48 MB of fresh pages a slide). A
    // picture stored in another orientation is written upright as its rows come (OrientedRows).
    const QSize asked = decodeSize;
    decodeSize = plan.Drawn;
    const bool scaled = plan.Decoded != decodeSize;
    const bool turned = orientation.testFlag(QImageIOHandler::TransformationRotate90);
    // A multi-scan picture's pixels are written only once its coefficients are all in: the pixels
    // of the picture before are not kept resident beside them meanwhile.
    const bool multiScan = jpeg_has_multiple_scans(&decoder);
    QImage image = RecycledImage(turned ? decodeSize.transposed() : decodeSize, giveBack && multiScan);
    if (image.isNull()) throw PlatformError(QStringLiteral("Picture is too large: %1 × %2 pixels").arg(width).arg(height));
    std::optional<OrientedRows> oriented;
    if (orientation != QImageIOHandler::TransformationNone) oriented.emplace(image, decodeSize.width(), decodeSize.height(), orientation);
    constexpr int StripRows = OrientedRows::StripRows;
    std::vector<std::uint8_t> strip;
    std::optional<AreaScaler> scaler;
    // Into the strip: the rows of a scaled picture, and of one turned or mirrored at the size drawn.
    const bool throughStrip = scaled || (oriented && !oriented->Direct());
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(throughStrip ? StripRows : outHeight));
    if (throughStrip) {
        if (scaled) {
            strip.resize(std::size_t(outWidth) * 4 * StripRows);
            for (int y = 0; y < StripRows; ++y) rows[std::size_t(y)] = strip.data() + std::size_t(outWidth) * 4 * std::size_t(y);
        } else {
            for (int y = 0; y < StripRows; ++y) rows[std::size_t(y)] = oriented->Slot(y);
        }
    }
    if (scaled && oriented) {
        scaler.emplace(outWidth, outHeight, decodeSize.width(), decodeSize.height(), [&](int y) { return oriented->Row(y); });
    } else if (scaled) {
        scaler.emplace(outWidth, outHeight, decodeSize.width(), decodeSize.height(), image.bits(), image.bytesPerLine());
    } else if (!throughStrip) {
        for (int y = 0; y < outHeight; ++y) rows[std::size_t(y)] = oriented ? oriented->Row(y) : image.scanLine(y);
    }

    decoder.scale_num = 1;
    decoder.scale_denom = unsigned(plan.Denominator);
    decoder.out_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    if (plan.PlainUpsampling) decoder.do_fancy_upsampling = FALSE;
    if (plan.FastDct) decoder.dct_method = JDCT_IFAST;
    const bool decoded = Guarded(errors, [&] {
        if (jpeg_start_decompress(&decoder) && multiScan && giveBack) coefficients.StartGivingBack();
        // libjpeg's own sizes for the scale asked: what the rows were laid out for.
        if (int(decoder.output_width) != outWidth || int(decoder.output_height) != outHeight || decoder.output_components != 4) {
            std::snprintf(errors.Message, JMSG_LENGTH_MAX, "the decoder's size does not match the picture's");
            Fail(reinterpret_cast<j_common_ptr>(&decoder));
        }
        if (scaled) {
            while (decoder.output_scanline < decoder.output_height) {
                const JDIMENSION got = jpeg_read_scanlines(&decoder, rows.data(), StripRows);
                for (JDIMENSION y = 0; y < got; ++y) scaler->AddRow(rows[y]);
            }
            if (oriented) oriented->Finish();
        } else if (throughStrip) {
            // A strip filled whole (libjpeg may give fewer rows than asked), then written upright.
            while (decoder.output_scanline < decoder.output_height) {
                const int first = int(decoder.output_scanline);
                const int count = oriented->StripLength(first);
                while (int(decoder.output_scanline) < first + count) {
                    const int filled = int(decoder.output_scanline) - first;
                    jpeg_read_scanlines(&decoder, rows.data() + filled, JDIMENSION(count - filled));
                }
                oriented->Put(first, count);
            }
        } else {
            while (decoder.output_scanline < decoder.output_height)
                jpeg_read_scanlines(&decoder, rows.data() + decoder.output_scanline, decoder.output_height - decoder.output_scanline);
        }
        jpeg_finish_decompress(&decoder);
    });
    LastGivenBack = coefficients.GivenBackBytes();
    if (!decoded) throw damaged(errors.Message);
    const QSize uprightAsked = turned ? asked.transposed() : asked;
    if (image.size() != uprightAsked) return image.scaled(uprightAsked, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

void GiveBackJpegCoefficients(bool on) { CoefficientsGivenBack.store(on, std::memory_order_relaxed); }

std::size_t JpegCoefficientBytesGivenBack() { return LastGivenBack; }
