// The one way to the X server: Qt's connection only where Qt runs on X11, atoms asked for once,
// and every answer of the server (reply or error) held by its receiver alone.
// The X11Server tests talk to a real X server and run under scripts/with-xvfb (ctest x11.server).
#include "platform/X11Connection.h"

#include "platform/DisplayPlatform.h"
#include "platform/ForeignWindow.h"
#include "platform/HostCanvas.h"
#include "platform/InstanceLock.h"
#include "platform/ScreenBackend.h"
#include "platform/WindowFinder.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The unit tests run on Qt's offscreen platform: there is no X server, and every part that would
// talk to one says so and goes the way of a platform without it.
TEST(X11Connection, OffscreenIsNotX11) {
    EXPECT_FALSE(X11Connection::QtRunsOnX11());
    EXPECT_EQ(X11Connection::OfQt(), nullptr);
    EXPECT_EQ(DisplayPlatform::Current(), DisplayPlatform::Kind::Other);
    EXPECT_EQ(InstanceLock::CurrentDisplayKey(), QStringLiteral("offscreen"));
    EXPECT_EQ(ForeignWindow::RootWindow(), 0u);
    EXPECT_FALSE(ForeignWindow::Exists(1));
    EXPECT_EQ(ForeignWindow::ClientSize(1), QSize(0, 0));
    EXPECT_EQ(ScreenBackend::ForThisDesktop({})->Which(), ScreenBackend::Kind::PlainWindows);
    // The title search sees this program's own windows only.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Glimmerhaven adapter probe"));
    window.show();
    EXPECT_TRUE(WindowFinder::TopLevelWindowExists(QStringLiteral("Glimmerhaven adapter probe")));
    EXPECT_FALSE(WindowFinder::TopLevelWindowExists(QStringLiteral("Glimmerhaven adapter")));
}

// A connection that never reached a server (xcb hands out one in the error state) answers nothing
// and names no window, rather than failing on the setup it does not have.
TEST(X11Connection, ALostConnectionAnswersNothing) {
    xcb_connection_t* lost = xcb_connect("/nonexistent/glimmerhaven:0", nullptr);
    ASSERT_NE(xcb_connection_has_error(lost), 0);
    {
        X11Connection x11(lost);
        EXPECT_EQ(x11.Root(), xcb_window_t(XCB_WINDOW_NONE));
        EXPECT_EQ(x11.Atom("_NET_WM_NAME"), xcb_atom_t(XCB_ATOM_NONE));
        const auto geometry = x11.Await(xcb_get_geometry_reply, xcb_get_geometry(lost, 1));
        EXPECT_FALSE(geometry);
        EXPECT_EQ(geometry.Reply, nullptr);
        EXPECT_EQ(geometry.Error, nullptr);
    }
    xcb_disconnect(lost);
}

// A connection of the test's own to the X server named by DISPLAY.
class X11Server : public ::testing::Test {
protected:
    void SetUp() override {
        Connection = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(Connection), 0) << "no X server at DISPLAY";
        X11 = std::make_unique<X11Connection>(Connection);
    }
    void TearDown() override {
        X11.reset();
        xcb_disconnect(Connection);
    }

    // A mark in the stream of requests (a request that does nothing), and how many requests went
    // out between a mark and now, by the sequence numbers xcb gives them.
    unsigned Now() const { return xcb_no_operation(Connection).sequence; }
    unsigned RequestsSince(unsigned mark) const { return Now() - mark - 1; }

    xcb_connection_t* Connection = nullptr;
    std::unique_ptr<X11Connection> X11;
};

