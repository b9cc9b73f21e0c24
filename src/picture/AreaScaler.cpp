#include "picture/AreaScaler.h"

#include "picture/WideSteps.h"

#include <algorithm>
#include <cassert>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

// Whether these loops take their 256-bit steps or their 128-bit ones (the same bytes).
WideSteps Steps;

constexpr int Unit = 256;  // one output pixel's worth of weight along one side

// Where source position i falls on the output, in 1/256 of an output pixel, rounded: the weights
// of consecutive positions then add up to exactly one output pixel each. Output pixels are never
// narrower than a source pixel, so a source pixel reaches into at most two of them.
int At(std::int64_t i, int source, int output) { return int((i * output * Unit + source / 2) / source); }

// sums[i] = weight × row[i] for count bytes (count a multiple of 4), or += when the sums already
// hold rows: the first row of an output row is written, not added to zeros written before it.
void Accumulate(std::uint16_t* __restrict sums, const std::uint8_t* __restrict row, std::size_t count, std::uint16_t weight,
                bool add) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), w = _mm_set1_epi16(short(weight));
    const __m128i keep = add ? _mm_set1_epi16(-1) : zero;
    for (; i + 16 <= count; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        auto* at = reinterpret_cast<__m128i*>(sums + i);
        _mm_storeu_si128(at, _mm_add_epi16(_mm_and_si128(_mm_loadu_si128(at), keep), _mm_mullo_epi16(_mm_unpacklo_epi8(bytes, zero), w)));
        _mm_storeu_si128(at + 1,
                         _mm_add_epi16(_mm_and_si128(_mm_loadu_si128(at + 1), keep), _mm_mullo_epi16(_mm_unpackhi_epi8(bytes, zero), w)));
    }
#endif
    for (; i < count; ++i) sums[i] = std::uint16_t((add ? sums[i] : 0) + weight * row[i]);
}

// Output pixels [x, width) of one row: each the sum of its taps' sums times their weights.
void EmitPixels(std::uint8_t* out, const std::uint16_t* sums, const int* tapStart, const std::uint16_t* weights, int x,
                int width, int taps) {
    weights += std::size_t(x) * std::size_t(taps) * 4;
    for (; x < width; ++x) {
        const std::uint16_t* from = sums + std::size_t(tapStart[x]) * 4;
#if defined(__SSE2__)
        // Two source pixels a step: their sums (8 × 16 bits) times their weights, widened to 32 bits.
        __m128i total = _mm_setzero_si128();
        for (int t = 0; t < taps; t += 2, from += 8, weights += 8) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights));
            const __m128i low = _mm_mullo_epi16(s, w), high = _mm_mulhi_epu16(s, w);
            total = _mm_add_epi32(total, _mm_add_epi32(_mm_unpacklo_epi16(low, high), _mm_unpackhi_epi16(low, high)));
        }
        total = _mm_srli_epi32(_mm_add_epi32(total, _mm_set1_epi32(Unit * Unit / 2)), 16);
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(total, total), total);
        const int pixel = _mm_cvtsi128_si32(packed);
        std::copy_n(reinterpret_cast<const std::uint8_t*>(&pixel), 4, out + std::size_t(x) * 4);
#else
        std::uint32_t total[4] = {};
        for (int t = 0; t < taps; ++t, from += 4, weights += 4)
            for (int c = 0; c < 4; ++c) total[c] += std::uint32_t(weights[c]) * from[c];
        for (int c = 0; c < 4; ++c) out[std::size_t(x) * 4 + std::size_t(c)] = std::uint8_t((total[c] + Unit * Unit / 2) >> 16);
#endif
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define GH_AREA_SCALER_AVX2 1

// Accumulate for the 256-bit steps, 32 bytes a step. These sums are kept less 32768 (modulo 2^16:
// the first row of an output row starts them from 0x8000, with no load of what they held), the
// form EmitGroupsAvx2 multiplies them in. A source row on the border of two output rows goes in two
// passes: one pass into both sums, reading the row once, was faster on rows fed from a few kept in
// the cache, but slower in a real decode of a 4000-pixel-wide photo (its three rows no longer fit
// the first-level cache beside the decoder's own).
__attribute__((target("avx2"))) void AccumulateAvx2(std::uint16_t* __restrict sums, const std::uint8_t* __restrict row,
                                                     std::size_t count, std::uint16_t weight, bool add) {
    std::size_t i = 0;
    const __m256i w = _mm256_set1_epi16(short(weight));
    if (add) {
        for (; i + 16 <= count; i += 16) {
            const __m256i wide = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)));
            auto* at = reinterpret_cast<__m256i*>(sums + i);
            _mm256_storeu_si256(at, _mm256_add_epi16(_mm256_loadu_si256(at), _mm256_mullo_epi16(wide, w)));
        }
    } else {
        const __m256i start = _mm256_set1_epi16(short(0x8000));
        for (; i + 16 <= count; i += 16) {
            const __m256i wide = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + i), _mm256_add_epi16(start, _mm256_mullo_epi16(wide, w)));
        }
    }
    for (; i < count; ++i) sums[i] = std::uint16_t((add ? sums[i] : 0x8000) + weight * row[i]);
}

