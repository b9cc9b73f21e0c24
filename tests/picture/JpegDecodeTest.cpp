// A progressive JPEG decodes to the same bytes as libjpeg-turbo gives on its own, also into the
// pixels of the picture before it, and to the same picture as its baseline twin at a reduced scale;
// giving back its coefficients' pages as the decode passes them changes no byte, whatever its
// sampling, scale or orientation, and a file cut short keeps what it has; a picture stored in
// another orientation is written upright as it decodes, to the same bytes as its stored decode
// turned afterwards; odd sides decode at each scale's edge as libjpeg rounds them.
#include "picture/JpegPicture.h"
#include "picture/RecycledImage.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace {

// Busy content, so that every block has coefficients: noise over a few colour bands.
QImage Busy(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(36);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int(random.bounded(64));
            row[x] = qRgb((x * 255 / width + n) & 255, (y * 255 / height + n) & 255, ((x + y) / 7 + n) & 255);
        }
    }
    return image;
}

QByteArray Jpeg(const QImage& image, bool progressive) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

struct Errors {
    jpeg_error_mgr Base{};
    std::jmp_buf Jump{};
};

// libjpeg-turbo's own decode at full size, into the same 32-bit layout, nothing else asked of it.
std::vector<unsigned char> Plain(const QByteArray& jpeg, int& width, int& height) {
    jpeg_decompress_struct decoder{};
    Errors errors;
    decoder.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = [](j_common_ptr info) { std::longjmp(reinterpret_cast<Errors*>(info->err)->Jump, 1); };
    std::vector<unsigned char> pixels;
    if (setjmp(errors.Jump) != 0) {
        jpeg_destroy_decompress(&decoder);
        ADD_FAILURE() << "libjpeg failed";
        return {};
    }
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(jpeg.constData()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&decoder, TRUE);
    decoder.out_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_start_decompress(&decoder);
    width = int(decoder.output_width);
    height = int(decoder.output_height);
    pixels.resize(std::size_t(width) * 4 * std::size_t(height));
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = pixels.data() + std::size_t(decoder.output_scanline) * std::size_t(width) * 4;
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return pixels;
}

// A JPEG of image made by libjpeg itself, in the sampling asked for (Qt's writer gives 4:2:0
// whatever its quality), progressive or baseline: the sampling changes how it decodes at a
// reduced scale and how its coefficients are laid out.
enum class Sampling { S420, S422, S444, Gray };

QByteArray LibjpegJpeg(const QImage& image, Sampling sampling, bool progressive) {
    jpeg_compress_struct encoder{};
    Errors errors;
    encoder.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = [](j_common_ptr info) { std::longjmp(reinterpret_cast<Errors*>(info->err)->Jump, 1); };
    unsigned char* out = nullptr;
    unsigned long size = 0;
    if (setjmp(errors.Jump) != 0) {
        jpeg_destroy_compress(&encoder);
        std::free(out);
        ADD_FAILURE() << "libjpeg failed to encode";
        return {};
    }
    jpeg_create_compress(&encoder);
    jpeg_mem_dest(&encoder, &out, &size);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    encoder.image_width = JDIMENSION(rgb.width());
    encoder.image_height = JDIMENSION(rgb.height());
    encoder.input_components = 4;
    encoder.in_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, 90, TRUE);
    if (sampling == Sampling::Gray) jpeg_set_colorspace(&encoder, JCS_GRAYSCALE);
    encoder.comp_info[0].h_samp_factor = sampling == Sampling::S420 || sampling == Sampling::S422 ? 2 : 1;
    encoder.comp_info[0].v_samp_factor = sampling == Sampling::S420 ? 2 : 1;
    if (progressive) jpeg_simple_progression(&encoder);
    jpeg_start_compress(&encoder, TRUE);
    while (encoder.next_scanline < encoder.image_height) {
        auto row = const_cast<JSAMPROW>(rgb.constScanLine(int(encoder.next_scanline)));
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

// How many pixels of two pictures differ (all of them when their sizes do).
int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) differ += (p[x] & 0xffffff) != (q[x] & 0xffffff);
    }
    return differ;
}

