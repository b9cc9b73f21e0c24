// The area scaler alone, at the reductions a 3840 x 2160 show makes of camera photos: decoded rows
// fed in one by one, as the decoder hands them over, from a strip of a few rows that stays in the
// cache as the decoder's own buffer does. The floor is the least any scaler does with the same
// rows: each source row read once (copied into a row of scratch) and each output row written once.
#include "Ratio.h"

#include "picture/AreaScaler.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int StripRows = 16;  // the decoder's rows handed over at a time

struct Reduction {
    int SourceWidth, SourceHeight, Width, Height;
    std::vector<std::uint8_t> Strip, Scratch, Output;
    Reduction(int sourceWidth, int sourceHeight, int width, int height)
        : SourceWidth(sourceWidth), SourceHeight(sourceHeight), Width(width), Height(height),
          Strip(std::size_t(sourceWidth) * 4 * StripRows), Scratch(std::size_t(sourceWidth) * 4),
          Output(std::size_t(width) * 4 * std::size_t(height)) {
        // Gradients with fine noise, as a photo's rows have.
        std::mt19937 random(5);
        for (int y = 0; y < StripRows; ++y)
            for (int x = 0; x < sourceWidth; ++x) {
                std::uint8_t* pixel = Strip.data() + (std::size_t(y) * std::size_t(sourceWidth) + std::size_t(x)) * 4;
                pixel[0] = std::uint8_t((x / 12 + int(random() % 8)) % 256);
                pixel[1] = std::uint8_t((y * 9 + int(random() % 8)) % 256);
                pixel[2] = std::uint8_t(((x ^ y) & 63) + 96);
                pixel[3] = 0xFF;
            }
    }
    const std::uint8_t* Row(int y) const { return Strip.data() + std::size_t(y % StripRows) * std::size_t(SourceWidth) * 4; }

    long Scale() {
        AreaScaler scaler(SourceWidth, SourceHeight, Width, Height, Output.data(), std::ptrdiff_t(Width) * 4);
        for (int y = 0; y < SourceHeight; ++y) scaler.AddRow(Row(y));
        return Output[Output.size() / 2];
    }
    long ReadAndWriteOnce() {
        for (int y = 0; y < SourceHeight; ++y) std::memcpy(Scratch.data(), Row(y), Scratch.size());
        for (int y = 0; y < Height; ++y)
            std::memcpy(Output.data() + std::size_t(y) * std::size_t(Width) * 4, Scratch.data(), std::size_t(Width) * 4);
        return Output[Output.size() / 2] + Scratch[7];
    }
};

Reduction& Camera() {  // 1.4 times along each side: four taps across
    static Reduction r(4032, 3024, 2880, 2160);
    return r;
}
Reduction& Wide() {  // 1.11 times: two taps across
    static Reduction r(3640, 2400, 3276, 2160);
    return r;
}
Reduction& Panorama() {  // 1.2 times: two taps across
    static Reduction r(4608, 1976, 3840, 1647);
    return r;
}

const RegisterBenchmark CameraCase({"area scaler 4032x3024 to 2880x2160", [] { return Camera().Scale(); },
                                    [] { return Camera().ReadAndWriteOnce(); }, 6.0, {}, {}});
const RegisterBenchmark WideCase({"area scaler 3640x2400 to 3276x2160", [] { return Wide().Scale(); },
                                  [] { return Wide().ReadAndWriteOnce(); }, 6.0, {}, {}});
const RegisterBenchmark PanoramaCase({"area scaler 4608x1976 to 3840x1647", [] { return Panorama().Scale(); },
                                      [] { return Panorama().ReadAndWriteOnce(); }, 6.0, {}, {}});

}  // namespace