// Output pixels in groups of eight, the same bytes as EmitPixels. A pixel's sums are Σ weight ×
// byte with the weights adding up to Unit, so at most 255 × 256: as signed 16 bits they would
// overflow, but less 32768 they fit (AccumulateAvx2 keeps them so), and _mm256_madd_epi16 then
// multiplies two taps' sums by their weights and adds them in one step. Each output pixel's weights add up to Unit too, so the 32768
// taken off every sum takes off 32768 × Unit from its total, put back with the rounding.
// Register k holds pixels x + k and x + k + 4, one in each 128-bit half: packing the four
// registers' totals then leaves the eight pixels in order. The weights are laid out in the order
// the loop reads them (GroupWeights), each tap pair's two weights side by side for each byte.
template <int FixedTaps>
__attribute__((target("avx2"))) void EmitGroupsAvx2(std::uint8_t* out, const std::uint16_t* sums, const int* tapStart,
                                                     const std::uint16_t* weights, int width, int runtimeTaps) {
    const int pairs = (FixedTaps != 0 ? FixedTaps : runtimeTaps) / 2;
    // Within each half: the two taps' sums of one byte side by side, byte by byte.
    const __m256i interleave = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,  //
                                                0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m256i restore = _mm256_set1_epi32(32768 * Unit + Unit * Unit / 2);
    for (int x = 0; x < width; x += 8) {
        const std::uint16_t* from[8];
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) from[k] = sums + std::size_t(tapStart[x + k]) * 4;
        __m256i total[4];
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) total[k] = _mm256_setzero_si256();
#pragma GCC unroll 4
        for (int p = 0; p < pairs; ++p) {
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k, weights += 16) {
                const __m256i s = _mm256_inserti128_si256(
                    _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from[k] + p * 8))),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(from[k + 4] + p * 8)), 1);
                const __m256i paired = _mm256_shuffle_epi8(s, interleave);
                const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights));
                total[k] = _mm256_add_epi32(total[k], _mm256_madd_epi16(paired, w));
            }
        }
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) total[k] = _mm256_srli_epi32(_mm256_add_epi32(total[k], restore), 16);
        const __m256i pixels = _mm256_packus_epi16(_mm256_packs_epi32(total[0], total[1]), _mm256_packs_epi32(total[2], total[3]));
        if (x + 8 <= width) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + std::size_t(x) * 4), pixels);
        } else {  // the last pixels of a row whose width is no multiple of eight
            alignas(32) std::uint8_t last[32];
            _mm256_store_si256(reinterpret_cast<__m256i*>(last), pixels);
            std::copy_n(last, std::size_t(width - x) * 4, out + std::size_t(x) * 4);
        }
    }
}

void EmitPixelsAvx2(std::uint8_t* out, const std::uint16_t* sums, const int* tapStart, const std::uint16_t* weights, int width,
                    int taps) {
    if (taps == 2) return EmitGroupsAvx2<2>(out, sums, tapStart, weights, width, taps);
    if (taps == 4) return EmitGroupsAvx2<4>(out, sums, tapStart, weights, width, taps);
    EmitGroupsAvx2<0>(out, sums, tapStart, weights, width, taps);
}
#endif

}  // namespace

std::vector<AreaScaler::Spread> AreaScaler::SpreadOf(int source, int output) {
    std::vector<Spread> spreads(static_cast<std::size_t>(source));
    for (int i = 0; i < source; ++i) {
        const int begin = At(i, source, output), end = At(i + 1, source, output);
        // Reduced 512 times or more, the last source pixels round to nothing at the far end: they
        // belong to the last output pixel, with no weight, and complete nothing a second time.
        const int index = std::min(begin / Unit, output - 1), border = (index + 1) * Unit;
        spreads[std::size_t(i)] = {index, std::uint16_t(std::min(end, border) - begin), std::uint16_t(std::max(0, end - border)),
                                   end >= border && end > begin};
    }
    return spreads;
}