TEST(JpegDecode, ProgressivePictureGivesLibjpegsOwnBytesAlsoIntoReusedPixels) {
    // 2400 x 1200: large enough that its pixels are kept for the next picture.
    const QByteArray jpeg = Jpeg(Busy(2400, 1200), true);
    const std::optional<JpegFrame> frame =
        ReadJpegFrame(reinterpret_cast<const unsigned char*>(jpeg.constData()), std::size_t(jpeg.size()));
    ASSERT_TRUE(frame && frame->MultiScan);
    int width = 0, height = 0;
    const std::vector<unsigned char> expected = Plain(jpeg, width, height);
    ASSERT_EQ(QSize(width, height), QSize(2400, 1200));
    const auto* data = reinterpret_cast<const unsigned char*>(jpeg.constData());
    for (int round = 0; round < 3; ++round) {
        // Each round after the first decodes into the pixels the one before left, scribbled over.
        QImage decoded = DecodeJpeg(data, std::size_t(jpeg.size()), QSize(), QStringLiteral("busy.jpg"));
        ASSERT_EQ(decoded.size(), QSize(2400, 1200));
        int differ = 0;
        for (int y = 0; y < height; ++y) {
            const auto* got = reinterpret_cast<const QRgb*>(decoded.constScanLine(y));
            const auto* want = reinterpret_cast<const uint32_t*>(expected.data() + std::size_t(y) * std::size_t(width) * 4);
            for (int x = 0; x < width; ++x) differ += (got[x] & 0xffffff) != (want[x] & 0xffffff);
        }
        EXPECT_EQ(differ, 0) << "round " << round;
        decoded.fill(qRgb(200, 10, 90));
    }
    EXPECT_GE(RecycledImageBytes(), std::size_t(2400) * 1200 * 4);
}

TEST(JpegDecode, ProgressivePictureAtAReducedScaleMatchesTheSameDecodeOfItsBaselineTwin) {
    // The same picture, progressive and not, decoded for a smaller box: libjpeg gives the same
    // coefficients either way, so the two pictures are the same.
    const QImage picture = Busy(1600, 1200);
    const QByteArray progressive = Jpeg(picture, true), baseline = Jpeg(picture, false);
    const QImage a = DecodeJpeg(reinterpret_cast<const unsigned char*>(progressive.constData()), std::size_t(progressive.size()),
                                QSize(700, 500), QStringLiteral("p.jpg"));
    const QImage b = DecodeJpeg(reinterpret_cast<const unsigned char*>(baseline.constData()), std::size_t(baseline.size()),
                                QSize(700, 500), QStringLiteral("b.jpg"));
    ASSERT_EQ(a.size(), QSize(700, 500));
    EXPECT_EQ(a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32));
}