TEST_F(X11Server, AtomsAreAskedForOnceAndKept) {
    // A name the server has predefined, and two it learns here.
    EXPECT_EQ(X11->Atom("WM_NAME"), xcb_atom_t(XCB_ATOM_WM_NAME));
    const xcb_atom_t first = X11->Atom("GLIMMERHAVEN_TEST_FIRST");
    const xcb_atom_t second = X11->Atom("GLIMMERHAVEN_TEST_SECOND");
    EXPECT_NE(first, xcb_atom_t(XCB_ATOM_NONE));
    EXPECT_NE(second, xcb_atom_t(XCB_ATOM_NONE));
    EXPECT_NE(first, second);

    const unsigned before = Now();
    EXPECT_EQ(X11->Atom("GLIMMERHAVEN_TEST_FIRST"), first);
    EXPECT_EQ(X11->Atom(std::string("GLIMMERHAVEN_TEST_SECOND")), second);
    EXPECT_EQ(RequestsSince(before), 0u) << "a kept atom is asked for again";

    // What is kept is what the server says, as another client hears it.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    X11Connection elsewhere(other);
    EXPECT_EQ(elsewhere.Atom("GLIMMERHAVEN_TEST_FIRST"), first);
    xcb_disconnect(other);
}

// Requests about a window that does not exist: the server's error comes back in the answer, to
// its one owner, as the reply would have.
TEST_F(X11Server, AnAnswerHoldsTheErrorInsteadOfTheReply) {
    const xcb_window_t nowhere = xcb_generate_id(Connection);  // an id no window was made with
    const auto attributes = X11->Await(xcb_get_window_attributes_reply, xcb_get_window_attributes(Connection, nowhere));
    const auto geometry = X11->Await(xcb_get_geometry_reply, xcb_get_geometry(Connection, nowhere));
    const X11Error map = X11->Check(xcb_map_window_checked(Connection, nowhere));
    EXPECT_FALSE(attributes);
    EXPECT_FALSE(geometry);
    struct Case {
        const char* request;
        bool replied;
        int error, expected;
    };
    for (const Case& c : {Case{"attributes", attributes.Reply != nullptr,
                               attributes.Error ? attributes.Error->error_code : -1, XCB_WINDOW},
                          Case{"geometry", geometry.Reply != nullptr, geometry.Error ? geometry.Error->error_code : -1,
                               XCB_DRAWABLE},
                          Case{"map", false, map ? map->error_code : -1, XCB_WINDOW}}) {
        SCOPED_TRACE(c.request);
        EXPECT_FALSE(c.replied);
        EXPECT_EQ(c.error, c.expected);
    }
}

// The root window answers with the screen's own size (scripts/with-xvfb makes the screen).
TEST_F(X11Server, TheRootIsTheFirstScreensWindow) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
    ASSERT_NE(X11->Root(), xcb_window_t(XCB_WINDOW_NONE));
    const auto geometry = X11->Await(xcb_get_geometry_reply, xcb_get_geometry(Connection, X11->Root()));
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry.Error, nullptr);
    EXPECT_EQ(geometry->width, screen->width_in_pixels);
    EXPECT_EQ(geometry->height, screen->height_in_pixels);
    EXPECT_GT(geometry->width, 1);

    // A window made here is answered for; once destroyed, it is an error again.
    const xcb_window_t window = xcb_generate_id(Connection);
    EXPECT_EQ(X11->Check(xcb_create_window_checked(Connection, XCB_COPY_FROM_PARENT, window, X11->Root(), 3, 4, 50, 40, 0,
                                                   XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr)),
              nullptr);
    const auto made = X11->Await(xcb_get_geometry_reply, xcb_get_geometry(Connection, window));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->width, 50);
    EXPECT_EQ(made->height, 40);
    EXPECT_EQ(X11->Check(xcb_destroy_window_checked(Connection, window)), nullptr);
    EXPECT_FALSE(X11->Await(xcb_get_geometry_reply, xcb_get_geometry(Connection, window)));
}