AreaScaler::AreaScaler(int sourceWidth, int sourceHeight, int width, int height, std::uint8_t* destination,
                       std::ptrdiff_t destinationStride)
    : SourceWidth(sourceWidth), SourceHeight(sourceHeight), Width(width), Destination(destination),
      DestinationStride(destinationStride), Rows(SpreadOf(sourceHeight, height)) {
#if defined(GH_AREA_SCALER_AVX2)
    Wide = Steps.Use();
#endif
    assert(width >= 1 && height >= 1 && width <= sourceWidth && height <= sourceHeight);

    // Across, the source pixels each output pixel touches; then the same number of taps for all,
    // so the inner loop has no branch.
    const std::vector<Spread> columns = SpreadOf(sourceWidth, width);
    std::vector<int> first(std::size_t(width), sourceWidth), last(std::size_t(width), 0);
    for (int i = 0; i < sourceWidth; ++i) {
        const Spread& column = columns[std::size_t(i)];
        for (int x = column.Index; x <= column.Index + (column.Second != 0 ? 1 : 0); ++x) {
            first[std::size_t(x)] = std::min(first[std::size_t(x)], i);
            last[std::size_t(x)] = std::max(last[std::size_t(x)], i);
        }
    }
    for (int x = 0; x < width; ++x) Taps = std::max(Taps, last[std::size_t(x)] - first[std::size_t(x)] + 1);
    Taps += Taps & 1;
    // The sums run on past the row by a window of taps that are never added to and weigh nothing,
    // so the last output pixels read as far as the others.
    Current.assign(std::size_t(sourceWidth + Taps) * 4, 0);
    Next.assign(Current.size(), 0);
    TapStart = first;
    TapWeights.assign(std::size_t(width) * std::size_t(Taps) * 4, 0);
    for (int x = 0; x < width; ++x) {
        for (int i = first[std::size_t(x)]; i <= last[std::size_t(x)]; ++i) {
            const Spread& column = columns[std::size_t(i)];
            const std::uint16_t weight = column.Index == x ? column.First : column.Second;
            std::uint16_t* into =
                TapWeights.data() + (std::size_t(x) * std::size_t(Taps) + std::size_t(i - first[std::size_t(x)])) * 4;
            std::fill(into, into + 4, weight);
        }
    }
    if (!Wide) return;
    // The 256-bit steps work out eight output pixels at a time, the last group's missing pixels
    // reading the last pixel's taps with no weight.
    const int groups = (width + 7) / 8;
    TapStart.resize(std::size_t(groups) * 8, first.back());
    GroupWeights.assign(std::size_t(groups) * 8 * std::size_t(Taps) * 4, 0);
    std::uint16_t* into = GroupWeights.data();
    for (int group = 0; group < groups; ++group)
        for (int pair = 0; pair < Taps / 2; ++pair)
            for (int k = 0; k < 4; ++k)
                for (const int x : {group * 8 + k, group * 8 + k + 4}) {
                    for (int c = 0; c < 4; ++c, into += 2) {
                        if (x >= width) continue;
                        const std::uint16_t* tap = TapWeights.data() + (std::size_t(x) * std::size_t(Taps) + std::size_t(pair) * 2) * 4;
                        into[0] = tap[0];
                        into[1] = tap[4];
                    }
                }
#if !defined(NDEBUG)
    for (int x = 0; x < width; ++x) {  // what the 256-bit steps' rounding counts on
        int total = 0;
        for (int t = 0; t < Taps; ++t) total += TapWeights[(std::size_t(x) * std::size_t(Taps) + std::size_t(t)) * 4];
        assert(total == Unit);
    }
#endif
}

AreaScaler::AreaScaler(int sourceWidth, int sourceHeight, int width, int height, RowTarget rowAt)
    : AreaScaler(sourceWidth, sourceHeight, width, height, nullptr, 0) {
    RowAt = std::move(rowAt);
}

bool AreaScaler::UseWideSteps(bool use) {
    return Steps.Exchange(use);
}

void AreaScaler::AddRow(const std::uint8_t* row) {
    if (SourceRow >= SourceHeight) return;
    const Spread spread = Rows[std::size_t(SourceRow++)];
    const std::size_t bytes = std::size_t(SourceWidth) * 4;
    AddWeighted(Current.data(), row, bytes, spread.First, CurrentHoldsRows);
    CurrentHoldsRows = true;
    if (spread.Second != 0) {
        AddWeighted(Next.data(), row, bytes, spread.Second, NextHoldsRows);
        NextHoldsRows = true;
    }
    if (!spread.Completes) return;
    EmitRow(spread.Index, Current.data());
    std::swap(Current, Next);
    CurrentHoldsRows = std::exchange(NextHoldsRows, false);
}

void AreaScaler::AddWeighted(std::uint16_t* sums, const std::uint8_t* row, std::size_t count, std::uint16_t weight,
                             bool add) const {
#if defined(GH_AREA_SCALER_AVX2)
    if (Wide) return AccumulateAvx2(sums, row, count, weight, add);
#endif
    Accumulate(sums, row, count, weight, add);
}

void AreaScaler::EmitRow(int y, const std::uint16_t* sums) const {
    std::uint8_t* out = RowAt ? RowAt(y) : Destination + std::ptrdiff_t(y) * DestinationStride;
#if defined(GH_AREA_SCALER_AVX2)
    if (Wide) return EmitPixelsAvx2(out, sums, TapStart.data(), GroupWeights.data(), Width, Taps);
#endif
    EmitPixels(out, sums, TapStart.data(), TapWeights.data(), 0, Width, Taps);
}