TEST(JpegDecode, CoefficientsGivenBackAsTheDecodePassesThemChangeNoByte) {
    // Odd sides, so that the last block rows and MCUs are partly padding; large enough that each
    // component's coefficients pass a megabyte, which is given back a megabyte at a time.
    const QImage picture = Busy(1203, 901);
    const struct {
        const char* Name;
        Sampling How;
    } samplings[] = {{"4:2:0", Sampling::S420}, {"4:2:2", Sampling::S422}, {"4:4:4", Sampling::S444}, {"grey", Sampling::Gray}};
    // At libjpeg's 1/1, 1/2 and 1/8, and reduced further by the area scaler; one turned.
    const struct {
        const char* Name;
        QSize Draw;
        QImageIOHandler::Transformations How;
    } draws[] = {{"whole", QSize(), QImageIOHandler::TransformationNone},
                 {"halved", QSize(602, 451), QImageIOHandler::TransformationNone},
                 {"an eighth", QSize(151, 113), QImageIOHandler::TransformationNone},
                 {"area-scaled", QSize(500, 350), QImageIOHandler::TransformationNone},
                 {"area-scaled and turned", QSize(500, 350), QImageIOHandler::TransformationRotate90}};
    for (const auto& sampling : samplings) {
        const QByteArray whole = LibjpegJpeg(picture, sampling.How, true);
        ASSERT_FALSE(whole.isEmpty());
        int width = 0, height = 0;
        const std::vector<unsigned char> plain = Plain(whole, width, height);
        ASSERT_EQ(QSize(width, height), QSize(1203, 901));
        const QImage libjpegs(plain.data(), width, height, width * 4, QImage::Format_RGB32);
        // Cut short in its first scans (rows never written: libjpeg's zeros) and in a later one
        // (the missing bands of coefficients smoothed from the rows around each block).
        const struct {
            const char* Name;
            QByteArray Bytes;
        } files[] = {{"whole", whole}, {"cut in its first scans", whole.left(whole.size() / 12)},
                     {"cut in a later scan", whole.left(whole.size() * 2 / 3)}};
        for (const auto& file : files) {
            const auto* data = reinterpret_cast<const unsigned char*>(file.Bytes.constData());
            for (const auto& draw : draws) {
                // A file cut short at every scale would only repeat the whole file's cases.
                if (file.Bytes.size() != whole.size() && (draw.Draw == QSize(602, 451) || draw.How)) continue;
                SCOPED_TRACE(std::string(sampling.Name) + ", " + file.Name + ", " + draw.Name);
                GiveBackJpegCoefficients(false);
                const QImage kept = DecodeJpeg(data, std::size_t(file.Bytes.size()), draw.Draw, "busy.jpg", draw.How).copy();
                EXPECT_EQ(JpegCoefficientBytesGivenBack(), 0u);
                GiveBackJpegCoefficients(true);
                QImage givenBack = DecodeJpeg(data, std::size_t(file.Bytes.size()), draw.Draw, "busy.jpg", draw.How);
                // A megabyte or more of the luma's 2.2 MB of coefficients at least.
                EXPECT_GE(JpegCoefficientBytesGivenBack(), std::size_t(1) << 20);
                ASSERT_FALSE(kept.isNull());
                EXPECT_EQ(Differing(givenBack, kept), 0);
                if (file.Bytes.size() == whole.size() && draw.Draw.isEmpty() && !draw.How) {
                    EXPECT_EQ(Differing(givenBack, libjpegs), 0);
                }
                // What a cut file has is still shown: its first scans give the picture's colours
                // everywhere, if not its detail.
                if (file.Bytes.size() != whole.size() && draw.Draw.isEmpty() && !draw.How) {
                    qint64 off = 0;
                    for (int y = 0; y < height; y += 16) {
                        const auto* got = reinterpret_cast<const QRgb*>(givenBack.constScanLine(y));
                        const auto* want = reinterpret_cast<const QRgb*>(libjpegs.constScanLine(y));
                        for (int x = 0; x < width; x += 16) off += std::abs(qGreen(got[x]) - qGreen(want[x]));
                    }
                    EXPECT_LT(double(off) / double((height / 16 + 1) * (width / 16 + 1)), 40.0);
                }
                // The next decode goes into these pixels: scribbled over, as a slide leaves them.
                givenBack.fill(qRgb(200, 10, 90));
            }
        }
    }
    GiveBackJpegCoefficients(true);
}

// What Qt's reader does with a file's orientation, applied to the picture decoded as stored:
// mirrored and flipped, then turned a quarter clockwise.
QImage TurnedAfterwards(QImage image, QImageIOHandler::Transformations how) {
    image = std::move(image).mirrored(how.testFlag(QImageIOHandler::TransformationMirror), how.testFlag(QImageIOHandler::TransformationFlip));
    if (how.testFlag(QImageIOHandler::TransformationRotate90)) image = image.transformed(QTransform().rotate(90));
    return image.convertToFormat(QImage::Format_RGB32);
}

