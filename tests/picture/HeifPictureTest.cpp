// HEIC and AVIF pictures through libheif: upright after the file's rotation, held no larger than
// they are drawn, and refused before decoding when they claim too much.
#include "picture/HeifCodedSize.h"
#include "picture/HeifPicture.h"
#include "picture/Picture.h"

#include "TestSupport.h"
#include "core/PlatformError.h"

#include <libheif/heif.h>

#include <QtEndian>

namespace {

const QString Formats = QStringLiteral(GH_TEST_DATA "/pictures/formats");

struct HeifWrite {
    static heif_error Write(heif_context*, const void* data, size_t size, void* userdata) {
        static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
        return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
    }
};

// picture encoded by libheif's own encoders (x265 for HEIC, aom for AVIF), stored as it is and
// marked with orientation (the EXIF numbering), which libheif writes as irot/imir boxes.
QByteArray Encode(const QImage& picture, heif_compression_format format, heif_orientation orientation) {
    if (!heif_have_encoder_for_format(format)) {
        ADD_FAILURE() << "libheif has no encoder for format " << int(format);
        return {};
    }
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    heif_image* image = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y) memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, format, &encoder);
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->image_orientation = orientation;
    const heif_error encoded = heif_context_encode_image(context, image, encoder, options, nullptr);
    EXPECT_EQ(encoded.code, heif_error_Ok) << encoded.message;
    QByteArray bytes;
    heif_writer writer{1, &HeifWrite::Write};
    heif_context_write(context, &writer, &bytes);
    heif_encoding_options_free(options);
    heif_encoder_release(encoder);
    heif_image_release(image);
    heif_context_free(context);
    return bytes;
}

std::string Name(QColor c) { return c.name().toStdString(); }

bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 48 && std::abs(a.green() - b.green()) < 48 && std::abs(a.blue() - b.blue()) < 48;
}

QColor At(const Picture& picture, double fx, double fy) {
    const QImage& pixels = picture.Pixels();
    return pixels.pixelColor(int(fx * pixels.width()), int(fy * pixels.height()));
}

QString ErrorOf(const QString& path, QSize drawSize = {}) {
    try {
        LoadPicture(path, drawSize, 15, 15);
    } catch (const PlatformError& e) {
        return e.Description;
    }
    return QString();
}

class HeifPictureTest : public IsolatedTest {};

TEST_F(HeifPictureTest, KeptFixturesLoadUprightAtTheirNaturalSize) {
    for (const char* name : {"quarters.heic", "quarters.avif"}) {
        const Picture picture = LoadPicture(Formats + "/" + name, QSize(1920, 1080), 15, 15);
        EXPECT_EQ(picture.NaturalTwips(), QSize(600, 450)) << name;
        EXPECT_TRUE(Near(At(picture, 0.25, 0.25), Qt::red)) << name;
        EXPECT_TRUE(Near(At(picture, 0.75, 0.25), Qt::green)) << name;
        EXPECT_TRUE(Near(At(picture, 0.25, 0.75), Qt::blue)) << name;
        EXPECT_TRUE(Near(At(picture, 0.75, 0.75), Qt::yellow)) << name;
    }
}

