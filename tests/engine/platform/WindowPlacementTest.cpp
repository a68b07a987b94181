// Where the desktop window opens: fitted to the usable screen, or where it was last.
#include "engine/platform/WindowPlacement.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/PreferenceStore.h"

namespace eng {
namespace {

std::string Text(ScreenRect r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
           "+" + std::to_string(r.y);
}

TEST(WindowPlacementTest, TheFirstWindowFitsTheUsableArea) {
    struct Case {
        const char* screen;
        ScreenRect usable;
        ScreenRect window;
    };
    const Case cases[] = {
        // A laptop with a 27-pixel top panel: 540x960 would have been cut off above and below.
        {"1366x768 laptop", {0, 27, 1366, 741}, {496, 64, 374, 666}},
        {"1920x1080 with a bottom dock", {0, 0, 1920, 1032}, {699, 52, 522, 928}},
        {"4K", {0, 0, 3840, 2160}, {1373, 108, 1093, 1944}},
        // A portrait monitor is tall enough for the height; the width is the limit.
        {"narrow portrait strip", {0, 0, 500, 1000}, {0, 56, 500, 888}},
        // A second monitor to the left of the primary one.
        {"left monitor", {-1280, 0, 1280, 1024}, {-899, 51, 518, 921}},
        // Smaller than the least window: the least window, its corner kept on screen.
        {"tiny", {0, 0, 80, 120}, {0, 0, 338, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const ScreenRect w = WindowPlacement::Fit(c.usable);
        EXPECT_EQ(w, c.window) << Text(w);
        if (c.usable.width < WindowPlacement::kMinWidth) continue;
        // Inside the area, at most 90 % of its height, 9:16 to the pixel.
        EXPECT_GE(w.x, c.usable.x);
        EXPECT_GE(w.y, c.usable.y);
        EXPECT_LE(w.x + w.width, c.usable.x + c.usable.width);
        EXPECT_LE(w.height, c.usable.height * 0.9);
        EXPECT_NEAR(w.width * 16.0 / 9.0, w.height, 16.0 / 9.0);
    }
}

TEST(WindowPlacementTest, TheRememberedPlaceIsUsedOnlyWhereADisplayStillShowsIt) {
    const ScreenRect laptop{0, 27, 1366, 741};
    const ScreenRect monitor{1366, 0, 1920, 1080};  // to the right of the laptop
    struct Case {
        const char* what;
        std::vector<ScreenRect> displays;
        std::optional<ScreenRect> requested;
        std::optional<WindowPlace> remembered;
        WindowPlace expected;
    };
    const WindowPlace onMonitor{{2000, 100, 540, 960}, false};
    const Case cases[] = {
        {"nothing remembered", {laptop}, {}, {}, {WindowPlacement::Fit(laptop), false}},
        {"remembered on the laptop, fullscreen",
         {laptop},
         {},
         WindowPlace{{100, 60, 400, 700}, true},
         {{100, 60, 400, 700}, true}},
        {"remembered on the second monitor", {laptop, monitor}, {}, onMonitor, onMonitor},
        {"that monitor is gone", {laptop}, {}, onMonitor, {WindowPlacement::Fit(laptop), false}},
        {"title bar above every screen: moved down onto the laptop",
         {laptop},
         {},
         WindowPlace{{100, -400, 400, 700}, false},
         {{100, 27, 400, 700}, false}},
        {"only a sliver on screen: moved fully onto it",
         {laptop},
         {},
         WindowPlace{{1340, 100, 400, 600}, false},
         {{966, 100, 400, 600}, false}},
        {"across both screens, mostly on the monitor: moved onto the monitor",
         {laptop, monitor},
         {},
         WindowPlace{{1200, 900, 540, 960}, false},
         {{1366, 120, 540, 960}, false}},
        {"off every screen, far away",
         {laptop, monitor},
         {},
         WindowPlace{{2147483600, 0, 2147483647, 2147483647}, false},
         {WindowPlacement::Fit(laptop), false}},
        {"larger than the screen is now: shrunk and moved in",
         {laptop},
         {},
         WindowPlace{{200, 27, 600, 1000}, false},
         {{200, 27, 600, 741}, false}},
        {"smaller than the least window: the least window, where it was",
         {laptop},
         {},
         WindowPlace{{100, 60, 200, 300}, false},
         {{100, 60, WindowPlacement::kMinWidth, WindowPlacement::kMinHeight}, false}},
        {"a size below the least on the command line: the least, centred",
         {laptop},
         ScreenRect{0, 0, 200, 300},
         {},
         {{514, 97, WindowPlacement::kMinWidth, WindowPlacement::kMinHeight}, false}},
        {"a size on the command line wins",
         {laptop},
         ScreenRect{0, 0, 540, 960},
         onMonitor,
         {{413, 27, 540, 960}, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlace p = WindowPlacement::Choose(c.requested, c.remembered, c.displays);
        EXPECT_EQ(p, c.expected) << Text(p.rect) << (p.fullscreen ? " fullscreen" : "");
    }
}

// The kept corner is the frame's: a window manager puts the frame there, and Settle puts
// the window's own area inside it, the whole frame on the display that shows most of it.
TEST(WindowPlacementTest, TheFrameComesBackToItsCornerFullyOnTheScreen) {
    const std::vector<ScreenRect> screen{{0, 0, 1366, 768}};
    const WindowBorders openbox{22, 1, 5, 1};
    struct Case {
        const char* what;
        ScreenRect place;
        WindowBorders borders;
        ScreenRect inner;
    };
    const Case cases[] = {
        {"on the screen", {489, 38, 388, 691}, openbox, {490, 60, 388, 691}},
        {"no window manager", {489, 38, 388, 691}, {}, {489, 38, 388, 691}},
        {"the bottom border below the screen", {489, 60, 388, 691}, openbox, {490, 72, 388, 691}},
        {"the title bar above the screen", {-5, -10, 388, 691}, openbox, {1, 22, 388, 691}},
        {"taller than the screen with its frame", {0, 0, 388, 760}, openbox, {1, 22, 388, 741}},
        {"borders no window manager draws",
         {10, 10, 388, 691},
         {-4, 5000, 0, 0},
         {1024, 10, 342, 691}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenRect inner = WindowPlacement::Settle(c.place, c.borders, screen);
        EXPECT_EQ(inner, c.inner) << Text(inner);
        // What is kept of the settled window is its frame's corner: the next launch asks
        // for the same place.
        const ScreenRect kept = WindowPlacement::Kept(inner, c.borders);
        EXPECT_EQ(WindowPlacement::Settle(kept, c.borders, screen), inner) << Text(kept);
    }
}

// Corners and sizes from the file or a replay's header are brought within screen
// coordinates before any sum of them (at INT_MAX the sums overflowed).
TEST(WindowPlacementTest, PlacesFarBeyondEveryScreenAreBroughtWithinLimits) {
    const int limit = WindowPlacement::kCoordinateLimit;
    PreferenceStore store;
    store.SetInt(WindowPlacement::kKeyX, 2147483600);
    store.SetInt(WindowPlacement::kKeyY, -2147483647 - 1);
    store.SetInt(WindowPlacement::kKeyWidth, 2147483647);
    store.SetInt(WindowPlacement::kKeyHeight, 2147483647);
    const std::optional<WindowPlace> loaded = WindowPlacement::Load(store);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->rect, (ScreenRect{limit, -limit, limit, limit})) << Text(loaded->rect);
    EXPECT_FALSE(WindowPlacement::DisplayOf({2147483600, 0, 2147483647, 100}, {{0, 0, 800, 600}}));

    WindowPlacement::Save(store, {{2147483600, 0, 2147483647, 2147483647}, true});
    EXPECT_EQ(store.GetInt(WindowPlacement::kKeyX), limit);
    EXPECT_EQ(store.GetInt(WindowPlacement::kKeyWidth), limit);
    EXPECT_EQ(store.GetInt(WindowPlacement::kKeyHeight), limit);
}

TEST(WindowPlacementTest, ThePlaceIsKeptUnderItsOwnKeysAndADamagedOneIsNotUsed) {
    PreferenceStore store;
    store.SetFloat("MusicVolume", 0.3f);
    EXPECT_FALSE(WindowPlacement::Load(store));

    const WindowPlace place{{-20, 40, 450, 800}, true};
    WindowPlacement::Save(store, place);
    EXPECT_EQ(WindowPlacement::Load(store), place);
    EXPECT_EQ(store.GetFloat("MusicVolume"), 0.3f);  // the game's own keys are left alone
    EXPECT_EQ(store.GetInt(WindowPlacement::kKeyFullscreen), 1);

    // Saving the same place again is no change: the file is not rewritten.
    store.Save();
    WindowPlacement::Save(store, place);
    EXPECT_FALSE(store.Changed());

    store.SetInt(WindowPlacement::kKeyWidth, 0);  // hand-edited
    EXPECT_FALSE(WindowPlacement::Load(store));
    store.DeleteKey(WindowPlacement::kKeyWidth);
    EXPECT_FALSE(WindowPlacement::Load(store));
}

}  // namespace
}  // namespace eng
