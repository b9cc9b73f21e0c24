#pragma once

#include <cstddef>
#include <cstdint>

// Enlarges a picture of 32-bit pixels (RGB32, or premultiplied ARGB32) to a size at least its own
// on each side, each output pixel blended from the 2 × 2 source pixels around its centre: the same
// bytes as QImage's smooth scaling makes when it enlarges. Any rectangle of the output is worked out
// on its own, straight from the source, by the same arithmetic wherever it lies, so the cells of a
// block transition drawn one at a time meet without seams and add up to the whole enlargement: a
// picture smaller than its box is drawn into the box's own pixels, with no enlarged copy of it held
// anywhere. One thread, the caller's.
//
// Along each side, output pixel i's centre falls on source position (i + 0.5) × source / output
// − 0.5, worked out in 1/65536 of a source pixel from a step rounded down to that unit. The source
// pixel at or left of it and the next one are blended by the top 8 bits of the fraction, down first
// and then across, each blend rounded down to whole bytes. Where a centre lies before the first
// source pixel's centre or at or after the last one's, that edge pixel is taken as it is; a side
// of the output as long as the source's is therefore a plain copy along it. Each byte of a pixel
// is blended on its own: a byte that is the same in all four source pixels stays that value, so
// the opaque byte of RGB32 stays 0xFF.
class Enlarger {
public:
    // The source's rows lie sourceStride bytes apart. Output sides at least the source's (Enlarges).
    Enlarger(const std::uint8_t* source, std::ptrdiff_t sourceStride, int sourceWidth, int sourceHeight, int width, int height);

    // Whether a picture of the first size can be enlarged to the second: both sides at least 1 and
    // at least the source's.
    static bool Enlarges(int sourceWidth, int sourceHeight, int width, int height);

    // Output pixels [x, x + w) × [y, y + h) (clipped to the output) to destination, which holds the
    // rectangle's top-left pixel, rows destinationStride bytes apart.
    void Draw(int x, int y, int w, int h, std::uint8_t* destination, std::ptrdiff_t destinationStride) const;

    // Whether drawing works 256 bits a step where the processor has AVX2 (the default); the 128-bit
    // steps give the same bytes. Returns the choice before.
    static bool UseWideSteps(bool use);

private:
    // Where each output pixel along one side takes its source pixels from.
    struct Side {
        std::int64_t First = 0, Step = 0;  // position of output pixel 0's centre, and the step, in 1/65536
        int Source = 0, Output = 0;
        int Index(int i) const;   // the source pixel at or before the centre (at least 0)
        int Weight(int i) const;  // the next one's share, in 1/256; 0 at the edges
    };
    static Side SideOf(int source, int output);

    const std::uint8_t* Source;
    std::ptrdiff_t SourceStride;
    Side Across, Down;
};
