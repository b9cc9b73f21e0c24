#include "picture/Enlarger.h"

#include "picture/WideSteps.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

// Whether these loops take their 256-bit steps or their 128-bit ones (the same bytes).
WideSteps Steps;

// out = (top × (256 − weight) + bottom × weight) / 256, rounded down, for each byte of pixels
// pixels, as 16-bit values: one source row blended towards the next for one output row.
void BlendDown(std::uint16_t* __restrict out, const std::uint8_t* __restrict top, const std::uint8_t* __restrict bottom,
               int pixels, int weight) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), upper = _mm_set1_epi16(short(256 - weight)), lower = _mm_set1_epi16(short(weight));
    for (; i + 4 <= pixels; i += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + std::size_t(i) * 4));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + std::size_t(i) * 4));
        const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), upper), _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), lower));
        const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), upper), _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), lower));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + std::size_t(i) * 4), _mm_srli_epi16(low, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + std::size_t(i) * 4 + 8), _mm_srli_epi16(high, 8));
    }
#endif
    for (std::size_t c = std::size_t(i) * 4; c < std::size_t(pixels) * 4; ++c)
        out[c] = std::uint16_t((top[c] * (256 - weight) + bottom[c] * weight) >> 8);
}

// Output pixels [j, columns) of one row: pixel j is (left × (256 − w) + right × w) / 256, rounded
// down, left and right the blended pixels at[j] and at[j] + 1, the weights (256 − w four times, then
// w four times) at weights + 8j.
void BlendAcross(std::uint8_t* __restrict out, const std::uint16_t* __restrict blended, const int* at,
                 const std::uint16_t* weights, int j, int columns) {
#if defined(__SSE2__)
    const auto pair = [&](int k) {
        return _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + std::size_t(at[k]) * 4)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + std::size_t(k) * 8)));
    };
    for (; j + 4 <= columns; j += 4) {
        const __m128i p0 = pair(j), p1 = pair(j + 1), p2 = pair(j + 2), p3 = pair(j + 3);
        // The left halves of two pixels beside each other, the right halves likewise: their sums.
        const __m128i first = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(p0, p1), _mm_unpackhi_epi64(p0, p1)), 8);
        const __m128i second = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(p2, p3), _mm_unpackhi_epi64(p2, p3)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + std::size_t(j) * 4), _mm_packus_epi16(first, second));
    }
    for (; j < columns; ++j) {
        const __m128i p = pair(j);
        const __m128i sum = _mm_srli_epi16(_mm_add_epi16(p, _mm_srli_si128(p, 8)), 8);
        const int pixel = _mm_cvtsi128_si32(_mm_packus_epi16(sum, sum));
        std::memcpy(out + std::size_t(j) * 4, &pixel, 4);
    }
#else
    for (; j < columns; ++j) {
        const std::uint16_t* left = blended + std::size_t(at[j]) * 4;
        const std::uint16_t* w = weights + std::size_t(j) * 8;
        for (int c = 0; c < 4; ++c) out[std::size_t(j) * 4 + std::size_t(c)] = std::uint8_t((left[c] * w[0] + left[c + 4] * w[4]) >> 8);
    }
#endif
}

// 16-bit values back to bytes: a row drawn at the source's own width.
void Pack(std::uint8_t* __restrict out, const std::uint16_t* __restrict blended, int pixels) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= pixels; i += 4) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + std::size_t(i) * 4));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + std::size_t(i) * 4 + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + std::size_t(i) * 4), _mm_packus_epi16(low, high));
    }
#endif
    for (std::size_t c = std::size_t(i) * 4; c < std::size_t(pixels) * 4; ++c) out[c] = std::uint8_t(blended[c]);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define GH_ENLARGER_AVX2 1

