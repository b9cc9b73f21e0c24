// A show inside another program's window, with a host the test controls.
#include "show/HostedShow.h"

#include "core/PlatformError.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct FakeHost {
    bool There = true;
    bool Embeddable = true;
    QSize Size{320, 200};
    QWidget* EmbeddedShow = nullptr;
    HostedShow::Access Access() {
        return {[this] { return There; }, [this] { return Size; }, nullptr,
                [this](QWidget& show) {
                    if (Embeddable) EmbeddedShow = &show;
                    return Embeddable;
                }};
    }
};

TEST(HostedShowTest, TheShowTakesTheHostsSizeAndFollowsIt) {
    FakeHost host;
    QWidget show;
    int gone = 0;
    HostedShow hosted(show, host.Access(), [&] { ++gone; });
    hosted.Follow();
    EXPECT_EQ(host.EmbeddedShow, &show);
    EXPECT_EQ(show.size(), QSize(320, 200));
    EXPECT_TRUE(hosted.HostTimer.isActive());
    EXPECT_EQ(hosted.HostTimer.interval(), 500);
    host.Size = QSize(640, 480);
    hosted.Check();
    EXPECT_EQ(show.size(), QSize(640, 480));
    host.Size = QSize();  // a host without a size yet keeps the show as it is
    hosted.Check();
    EXPECT_EQ(show.size(), QSize(640, 480));
    EXPECT_EQ(gone, 0);
    host.There = false;
    hosted.Check();
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(show.size(), QSize(640, 480));
}

TEST(HostedShowTest, AnEmptyHostStillGivesTheShowAPixel) {
    FakeHost host;
    host.Size = QSize(0, 0);
    QWidget show;
    HostedShow hosted(show, host.Access(), [] {});
    hosted.Follow();
    EXPECT_EQ(show.size(), QSize(1, 1));
}

TEST(HostedShowTest, AWindowThatCannotBeShownInIsAFailureAndNotFollowed) {
    FakeHost host;
    host.Embeddable = false;
    QWidget show;
    HostedShow hosted(show, host.Access(), [] {});
    EXPECT_THROW(hosted.Follow(), PlatformError);
    EXPECT_FALSE(hosted.HostTimer.isActive());
}

}  // namespace
