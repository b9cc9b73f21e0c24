#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

// Random order without repeats: every slide once a round, each round in an order of its own (a
// Fisher–Yates shuffle), and a round never begins with the slide the round before ended with.
// A round's order is made from its seed alone, so the place in a shuffle of any length is a few
// numbers (Place), which the show keeps from one run to the next.
class Shuffle {
public:
    struct Place {
        quint32 Count = 0;   // slides in the list
        quint64 Seed = 0;    // the round's order
        quint32 Shown = 0;   // slides of this round shown so far
        qint64 Before = -1;  // the last slide of the round before (-1: none), which this round does not begin with
        bool operator==(const Place&) const = default;
    };

    // A new shuffle of count slides; rnd (uniform on [0, 1)) draws each round's seed.
    Shuffle(quint32 count, std::function<double()> rnd);
    // Goes on from place, as a shuffle that had reached it would.
    Shuffle(const Place& place, std::function<double()> rnd);

    // The next slide; after the last of a round a new round begins.
    quint32 Next();
    // What Next will give, where it is known already (not across the end of a round).
    std::optional<quint32> Upcoming() const;
    const Place& Where() const { return At; }
    quint32 Count() const { return At.Count; }

    // The order of the round that place's seed and Before make, for tests and for anyone who
    // wants a whole round at once.
    static std::vector<quint32> Round(quint32 count, quint64 seed, qint64 before);

private:
    quint64 NewSeed();

    std::function<double()> Rnd;
    Place At;
    std::vector<quint32> Order;
};
