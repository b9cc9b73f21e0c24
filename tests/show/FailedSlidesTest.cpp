// A slide's own reason until every slide has failed; then one text for the show, said once.
#include "show/FailedSlides.h"

#include <gtest/gtest.h>

#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const FailedSlides::Text& text) {
    return out << '"' << text.Said.toStdString() << '"' << (text.Again ? " again" : "");
}

namespace {

TEST(FailedSlidesTest, EverySlideFailedIsSaidOnceUntilOneShows) {
    FailedSlides failures;
    using Text = FailedSlides::Text;
    EXPECT_EQ(failures.Failure(0, 3, "a is damaged", "/p/"), (Text{"a is damaged", false}));
    EXPECT_EQ(failures.Failure(0, 3, "a is damaged", "/p/"), (Text{"a is damaged", false}));  // the same one again
    EXPECT_EQ(failures.Failure(2, 3, "c is damaged", "/p/"), (Text{"c is damaged", false}));
    const QString all = "No pictures in /p/ can be shown: all 3 failed (the last: b is damaged)";
    EXPECT_EQ(failures.Failure(1, 3, "b is damaged", "/p/"), (Text{all, false}));
    EXPECT_EQ(failures.Failure(0, 3, "a is damaged", "/p/"), (Text{all, true}));
    failures.Shown();
    EXPECT_EQ(failures.Failure(1, 3, "b is damaged", "/p/"), (Text{"b is damaged", false}));
    // While the folder is still being listed the count is not known: each slide says its own.
    FailedSlides listing;
    EXPECT_EQ(listing.Failure(0, 0, "a is damaged", "/p/"), (Text{"a is damaged", false}));
    EXPECT_EQ(listing.Failure(1, 0, "b is damaged", "/p/"), (Text{"b is damaged", false}));
    // A show of one slide says its own reason each time.
    FailedSlides one;
    EXPECT_EQ(one.Failure(0, 1, "a is damaged", "/p/"), (Text{"a is damaged", false}));
    EXPECT_EQ(one.Failure(0, 1, "a is damaged", "/p/"), (Text{"a is damaged", false}));
}

}  // namespace