// BlendDown, each step's four pixels in one register.
__attribute__((target("avx2"))) void BlendDownAvx2(std::uint16_t* __restrict out, const std::uint8_t* __restrict top,
                                                    const std::uint8_t* __restrict bottom, int pixels, int weight) {
    int i = 0;
    const __m256i upper = _mm256_set1_epi16(short(256 - weight)), lower = _mm256_set1_epi16(short(weight));
    for (; i + 4 <= pixels; i += 4) {
        const __m256i t = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + std::size_t(i) * 4)));
        const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + std::size_t(i) * 4)));
        const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(t, upper), _mm256_mullo_epi16(b, lower));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + std::size_t(i) * 4), _mm256_srli_epi16(sum, 8));
    }
    BlendDown(out + std::size_t(i) * 4, top + std::size_t(i) * 4, bottom + std::size_t(i) * 4, pixels - i, weight);
}

// The left and right halves of output pixels k and k + 1, weighed, one pixel in each 128-bit lane.
__attribute__((target("avx2"))) inline __m256i WeighedPairs(const std::uint16_t* blended, const int* at,
                                                            const std::uint16_t* weights, int k) {
    const __m256i halves =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + std::size_t(at[k]) * 4))),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + std::size_t(at[k + 1]) * 4)), 1);
    return _mm256_mullo_epi16(halves, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + std::size_t(k) * 8)));
}

// BlendAcross, 8 pixels a step.
__attribute__((target("avx2"))) void BlendAcrossAvx2(std::uint8_t* __restrict out, const std::uint16_t* __restrict blended,
                                                      const int* at, const std::uint16_t* weights, int columns) {
    // The packed pixels come out as 0 2 4 6 | 1 3 5 7: put in order.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int j = 0;
    for (; j + 8 <= columns; j += 8) {
        const __m256i p01 = WeighedPairs(blended, at, weights, j), p23 = WeighedPairs(blended, at, weights, j + 2);
        const __m256i p45 = WeighedPairs(blended, at, weights, j + 4), p67 = WeighedPairs(blended, at, weights, j + 6);
        const __m256i first = _mm256_srli_epi16(_mm256_add_epi16(_mm256_unpacklo_epi64(p01, p23), _mm256_unpackhi_epi64(p01, p23)), 8);
        const __m256i second = _mm256_srli_epi16(_mm256_add_epi16(_mm256_unpacklo_epi64(p45, p67), _mm256_unpackhi_epi64(p45, p67)), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + std::size_t(j) * 4),
                            _mm256_permutevar8x32_epi32(_mm256_packus_epi16(first, second), order));
    }
    BlendAcross(out, blended, at, weights, j, columns);
}
#endif

#if defined(GH_ENLARGER_AVX2)
bool Wide() { return Steps.Use(); }
#endif

}  // namespace

int Enlarger::Side::Index(int i) const { return int(std::max<std::int64_t>(0, (First + i * Step) >> 16)); }

int Enlarger::Side::Weight(int i) const {
    const std::int64_t at = First + i * Step, pixel = at >> 16;
    return pixel < 0 || pixel >= Source - 1 ? 0 : int((at >> 8) & 0xff);
}

Enlarger::Side Enlarger::SideOf(int source, int output) {
    Side side;
    side.Source = source;
    side.Output = output;
    // Half an output pixel in, less half a source pixel: each rounded down, as the toolkit does.
    side.First = std::int64_t(0x8000) * source / output - 0x8000;
    side.Step = (std::int64_t(source) << 16) / output;
    return side;
}

bool Enlarger::Enlarges(int sourceWidth, int sourceHeight, int width, int height) {
    return sourceWidth >= 1 && sourceHeight >= 1 && width >= sourceWidth && height >= sourceHeight;
}

Enlarger::Enlarger(const std::uint8_t* source, std::ptrdiff_t sourceStride, int sourceWidth, int sourceHeight, int width,
                   int height)
    : Source(source), SourceStride(sourceStride), Across(SideOf(sourceWidth, width)), Down(SideOf(sourceHeight, height)) {
    assert(Enlarges(sourceWidth, sourceHeight, width, height));
}

bool Enlarger::UseWideSteps(bool use) {
    return Steps.Exchange(use);
}

