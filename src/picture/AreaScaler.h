#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Scales a picture of 32-bit pixels down by averaging the area each output pixel covers, taking
// the source one row at a time as a decoder delivers it and writing each output row as soon as its
// last source row has arrived. A decoded photo therefore never needs a buffer of its own beside
// the scaled picture: the decoder's rows pass through a strip of a few kilobytes.
//
// Each byte of a pixel is averaged on its own (the four bytes of BGRX or XRGB alike); a byte that
// is the same in every source pixel stays exactly that value, so the opaque byte of RGB32 stays 0xFF.
// Weights are 1/256 of an output pixel along each side, spread so that every output pixel's weights
// add up to exactly one.
class AreaScaler {
public:
    // Both output sides at least 1 and at most the source's. Output rows go to
    // destination + y * destinationStride.
    AreaScaler(int sourceWidth, int sourceHeight, int width, int height, std::uint8_t* destination,
               std::ptrdiff_t destinationStride);
    // The same, each output row written where rowAt(y) says as it is finished (rows come in order,
    // each asked for once): a picture turned by its orientation is written turned, through a strip.
    using RowTarget = std::function<std::uint8_t*(int y)>;
    AreaScaler(int sourceWidth, int sourceHeight, int width, int height, RowTarget rowAt);

    // The next source row, sourceWidth pixels of 4 bytes. Rows past the source's height are ignored.
    void AddRow(const std::uint8_t* row);

    int RowsAdded() const { return SourceRow; }

    // Whether scalers made from now on work out their sums 256 bits a step where the processor has
    // AVX2 (the default); the 128-bit steps give the same bytes. Returns the choice before.
    static bool UseWideSteps(bool use);

private:
    void AddWeighted(std::uint16_t* sums, const std::uint8_t* row, std::size_t count, std::uint16_t weight, bool add) const;
    void EmitRow(int y, const std::uint16_t* sums) const;

    int SourceWidth, SourceHeight, Width;
    bool Wide = false;  // 256-bit steps, decided once for the whole picture
    std::uint8_t* Destination;
    std::ptrdiff_t DestinationStride;
    RowTarget RowAt;  // where set, in place of Destination

    // How one source row (or column) spreads over the output rows (or columns): into Index with
    // weight First and into Index + 1 with weight Second (0 when it lies inside one of them);
    // Completes when nothing after it reaches Index.
    struct Spread {
        int Index;
        std::uint16_t First, Second;
        bool Completes;
    };
    static std::vector<Spread> SpreadOf(int source, int output);
    std::vector<Spread> Rows;  // down
    // Across: every output pixel reads the same number of source pixels (Taps, even), from
    // TapStart[x] on, with a weight for each (0 for those beyond what it covers), each weight four
    // times over, once for each byte of the pixel.
    int Taps = 0;
    std::vector<int> TapStart;
    std::vector<std::uint16_t> TapWeights;
    // The same weights for the 256-bit steps (only when those are taken), in the order they read
    // them: eight output pixels at a time, each tap pair's two weights side by side for each byte.
    // TapStart then runs on to a whole number of eights, the last pixel's start repeated.
    std::vector<std::uint16_t> GroupWeights;

    // The weighted sums of the source rows so far for the output row in progress and the next one
    // (a source row on their border counts towards both): 4 bytes a source pixel, at most 255 × 256
    // (kept less 32768, modulo 2^16, by the 256-bit steps). Past the row's end they stay zero. Each
    // holds nothing to add to until a row is written into it.
    std::vector<std::uint16_t> Current, Next;
    bool CurrentHoldsRows = false, NextHoldsRows = false;
    int SourceRow = 0;
};
