#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <QColor>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

// A loaded picture: its natural size (in twips, the unit every window of the product measures in)
// and its pixels. Raster pictures are decoded no larger than they will be drawn; metafiles keep
// their drawing and are rendered at the size they are drawn. Callers always speak natural twips.
class Picture {
public:
    Picture() = default;

    bool IsEmpty() const { return NaturalSize.isEmpty(); }

    // The picture's own size in twips: upright for photos that carry an orientation.
    QSize NaturalTwips() const { return NaturalSize; }

    // The pixels decoded (may be smaller than the natural size; empty for a metafile not yet prepared).
    const QImage& Pixels() const { return Raster; }

    bool IsMetafile() const { return Metafile != nullptr; }

    // Makes a metafile ready to be drawn at pixels: it is rendered at that size once.
    // Raster pictures need nothing.
    void PrepareForSize(QSize pixels);
    // A metafile drawn as LoadPictureFitted draws it: at its natural size, or at decodeSize's
    // size for it when that is smaller.
    void PrepareFitted(const std::function<QSize(QSize)>& decodeSize, double twipsPerPixelX, double twipsPerPixelY);

    // Paints the part source (natural twips) of the picture into target (the painter's pixels),
    // scaled to fill it: the product's paint-picture operation.
    void Draw(QPainter& painter, const QRectF& target, const QRectF& sourceTwips) const;

    // The same picture measured as twips and held at pixels: a picture too large for the window is
    // shown whole at a smaller size, copied at one scale from then on.
    Picture ShownAt(QSize twips, QSize pixels) const;

    // A picture of given pixels whose natural size is pixels × twips per pixel.
    static Picture FromImage(QImage image, double twipsPerPixelX, double twipsPerPixelY);
    // A picture decoded smaller than it is: measured by its natural size in pixels, held at image.
    static Picture FromDecoded(QImage image, QSize naturalPixels, double twipsPerPixelX, double twipsPerPixelY);

private:
    friend Picture ReadPicture(const QString&, const std::function<QSize(QSize)>&, double, double, bool);
    QSize NaturalSize;
    QImage Raster;
    // A small picture of one colour (the black erasing picture) is drawn as a fill, at any size.
    std::optional<QColor> Solid;
    std::shared_ptr<const QByteArray> Metafile;
};

// Qt's limit for one decoded image, in megabytes, set explicitly: what is actually decoded, after
// scaling to the screen, must fit in it.
constexpr int PictureAllocationLimitMB = 256;

// A picture whose header claims more pixels than this is refused before anything is decoded:
// a 50-megapixel photo loads (scaled down as it decodes), a file claiming 60 000 × 60 000 does not.
constexpr double MaxNaturalMegapixels = 256;

// A picture file larger than this is refused unread: it is the most a show file can carry in all,
// a hundred-megapixel camera's JPEG is about a third of it, and a picture other than a JPEG is read
// whole before it is decoded, so memory stays bounded and a slide never waits on gigabytes.
constexpr qint64 MaxPictureFileBytes = 100'000'000;

// The memory one picture's decoder may take, whatever the format: the same for every decoder
// (a progressive JPEG's coefficients, the full-size buffer of a PNG, TIFF or GIF reader that can
// only decode whole, a decoder's output at the size it decodes). With the scaled copy and the
// show's own pixels beside it, a slide stays far below 400 MB.
constexpr qint64 DecodeBudgetBytes = qint64(128) << 20;

// What a decoder will hold for a picture of natural pixels (upright) decoded at decoded pixels,
// bytesPerPixel each, checked before a byte is decoded: over DecodeBudgetBytes it throws "Picture
// is too large to show: NAME is W × H pixels, which needs N MB to decode (at most 128 MB)". A
// decoder that can decode scaled passes the size it decodes at; one that cannot, the natural size.
void HoldToDecodeBudget(const QString& name, QSize natural, QSize decoded, int bytesPerPixel);

// The size in pixels a picture of natural pixels (upright) is decoded at: what it will be drawn at.
// The result is never larger than the picture; an empty one decodes it whole.
using DecodeRule = std::function<QSize(QSize natural)>;

// Decodes a raster picture from its bytes (path names it in error messages).
Picture LoadRaster(const QString& path, const QByteArray& bytes, QSize drawSize, double twipsPerPixelX,
                   double twipsPerPixelY);
Picture LoadRaster(const QString& path, const QByteArray& bytes, const DecodeRule& decodeSize, double twipsPerPixelX,
                   double twipsPerPixelY);

// Loads a picture file. drawSize is the largest size in pixels at which it will be drawn (the
// screen, for a show); an empty size decodes it whole. Throws PlatformError with a description
// a user understands when the file is missing, unreadable, of an unknown or damaged format, or too large.
Picture LoadPicture(const QString& path, QSize drawSize, double twipsPerPixelX, double twipsPerPixelY);
// The same, decoded at the size decodeSize gives for the picture's natural size, which is known
// only once its header is read (a box of its own proportions, say): one scale, where it decodes.
Picture LoadPictureFitted(const QString& path, const DecodeRule& decodeSize, double twipsPerPixelX, double twipsPerPixelY);
// The same, but a metafile is only read, not drawn: the caller draws it (PrepareForSize) at the
// size it will be shown, which a metafile can be drawn at larger than its own.
Picture ReadPictureFitted(const QString& path, const DecodeRule& decodeSize, double twipsPerPixelX, double twipsPerPixelY);

// The size at which a picture of natural pixels is decoded for drawing into a box of drawSize: a
// picture is drawn whole into its box, so each side larger than the box is decoded at the box's
// side and no larger (a wide panorama squeezed into the screen's width keeps its full height);
// never enlarged. The pixels then need no second scale to be drawn.
QSize DecodeSize(QSize natural, QSize drawSize);
