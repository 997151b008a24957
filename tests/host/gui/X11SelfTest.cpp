// The test host's X11 pieces on a plain window of its own, no plug-in: the
// window shows and resizes, XTEST clicks and drags arrive where they are
// aimed, and screenshots read back what was drawn, through PNG and back.

#include "HostWindow.h"
#include "RgbImage.h"
#include "X11Display.h"
#include "XTestPointer.h"

// Before Xlib, whose macros (None, Bool) would rename the test framework's names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{
// An upper bound, not a delay: nextEvent() returns on the first match, so only an event that fails
// to come costs the full five seconds.
constexpr auto limit = std::chrono::milliseconds (5000);

class X11SelfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* name = std::getenv ("DISPLAY");
        // GTEST_SKIP returns from SetUp() here, but TearDown() still runs, which is why it has to
        // cope with a null display.
        if (name == nullptr || *name == 0)
            GTEST_SKIP() << "no X display: run under xvfb-run";

        std::string error;
        display = vsthost::X11Display::open (error);
        ASSERT_NE (display, nullptr) << error;

        window = std::make_unique<vsthost::HostWindow> (*display, 200, 120, "X11SelfTest");
        // XSelectInput replaces this connection's earlier mask on the window, so every event type
        // the tests wait for must be covered: StructureNotifyMask brings ConfigureNotify, for one.
        XSelectInput (display->get(), (Window) window->getId(),
                      ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask);
        ASSERT_TRUE (window->show (limit));
        // Taken last, so that errors raised while the window came up are not counted against the
        // test.
        errorsBefore = vsthost::X11Display::getErrorCount();
    }

    void TearDown() override
    {
        if (display != nullptr)
            EXPECT_EQ (vsthost::X11Display::getErrorCount(), errorsBefore);
        // The window was built on *display, so it goes first.
        window.reset();
        display.reset();
    }

    /** The next event of one of the types, or type 0 when none came in time. */
    XEvent nextEvent (std::initializer_list<int> types)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline)
        {
            // Events of other types are taken off the queue and lost, so a test must ask for
            // events in the order they arrive. XPending keeps XNextEvent from blocking past the
            // deadline.
            while (XPending (display->get()) > 0)
            {
                XEvent event;
                XNextEvent (display->get(), &event);
                for (int type : types)
                    if (event.type == type)
                        return event;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        // No X event has type 0, so a caller's check of the type fails after a timeout.
        XEvent none {};
        return none;
    }

    void fill (int x, int y, int width, int height, unsigned long pixel)
    {
        // Xlib only queues these requests; the server runs them in order, so the GC can be freed
        // right after the fill that uses it.
        GC gc = XCreateGC (display->get(), (Window) window->getId(), 0, nullptr);
        XSetForeground (display->get(), gc, pixel);
        XFillRectangle (display->get(), (Window) window->getId(), gc, x, y, (unsigned) width, (unsigned) height);
        XFreeGC (display->get(), gc);
        display->sync();
    }

    std::unique_ptr<vsthost::X11Display> display;
    std::unique_ptr<vsthost::HostWindow> window;
    // Baseline for TearDown(), which fails a test whose error count moved; a test that provokes an
    // error must take it again.
    int errorsBefore = 0;
};

// 24-bit true colour, as Xvfb's screen is set up for the tests.
constexpr unsigned long red = 0xff0000, blue = 0x0000ff, grey = 0x808080;
} // namespace