TEST(JpegDecode, OddSidesDecodeAtEachScalesEdgeToTheSizeAskedAndLookLikeTheWholeDecodeScaled) {
    // 1001 × 749 in 4:2:0, 4:2:2 and 4:4:4 colour: each of libjpeg's reduced
    // scales asked for exactly its rounded-up sides, which the picture is then decoded at and not
    // averaged, and for a pixel more on either side, which takes the next scale and the area
    // scaler; straight and turned. libjpeg's own sides must be the plan's, or the decode is
    // refused, and the picture must be the whole decode scaled smoothly by Qt, within a little.
    QImage source(1001, 749, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x * 255 / 1001, y * 255 / 749, ((x / 100 + y / 100) % 2) * 200 + 20));
    for (const Sampling sampling : {Sampling::S420, Sampling::S422, Sampling::S444}) {
        const QByteArray jpeg = LibjpegJpeg(source, sampling, false);
        ASSERT_FALSE(jpeg.isEmpty());
        const auto* data = reinterpret_cast<const unsigned char*>(jpeg.constData());
        const QImage whole = DecodeJpeg(data, std::size_t(jpeg.size()), QSize(), "odd.jpg").convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(whole.size(), source.size());
        for (const int denominator : {8, 4, 2}) {
            const QSize edge((1001 + denominator - 1) / denominator, (749 + denominator - 1) / denominator);
            for (const QSize asked : {edge, edge + QSize(1, 0), edge + QSize(0, 1)}) {
                for (const auto how : {QImageIOHandler::TransformationNone, QImageIOHandler::TransformationRotate90}) {
                    SCOPED_TRACE(testing::Message() << "sampling " << int(sampling) << " asked " << asked.width() << "x" << asked.height()
                                                    << (how == QImageIOHandler::TransformationNone ? "" : " turned"));
                    const QImage decoded = DecodeJpeg(data, std::size_t(jpeg.size()), asked, "odd.jpg", how);
                    const QImage reference = TurnedAfterwards(whole.scaled(asked, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), how);
                    ASSERT_EQ(decoded.size(), reference.size());
                    qint64 difference = 0;
                    for (int y = 0; y < decoded.height(); ++y)
                        for (int x = 0; x < decoded.width(); ++x) difference += std::abs(qGray(decoded.pixel(x, y)) - qGray(reference.pixel(x, y)));
                    EXPECT_LT(double(difference) / (decoded.width() * decoded.height()), 3.0);
                }
            }
        }
    }
}

TEST(JpegDecode, EveryOrientationIsWrittenUprightToTheBytesOfItsStoredDecodeTurned) {
    // Odd sides, so strips and blocks end short; sizes drawn as stored (straight, no scaling),
    // reduced by the area scaler, at libjpeg's own 1/2 and 1/4, and below them; the larger
    // picture (progressive) is decoded into kept pixels, scribbled over in between.
    struct Case {
        QSize Stored;
        bool Progressive;
        std::vector<QSize> Draws;
    };
    const Case cases[] = {
        {QSize(203, 117), false, {QSize(), QSize(150, 90), QSize(102, 59), QSize(51, 30), QSize(40, 25)}},
        {QSize(1030, 701), true, {QSize(), QSize(700, 500), QSize(515, 351)}},
    };
    for (const Case& c : cases) {
        const QByteArray jpeg = Jpeg(Busy(c.Stored.width(), c.Stored.height()), c.Progressive);
        const auto* data = reinterpret_cast<const unsigned char*>(jpeg.constData());
        for (int t = 0; t < 8; ++t) {
            const auto how = QImageIOHandler::Transformations(t);
            for (const QSize draw : c.Draws) {
                SCOPED_TRACE(testing::Message() << c.Stored.width() << "x" << c.Stored.height() << " orientation " << t << " drawn "
                                                << draw.width() << "x" << draw.height());
                const QImage expected = TurnedAfterwards(DecodeJpeg(data, std::size_t(jpeg.size()), draw, "busy.jpg"), how);
                QImage upright = DecodeJpeg(data, std::size_t(jpeg.size()), draw, "busy.jpg", how);
                ASSERT_EQ(upright.size(), expected.size());
                int differ = 0;
                for (int y = 0; y < upright.height(); ++y) {
                    const auto* got = reinterpret_cast<const QRgb*>(upright.constScanLine(y));
                    const auto* want = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
                    for (int x = 0; x < upright.width(); ++x) differ += got[x] != want[x];
                }
                EXPECT_EQ(differ, 0);
                upright.fill(qRgb(200, 10, 90));
            }
        }
    }
}

}  // namespace