void Enlarger::Draw(int x, int y, int w, int h, std::uint8_t* destination, std::ptrdiff_t destinationStride) const {
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = int(std::min<std::int64_t>(std::int64_t(x) + w, Across.Output));
    const int bottom = int(std::min<std::int64_t>(std::int64_t(y) + h, Down.Output));
    if (left >= right || top >= bottom) return;
    destination += std::ptrdiff_t(top - y) * destinationStride + std::ptrdiff_t(left - x) * 4;
    const int columns = right - left;

    // The source columns the rectangle reads, each output column's place among them and its weights.
    const int first = Across.Index(left), last = std::min(Across.Index(right - 1) + 1, Across.Source - 1);
    const int span = last - first + 1;
    std::vector<int> at(std::size_t(columns) + 1);
    std::vector<std::uint16_t> weights(std::size_t(columns) * 8);
    for (int j = 0; j < columns; ++j) {
        at[std::size_t(j)] = Across.Index(left + j) - first;
        const auto weight = std::uint16_t(Across.Weight(left + j));
        std::fill_n(weights.begin() + std::ptrdiff_t(j) * 8, 4, std::uint16_t(256 - weight));
        std::fill_n(weights.begin() + std::ptrdiff_t(j) * 8 + 4, 4, weight);
    }
    // A source row blended for one output row, and one pixel more that weighs nothing: the right
    // neighbour of the last source column, read with the others but never counted.
    std::vector<std::uint16_t> blended(std::size_t(span + 1) * 4, 0);
    // A cell of a block transition reads a few hundred bytes from each of its source rows, which lie
    // a whole picture's row apart, and writes as few to each of its output rows: asking for all of
    // them before the first is worked on lets their cache misses overlap instead of being waited for
    // one row at a time. A large rectangle reads on from row to row, which the processor foresees.
    const int firstRow = Down.Index(top), lastRow = std::min(Down.Index(bottom - 1) + 1, Down.Source - 1);
    const std::size_t readBytes = std::size_t(span) * 4, writeBytes = std::size_t(columns) * 4;
    if ((readBytes + 64) * std::size_t(lastRow - firstRow + 1) <= 256 * 1024) {
        for (int row = firstRow; row <= lastRow; ++row)
            for (std::size_t b = 0; b < readBytes + 63; b += 64)
                __builtin_prefetch(Source + std::ptrdiff_t(row) * SourceStride + std::ptrdiff_t(first) * 4 + std::ptrdiff_t(std::min(b, readBytes - 1)), 0);
        for (int row = 0; row < bottom - top; ++row)
            for (std::size_t b = 0; b < writeBytes + 63; b += 64)
                __builtin_prefetch(destination + std::ptrdiff_t(row) * destinationStride + std::ptrdiff_t(std::min(b, writeBytes - 1)), 1);
    }
    const bool sameWidth = Across.Source == Across.Output;
#if defined(GH_ENLARGER_AVX2)
    const bool wide = Wide();
#endif

    for (int row = top; row < bottom; ++row, destination += destinationStride) {
        const int weight = Down.Weight(row);
        const std::uint8_t* upper = Source + std::ptrdiff_t(Down.Index(row)) * SourceStride + std::ptrdiff_t(first) * 4;
        const std::uint8_t* lower = weight != 0 ? upper + SourceStride : upper;
        if (sameWidth && weight == 0) {
            std::memcpy(destination, upper, std::size_t(columns) * 4);
            continue;
        }
#if defined(GH_ENLARGER_AVX2)
        if (wide)
            BlendDownAvx2(blended.data(), upper, lower, span, weight);
        else
#endif
            BlendDown(blended.data(), upper, lower, span, weight);
        if (sameWidth) {
            Pack(destination, blended.data(), columns);
            continue;
        }
#if defined(GH_ENLARGER_AVX2)
        if (wide) {
            BlendAcrossAvx2(destination, blended.data(), at.data(), weights.data(), columns);
            continue;
        }
#endif
        BlendAcross(destination, blended.data(), at.data(), weights.data(), 0, columns);
    }
}
