#include "show/Shuffle.h"

#include <cmath>
#include <numeric>
#include <random>
#include <utility>

namespace {

// A draw on [0, bound) from the top 32 bits of a word, scaled rather than taken as a remainder.
quint32 Below(std::mt19937_64& generator, quint64 bound) {
    return quint32(((generator() >> 32) * bound) >> 32);
}

}  // namespace

Shuffle::Shuffle(quint32 count, std::function<double()> rnd) : Rnd(std::move(rnd)) {
    At.Count = count;
    At.Seed = NewSeed();
    Order = Round(count, At.Seed, -1);
}

Shuffle::Shuffle(const Place& place, std::function<double()> rnd) : Rnd(std::move(rnd)), At(place) {
    if (At.Shown > At.Count) At.Shown = At.Count;
    Order = Round(At.Count, At.Seed, At.Before);
}

quint64 Shuffle::NewSeed() {
    // Two draws of the show's one generator: the same seed gives the same show, as everywhere else.
    const auto word = [this] { return quint64(std::floor(Rnd() * 4294967296.0)); };
    return (word() << 32) ^ word();
}

std::vector<quint32> Shuffle::Round(quint32 count, quint64 seed, qint64 before) {
    std::vector<quint32> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::mt19937_64 generator(seed);
    for (quint32 i = count; i > 1; --i) std::swap(order[i - 1], order[Below(generator, i)]);
    // The round would begin where the last one ended: that slide trades places with another.
    if (count > 1 && before >= 0 && order[0] == quint64(before))
        std::swap(order[0], order[1 + Below(generator, count - 1)]);
    return order;
}

quint32 Shuffle::Next() {
    if (At.Count == 0) return 0;
    if (At.Shown >= At.Count) {
        At.Before = Order.back();
        At.Seed = NewSeed();
        At.Shown = 0;
        Order = Round(At.Count, At.Seed, At.Before);
    }
    return Order[At.Shown++];
}

std::optional<quint32> Shuffle::Upcoming() const {
    if (At.Shown < At.Count) return Order[At.Shown];
    return std::nullopt;
}