// A phone on its side stores the picture turned and marks how to turn it back: each of the file's
// orientations shows the same upright picture, measured upright.
TEST_F(HeifPictureTest, TheFilesRotationAndMirrorAreApplied) {
    // Seen upright: 64 × 96, red on top, blue below, with a green corner at the top left.
    QImage upright(64, 96, QImage::Format_RGB32);
    upright.fill(Qt::blue);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) upright.setPixelColor(x, y, x < 24 && y < 24 ? QColor(Qt::green) : QColor(Qt::red));
    const struct {
        heif_orientation Orientation;
        QTransform Stored;  // what turns the upright picture into the stored one
        bool Mirrored;
    } cases[] = {
        {heif_orientation_normal, QTransform(), false},
        {heif_orientation_rotate_90_cw, QTransform().rotate(-90), false},
        {heif_orientation_rotate_180, QTransform().rotate(180), false},
        {heif_orientation_rotate_270_cw, QTransform().rotate(90), false},
        {heif_orientation_flip_horizontally, QTransform(), true},
    };
    for (const heif_compression_format format : {heif_compression_HEVC, heif_compression_AV1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "format " << int(format) << ", orientation " << int(c.Orientation));
            QImage stored = upright.transformed(c.Stored);
            if (c.Mirrored) stored = stored.mirrored(true, false);
            const QString path = TempPath(format == heif_compression_HEVC ? "turned.heic" : "turned.avif");
            WriteFile(path, Encode(stored, format, c.Orientation));
            const Picture picture = LoadPicture(path, {}, 15, 15);
            EXPECT_EQ(picture.NaturalTwips(), QSize(64 * 15, 96 * 15));
            EXPECT_TRUE(Near(At(picture, 0.1, 0.1), Qt::green)) << Name(At(picture, 0.1, 0.1));
            EXPECT_TRUE(Near(At(picture, 0.9, 0.1), Qt::red)) << Name(At(picture, 0.9, 0.1));
            EXPECT_TRUE(Near(At(picture, 0.5, 0.4), Qt::red));
            EXPECT_TRUE(Near(At(picture, 0.5, 0.8), Qt::blue));
        }
    }
}

TEST_F(HeifPictureTest, LargerThanTheScreenIsHeldAtTheSizeItIsDrawn) {
    QImage big(1200, 800, QImage::Format_RGB32);
    big.fill(Qt::red);
    for (int y = 400; y < 800; ++y)
        for (int x = 600; x < 1200; ++x) big.setPixelColor(x, y, Qt::yellow);
    for (const heif_compression_format format : {heif_compression_HEVC, heif_compression_AV1}) {
        const QString path = TempPath(format == heif_compression_HEVC ? "big.heic" : "big.avif");
        WriteFile(path, Encode(big, format, heif_orientation_normal));
        const Picture picture = LoadPicture(path, QSize(300, 300), 15, 15);
        EXPECT_EQ(picture.NaturalTwips(), QSize(1200 * 15, 800 * 15)) << int(format);
        EXPECT_EQ(picture.Pixels().size(), QSize(300, 300)) << int(format);
        EXPECT_TRUE(Near(At(picture, 0.75, 0.75), Qt::yellow)) << int(format);
        EXPECT_TRUE(Near(At(picture, 0.25, 0.25), Qt::red)) << int(format);
    }
}

// The fixture with its 'ispe' boxes (the size of the picture and of its tiles) changed to claim
// width × height.
QByteArray Claiming(QByteArray bytes, quint32 width, quint32 height) {
    int patched = 0;
    for (qsizetype at = bytes.indexOf("ispe"); at > 0; at = bytes.indexOf("ispe", at + 4), ++patched) {
        qToBigEndian<quint32>(width, bytes.data() + at + 8);  // after the box's version and flags
        qToBigEndian<quint32>(height, bytes.data() + at + 12);
    }
    EXPECT_GT(patched, 0);
    return bytes;
}

TEST_F(HeifPictureTest, HeadersClaimingTooMuchAreRefusedBeforeDecoding) {
    for (const char* name : {"quarters.heic", "quarters.avif"}) {
        SCOPED_TRACE(name);
        const QByteArray tiny = ReadFile(Formats + "/" + name);
        // More pixels than any picture may have.
        WriteFile(TempPath("huge.heif"), Claiming(tiny, 20000, 20000));
        const QString huge = ErrorOf(TempPath("huge.heif"), QSize(1920, 1080));
        EXPECT_TRUE(huge.startsWith("Picture is too large: 20000 × 20000") || huge.startsWith("Picture file is damaged"))
            << huge.toStdString();
        EXPECT_FALSE(huge.isEmpty());
        // Fewer than that, but more than decoding may hold, since libheif decodes whole.
        WriteFile(TempPath("wide.heif"), Claiming(tiny, 12000, 9000));
        const QString wide = ErrorOf(TempPath("wide.heif"), QSize(1920, 1080));
        EXPECT_TRUE(wide.startsWith("Picture is too large to show: wide.heif is a picture of 12000 × 9000 pixels"))
            << wide.toStdString();
        // Cut short: damaged, with the file's name.
        WriteFile(TempPath("short.heic"), tiny.left(tiny.size() / 2));
        const QString cut = ErrorOf(TempPath("short.heic"));
        EXPECT_TRUE(cut.startsWith("Picture file is damaged: short.heic")) << cut.toStdString();
    }
}