TEST_F (X11SelfTest, ScreenshotReadsBackWhatWasDrawnThroughPng)
{
    fill (0, 0, 100, 120, red);
    fill (100, 0, 100, 120, blue);
    // Painted over the red, this covers x 40 to 59 and y 50 to 59, so the samples at (59, 59) and
    // (60, 60) sit on either side of its corner.
    fill (40, 50, 20, 10, grey);

    vsthost::RgbImage picture;
    std::string error;
    ASSERT_TRUE (display->capture (window->getId(), 0, 0, 200, 120, picture, error)) << error;
    ASSERT_EQ (picture.getWidth(), 200);
    ASSERT_EQ (picture.getHeight(), 120);

    struct Sample { int x, y; vsthost::RgbImage::Pixel colour; };
    const Sample samples[] = {
        { 0, 0, { 255, 0, 0 } },     { 99, 119, { 255, 0, 0 } }, { 100, 0, { 0, 0, 255 } },
        { 199, 119, { 0, 0, 255 } }, { 40, 50, { 128, 128, 128 } }, { 59, 59, { 128, 128, 128 } },
        { 60, 60, { 255, 0, 0 } },
    };
    for (const auto& s : samples)
        EXPECT_EQ (picture.getPixel (s.x, s.y), s.colour) << s.x << ", " << s.y;

    // A part of the window starts at its own corner.
    vsthost::RgbImage part;
    ASSERT_TRUE (display->capture (window->getId(), 40, 50, 30, 20, part, error)) << error;
    EXPECT_EQ (part.getPixel (0, 0), (vsthost::RgbImage::Pixel { 128, 128, 128 }));
    // (25, 15) in the part is (65, 65) in the window, past the grey and so red again.
    EXPECT_EQ (part.getPixel (25, 15), (vsthost::RgbImage::Pixel { 255, 0, 0 }));

    const auto path = testing::TempDir() + "X11SelfTest.png";
    ASSERT_TRUE (picture.writePng (path, error)) << error;
    vsthost::RgbImage readBack;
    ASSERT_TRUE (vsthost::RgbImage::readPng (path, readBack, error)) << error;
    EXPECT_EQ (readBack.getWidth(), 200);
    EXPECT_EQ (readBack.getData(), picture.getData());
}

TEST_F (X11SelfTest, CaptureOutsideTheWindowFailsWithoutEndingTheProcess)
{
    vsthost::RgbImage picture;
    std::string error;
    // The rectangle would reach x 250 and y 200 in a window of 200 by 120.
    EXPECT_FALSE (display->capture (window->getId(), 150, 100, 100, 100, picture, error));
    EXPECT_FALSE (error.empty());
    EXPECT_TRUE (picture.isEmpty());

    // The handler logged the server's error and the connection still works.
    EXPECT_GT (vsthost::X11Display::getErrorCount(), errorsBefore);
    // Without a new baseline TearDown() would report the error provoked above; an error from the
    // next capture still counts.
    errorsBefore = vsthost::X11Display::getErrorCount();
    EXPECT_TRUE (display->capture (window->getId(), 0, 0, 10, 10, picture, error)) << error;
}

TEST_F (X11SelfTest, ClicksAndDragsArriveAtWindowCoordinates)
{
    vsthost::XTestPointer pointer (*display);
    ASSERT_TRUE (pointer.isAvailable());

    ASSERT_TRUE (pointer.moveTo (window->getId(), 30, 40));
    pointer.press (1);
    pointer.release (1);

    const auto press = nextEvent ({ ButtonPress });
    ASSERT_EQ (press.type, ButtonPress);
    EXPECT_EQ (press.xbutton.x, 30);
    EXPECT_EQ (press.xbutton.y, 40);
    EXPECT_EQ (press.xbutton.button, 1u);
    EXPECT_EQ (nextEvent ({ ButtonRelease }).type, ButtonRelease);

    ASSERT_TRUE (pointer.moveTo (window->getId(), 10, 10));
    pointer.press (1);
    // The steps go to (45, 30), (80, 50), (115, 70) and (150, 90), the point checked below.
    for (int step = 1; step <= 4; ++step)
        ASSERT_TRUE (pointer.moveTo (window->getId(), 10 + 35 * step, 10 + 20 * step));
    pointer.release (1);

    XEvent event {};
    XEvent lastDragMotion {};
    // Motion on the way to (10, 10) carries no Button1Mask and is passed over. The loop ends at
    // the release, or at type 0 on a timeout, which the assertion after it catches.
    do
    {
        event = nextEvent ({ MotionNotify, ButtonRelease });
        if (event.type == MotionNotify && (event.xmotion.state & Button1Mask) != 0)
            lastDragMotion = event;
    } while (event.type == MotionNotify);

    ASSERT_EQ (event.type, ButtonRelease);
    EXPECT_EQ (event.xbutton.x, 150);
    EXPECT_EQ (event.xbutton.y, 90);
    ASSERT_EQ (lastDragMotion.type, MotionNotify);
    EXPECT_EQ (lastDragMotion.xmotion.x, 150);
    EXPECT_EQ (lastDragMotion.xmotion.y, 90);
}

TEST_F (X11SelfTest, WindowResizesWhenAsked)
{
    window->resize (260, 150);

    const auto configured = nextEvent ({ ConfigureNotify });
    ASSERT_EQ (configured.type, ConfigureNotify);
    const auto geometry = window->getGeometry();
    EXPECT_EQ (geometry.width, 260);
    EXPECT_EQ (geometry.height, 150);
    EXPECT_EQ (window->getTopChild(), 0u);
}