// The show's canvas inside a daemon's window: a plain child of the host with no property at all
// (nothing a window manager reads), showing exactly what was put on it, part by part, through
// shared memory and without it.
TEST_F(X11Server, AHostCanvasShowsWhatIsPutOnItAndNothingElse) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
    // The canvas window's pixels, straight from the server.
    const auto pixels = [&](xcb_window_t window, QSize size) {
        QImage seen(size, QImage::Format_RGB32);
        const auto image = X11->Await(xcb_get_image_reply, xcb_get_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                                                        uint16_t(size.width()), uint16_t(size.height()), ~0u));
        if (!image) return QImage();
        const auto* data = reinterpret_cast<const quint32*>(xcb_get_image_data(image.Reply.get()));
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) seen.setPixel(x, y, 0xff000000u | (data[y * size.width() + x] & 0xffffff));
        return seen;
    };
    const auto pattern = [](QSize size, int seed) {
        QImage picture(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, qRgb((x * 7 + seed) & 255, (y * 5 + seed) & 255, (x ^ y) & 255));
        return picture;
    };
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared memory" : "over the connection");
        const xcb_window_t host = xcb_generate_id(Connection);
        ASSERT_EQ(X11->Check(xcb_create_window_checked(Connection, XCB_COPY_FROM_PARENT, host, X11->Root(), 0, 0, 120, 90, 0,
                                                       XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr)),
                  nullptr);
        xcb_map_window(Connection, host);
        std::unique_ptr<HostCanvas> canvas = HostCanvas::Into(host, QSize(64, 48), X11.get(), shared);
        ASSERT_TRUE(canvas);
        const xcb_window_t window = canvas->Id();
        const auto tree = X11->Await(xcb_query_tree_reply, xcb_query_tree(Connection, host));
        ASSERT_TRUE(tree);
        ASSERT_EQ(xcb_query_tree_children_length(tree.get()), 1);
        EXPECT_EQ(xcb_query_tree_children(tree.get())[0], window);
        const auto properties = X11->Await(xcb_list_properties_reply, xcb_list_properties(Connection, window));
        ASSERT_TRUE(properties);
        EXPECT_EQ(properties->atoms_len, 0);
        const auto placed = X11->Await(xcb_get_geometry_reply, xcb_get_geometry(Connection, window));
        ASSERT_TRUE(placed);
        EXPECT_EQ(QRect(placed->x, placed->y, placed->width, placed->height), QRect(0, 0, 64, 48));
        EXPECT_TRUE(canvas->Shown().isNull());
        QImage black(QSize(64, 48), QImage::Format_RGB32);
        black.fill(Qt::black);
        EXPECT_EQ(pixels(window, QSize(64, 48)), black) << "a canvas is black before its first picture";
        // The first frame goes whole, whatever part is named; then only the part named.
        const QImage first = pattern(QSize(64, 48), 0);
        canvas->Put(first, QRect(0, 0, 1, 1));
        EXPECT_EQ(pixels(window, QSize(64, 48)), first);
        EXPECT_EQ(canvas->Shown(), first);
        const QImage second = pattern(QSize(64, 48), 99);
        canvas->Put(second, QRect(10, 5, 20, 10));
        QImage expected = first;
        for (int y = 5; y < 15; ++y)
            for (int x = 10; x < 30; ++x) expected.setPixel(x, y, second.pixel(x, y));
        EXPECT_EQ(pixels(window, QSize(64, 48)), expected);
        EXPECT_EQ(canvas->Shown(), expected);
        // The host grows and the canvas with it: what it shows is known again after a whole frame.
        canvas->Resize(QSize(100, 70));
        EXPECT_TRUE(canvas->Shown().isNull());
        const QImage grown = pattern(QSize(100, 70), 42);
        canvas->Put(grown, QRect(50, 50, 2, 2));
        EXPECT_EQ(pixels(window, QSize(100, 70)), grown);
        canvas.reset();
        const auto left = X11->Await(xcb_query_tree_reply, xcb_query_tree(Connection, host));
        ASSERT_TRUE(left);
        EXPECT_EQ(xcb_query_tree_children_length(left.get()), 0) << "the canvas outlived its owner";
        EXPECT_EQ(X11->Check(xcb_destroy_window_checked(Connection, host)), nullptr);
    }
    // No window, no canvas.
    EXPECT_EQ(HostCanvas::Into(xcb_generate_id(Connection), QSize(10, 10), X11.get()), nullptr);
}

}  // namespace