// The decoder makes what the bitstream says, whatever the file's 'ispe' claims: the budget counts
// the coded size read from the decoder configuration, and the picture measures what was decoded.
TEST_F(HeifPictureTest, ASizeClaimSmallerThanTheBitstreamIsSeenThrough) {
    QImage picture(1024, 768, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (const heif_compression_format format : {heif_compression_HEVC, heif_compression_AV1}) {
        SCOPED_TRACE(int(format));
        const QByteArray honest = Encode(picture, format, heif_orientation_normal);
        const std::optional<QSize> coded = HeifLargestCodedSize(honest);
        // From the HEVC configuration's parameter sets, or the sequence header that begins the
        // AVIF's picture data (libheif writes its 'av1C' without one).
        ASSERT_TRUE(coded);
        // HEVC codes whole blocks of 8 and crops the rest.
        EXPECT_GE(coded->width(), 1024);
        EXPECT_LT(coded->width(), 1024 + 8);
        EXPECT_GE(coded->height(), 768);
        EXPECT_LT(coded->height(), 768 + 8);
        const QByteArray lying = Claiming(honest, 40, 30);
        EXPECT_EQ(HeifLargestCodedSize(lying), coded);
        WriteFile(TempPath("lying.heif"), lying);
        try {
            const Picture loaded = LoadPicture(TempPath("lying.heif"), QSize(320, 240), 15, 15);
            EXPECT_EQ(loaded.NaturalTwips(), QSize(1024 * 15, 768 * 15));
            EXPECT_LE(loaded.Pixels().width(), 320);
            EXPECT_LE(loaded.Pixels().height(), 240);
        } catch (const PlatformError& error) {
            // libheif may refuse the contradiction itself: an error, never a picture of the claim.
            EXPECT_TRUE(error.Description.startsWith("Picture file is damaged: lying.heif")) << error.Description.toStdString();
        }
    }
    // The kept fixtures: one coded block of 64 × 64 cropped to 40 × 30, and an AVIF of its own size.
    EXPECT_EQ(HeifLargestCodedSize(ReadFile(Formats + "/quarters.heic")), QSize(64, 64));
    EXPECT_EQ(HeifLargestCodedSize(ReadFile(Formats + "/quarters.avif")), QSize(40, 30));
    // A grid that claims an output of 9000 × 9000 over its 40 × 30 'ispe': libheif would make the
    // whole output in one piece, so that size is budgeted, and refused before decoding.
    QByteArray grid = ReadFile(Formats + "/quarters.heic");
    const qsizetype idat = grid.indexOf("idat");
    ASSERT_GT(idat, 0);
    ASSERT_EQ(grid.mid(idat + 4, 8), QByteArray::fromHex("000000000028001e"));  // 40 × 30, one tile
    qToBigEndian<quint16>(9000, grid.data() + idat + 8);
    qToBigEndian<quint16>(9000, grid.data() + idat + 10);
    EXPECT_EQ(HeifLargestCodedSize(grid), QSize(9000, 9000));
    WriteFile(TempPath("grid.heic"), grid);
    const QString refused = ErrorOf(TempPath("grid.heic"), QSize(1920, 1080));
    EXPECT_TRUE(refused.startsWith("Picture is too large to show: grid.heic is a picture of 9000 × 9000 pixels"))
        << refused.toStdString();
    EXPECT_FALSE(HeifLargestCodedSize(ReadFile(Formats + "/quarters.png")));
    EXPECT_FALSE(HeifLargestCodedSize(ReadFile(Formats + "/quarters.heic").left(200)));
}

// A box of type with body.
QByteArray Box(const char* type, const QByteArray& body) {
    QByteArray box(4, '\0');
    qToBigEndian<quint32>(quint32(8 + body.size()), box.data());
    return box + QByteArray(type, 4) + body;
}

// An HEVC sequence parameter set of width × height, written bit by bit, with the emulation
// prevention bytes an encoder inserts.
QByteArray SpsOf(quint32 width, quint32 height) {
    std::vector<bool> bits;
    const auto put = [&bits](quint64 value, int count) {
        // Fields wider than the value (96 bits of flags) are zeros above its 64 bits.
        for (int i = count - 1; i >= 0; --i) bits.push_back(i < 64 && ((value >> i) & 1));
    };
    const auto golomb = [&put](quint32 value) {
        const quint64 coded = quint64(value) + 1;
        int length = 0;
        while ((coded >> length) > 1) ++length;
        put(0, length);
        put(coded, length + 1);
    };
    put(0, 4);         // sps_video_parameter_set_id
    put(0, 3);         // one sub-layer
    put(1, 1);
    put(0, 88 + 8);    // profile and level, all zeros: emulation prevention needed
    golomb(0);         // sps_seq_parameter_set_id
    golomb(1);         // 4:2:0
    golomb(width);
    golomb(height);
    put(1, 1);         // the rest does not matter here
    while (bits.size() % 8) bits.push_back(false);
    QByteArray rbsp;
    for (size_t i = 0; i < bits.size(); i += 8) {
        int byte = 0;
        for (int k = 0; k < 8; ++k) byte = byte << 1 | bits[i + size_t(k)];
        rbsp.append(char(byte));
    }
    QByteArray nal("\x42\x01", 2);  // NAL type 33
    int zeros = 0;
    for (const char byte : rbsp) {
        if (zeros == 2 && quint8(byte) <= 3) {
            nal.append('\x03');
            zeros = 0;
        }
        nal.append(byte);
        zeros = byte == 0 ? zeros + 1 : 0;
    }
    return nal;
}

TEST(HeifLargestCodedSize, ReadsTheSequenceParameterSetsSize) {
    for (const QSize size : {QSize(12000, 9000), QSize(64, 64), QSize(1, 65535)}) {
        const QByteArray sps = SpsOf(quint32(size.width()), quint32(size.height()));
        QByteArray hvcc(22, '\0');
        hvcc[0] = 1;
        hvcc += char(1);                        // one array
        hvcc += char(33) + QByteArray("\0\1", 2);  // of SPS, with one NAL unit
        QByteArray length(2, '\0');
        qToBigEndian<quint16>(quint16(sps.size()), length.data());
        hvcc += length + sps;
        const QByteArray file = Box("ftyp", "heic\0\0\0\0mif1heic") +
                                Box("meta", QByteArray(4, '\0') + Box("hdlr", QByteArray(24, '\0')) +
                                                Box("iprp", Box("ipco", Box("ispe", QByteArray(12, '\0')) + Box("hvcC", hvcc))));
        EXPECT_EQ(HeifLargestCodedSize(file), size);
        // Cut inside the parameter set: no size rather than a wrong one.
        EXPECT_FALSE(HeifLargestCodedSize(file.left(file.size() - sps.size() + 4))) << size.width();
    }
}

TEST(HeifDecodeBytes, TheCodecsPlanesAndTheRgbPicture) {
    EXPECT_EQ(HeifDecodeBytes(QSize(100, 10), 8, 8, false), 1000 * 3 + 1000 * 3);
    EXPECT_EQ(HeifDecodeBytes(QSize(100, 10), 10, 10, false), 1000 * 6 + 1000 * 3);
    EXPECT_EQ(HeifDecodeBytes(QSize(100, 10), 8, 8, true), 1000 * 4 + 1000 * 4);
    // A 48-megapixel 8-bit phone photo loads; the same in 10 bits does not.
    EXPECT_LE(HeifDecodeBytes(QSize(8064, 6048), 8, 8, false), MaxHeifDecodeBytes);
    EXPECT_GT(HeifDecodeBytes(QSize(8064, 6048), 10, 10, false), MaxHeifDecodeBytes);
}

}  // namespace
