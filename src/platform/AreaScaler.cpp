#include "platform/AreaScaler.h"

#include <algorithm>
#include <cassert>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int Unit = 256;  // one output pixel's worth of weight along one side

// Where source position i falls on the output, in 1/256 of an output pixel, rounded: the weights
// of consecutive positions then add up to exactly one output pixel each. Output pixels are never
// narrower than a source pixel, so a source pixel reaches into at most two of them.
int At(std::int64_t i, int source, int output) { return int((i * output * Unit + source / 2) / source); }

// sums[i] += weight × row[i] for count bytes (count a multiple of 4).
void Accumulate(std::uint16_t* __restrict sums, const std::uint8_t* __restrict row, std::size_t count, std::uint16_t weight) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), w = _mm_set1_epi16(short(weight));
    for (; i + 16 <= count; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        auto* at = reinterpret_cast<__m128i*>(sums + i);
        _mm_storeu_si128(at, _mm_add_epi16(_mm_loadu_si128(at), _mm_mullo_epi16(_mm_unpacklo_epi8(bytes, zero), w)));
        _mm_storeu_si128(at + 1, _mm_add_epi16(_mm_loadu_si128(at + 1), _mm_mullo_epi16(_mm_unpackhi_epi8(bytes, zero), w)));
    }
#endif
    for (; i < count; ++i) sums[i] = std::uint16_t(sums[i] + weight * row[i]);
}

}  // namespace

std::vector<AreaScaler::Spread> AreaScaler::SpreadOf(int source, int output) {
    std::vector<Spread> spreads(static_cast<std::size_t>(source));
    for (int i = 0; i < source; ++i) {
        const int begin = At(i, source, output), end = At(i + 1, source, output);
        const int index = begin / Unit, border = (index + 1) * Unit;
        spreads[std::size_t(i)] = {index, std::uint16_t(std::min(end, border) - begin), std::uint16_t(std::max(0, end - border)),
                                   end >= border};
    }
    return spreads;
}

AreaScaler::AreaScaler(int sourceWidth, int sourceHeight, int width, int height, std::uint8_t* destination,
                       std::ptrdiff_t destinationStride)
    : SourceWidth(sourceWidth), SourceHeight(sourceHeight), Width(width), Destination(destination),
      DestinationStride(destinationStride), Rows(SpreadOf(sourceHeight, height)) {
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
}

void AreaScaler::AddRow(const std::uint8_t* row) {
    if (SourceRow >= SourceHeight) return;
    const Spread spread = Rows[std::size_t(SourceRow++)];
    const std::size_t bytes = std::size_t(SourceWidth) * 4;
    Accumulate(Current.data(), row, bytes, spread.First);
    if (spread.Second != 0) Accumulate(Next.data(), row, bytes, spread.Second);
    if (!spread.Completes) return;
    EmitRow(spread.Index, Current.data());
    std::swap(Current, Next);
    std::fill(Next.begin(), Next.end(), std::uint16_t(0));
}

void AreaScaler::EmitRow(int y, const std::uint16_t* sums) {
    std::uint8_t* out = Destination + std::ptrdiff_t(y) * DestinationStride;
    const std::uint16_t* weights = TapWeights.data();
    for (int x = 0; x < Width; ++x) {
        const std::uint16_t* from = sums + std::size_t(TapStart[std::size_t(x)]) * 4;
#if defined(__SSE2__)
        // Two source pixels a step: their sums (8 × 16 bits) times their weights, widened to 32 bits.
        __m128i total = _mm_setzero_si128();
        for (int t = 0; t < Taps; t += 2, from += 8, weights += 8) {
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
        for (int t = 0; t < Taps; ++t, from += 4, weights += 4)
            for (int c = 0; c < 4; ++c) total[c] += std::uint32_t(weights[c]) * from[c];
        for (int c = 0; c < 4; ++c) out[std::size_t(x) * 4 + std::size_t(c)] = std::uint8_t((total[c] + Unit * Unit / 2) >> 16);
#endif
    }
}
