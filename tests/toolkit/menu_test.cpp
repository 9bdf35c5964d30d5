#include "toolkit/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/failing_allocator.h"
#include "support/png_reader.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"
#include "toolkit/graphics_restore.h"
#include "toolkit/local_bits.h"

namespace {

using support::screen_pixel;
using support::script;

constexpr support::Rgb kWhite = {0xFF, 0xFF, 0xFF};
constexpr support::Rgb kBlack = {0, 0, 0};

// A chain of three menus:
//   "Alpha": "One" x, "Two" y (disabled), "Three" x, "Four" (no key)
//   "Beta":  "First" l, "Second" L
//   "Gamma": "Only" z
struct TestMenus {
    // The items point at their neighbours in this same object, so a copy of TestMenus would still
    // be chained to the original. The fixture holds one in place and builds it anew for each test,
    // which may therefore change flags freely.
    MenuItem alpha_items[4] = {
        {&alpha_items[1], "One", 'x', "", 0, 0, {}, 0},
        {&alpha_items[2], "Two", 'y', "", 0, 0, {}, ITEM_DISABLED},
        {&alpha_items[3], "Three", 'x', "", 0, 0, {}, 0},
        {nullptr, "Four", 0, "", 0, 0, {}, 0},
    };
    MenuItem beta_items[2] = {
        {&beta_items[1], "First", 'l', "", 0, 0, {}, 0},
        {nullptr, "Second", 'L', "", 0, 0, {}, 0},
    };
    MenuItem gamma_items[1] = {{nullptr, "Only", 'z', "", 0, 0, {}, 0}};
    // The number before the flags is one less than the count of the menu's items: 3 for Alpha's
    // four, 0 for Gamma's one.
    Menu menus[3] = {
        {&menus[1], alpha_items, "Alpha", {}, {}, nullptr, 0, 3, MENU_PULLDOWN},
        {&menus[2], beta_items, "Beta", {}, {}, nullptr, 0, 1, MENU_PULLDOWN},
        {nullptr, gamma_items, "Gamma", {}, {}, nullptr, 0, 0, MENU_PULLDOWN},
    };
};

class Menus : public support::ScreenSession {
protected:
    void SetUp() override {
        ScreenSession::SetUp();
        // The expected widths and positions below are written as plain numbers that hold only for
        // cells of 8 by 8 pixels.
        ASSERT_EQ(cX, 8);
        ASSERT_EQ(cY, 8);
        // The pointer is drawn over the shots; keep it out of them.
        HideCursor();
    }
    void TearDown() override {
        // Undoes the HideCursor of SetUp and drops the menus while the screen session is still up.
        // The base class ends that session last.
        ShowCursor();
        menu_cleanup();
        ScreenSession::TearDown();
    }

    // The middle of item i (from 0) of a pull-down under the bar.
    static int16_t item_y(int i) { return int16_t(cY + 2 + i * (cY + 2) + cY / 2); }

    // Presses on the bar at x and runs the menu with the rest of the script.
    int16_t run_menu(int16_t x, const std::string& rest) {
        // Row 5 lies within the bar, which covers rows 0 to 9. wait_for_press takes the press out
        // of the queue, so do_menu starts with the button already down, as it would in a program's
        // event loop.
        script("move " + std::to_string(x) + " 5\npress left\n" + rest);
        support::wait_for_press();
        return do_menu();
    }

    support::RgbImage shot(const std::string& name) {
        return support::read_png(dir_.file(name));
    }
    std::string shot_line(const std::string& name) { return "shot " + dir_.file(name) + "\n"; }

    support::TempDir dir_;
    TestMenus t;
};

TEST_F(Menus, WidthsFollowTheWidestTextWithRoomForTheKey) {
    ASSERT_EQ(init_menus(t.menus), 0);
    // A menu with at least one key adds two cells to its widest text. Alpha does so although
    // "Four" has no key of its own.
    EXPECT_EQ(t.menus[0].width, 56);  // "Three" 40 + 2 * 8 for its key
    EXPECT_EQ(t.menus[1].width, 64);  // "Second" 48 + 16
    EXPECT_EQ(t.menus[2].width, 48);  // the title "Gamma" 40 + 8 beats "Only" 32 + 16

    MenuItem keyless = {nullptr, "Keyless item", 0, "", 0, 0, {}, 0};
    Menu single = {nullptr, &keyless, "K", {}, {}, nullptr, 0, 0, MENU_PULLDOWN};
    ASSERT_EQ(init_menus(&single), 0);
    // Twelve letters take 96 pixels. With no key in the whole menu just 3 more are added instead
    // of 16.
    EXPECT_EQ(single.width, 12 * 8 + 3);
}

TEST_F(Menus, BarTitlesAreLaidOutAndFramedLeftToRight) {
    ASSERT_EQ(init_menus(t.menus), 0);
    // A title's box ends 4 pixels past its text's width and the next begins one further on. Beta
    // starts at 45 and its 32 pixels of text bring it to 45 + 32 + 4 = 81, so Gamma starts at 82.
    const _rect expected[] = {{0, 0, 44, 9}, {45, 0, 81, 9}, {82, 0, 126, 9}};
    for (int i = 0; i < 3; ++i) {
        const _rect& r = t.menus[i].title_rect;
        EXPECT_EQ(r.Xmin, expected[i].Xmin) << i;
        EXPECT_EQ(r.Ymin, expected[i].Ymin) << i;
        EXPECT_EQ(r.Xmax, expected[i].Xmax) << i;
        EXPECT_EQ(r.Ymax, expected[i].Ymax) << i;
        EXPECT_EQ(screen_pixel(r.Xmax, 8), 15) << "title frame " << i;
    }
    // The bar's own frame runs across the screen.
    EXPECT_EQ(screen_pixel(320, 0), 15);
    EXPECT_EQ(screen_pixel(320, cY + 1), 15);
    EXPECT_EQ(screen_pixel(639, 8), 15);
    EXPECT_EQ(screen_pixel(320, 8), 0);
    // Some ink of "Beta" between its frame lines.
    int ink = 0;
    // Rows 1 to 8 and columns 49 to 80 hold the four letters of "Beta" and leave out the frame at
    // 81, so the count is of letters alone.
    for (int y = 1; y <= cY; ++y)
        for (int x = 49; x < 81; ++x) ink += screen_pixel(x, y) != 0;
    EXPECT_GT(ink, 20);
}

TEST_F(Menus, TrackingAcrossTitlesAndItemsChoosesTheReleasedItem) {
    ASSERT_EQ(init_menus(t.menus), 0);
    // Taken after init_menus, because the bar belongs to the picture that has to come back when
    // the pull-down closes.
    const std::vector<uint8_t> before = [] {
        std::vector<uint8_t> p;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x) p.push_back(screen_pixel(x, y));
        return p;
    }();
    // item_y gives row 14 for the first item and 24 for the second. The pointer goes from Alpha's
    // title to its first item, back up to Beta's title at x = 60 and down to Beta's second item,
    // where the release gives menu 2, item 2.
    const int16_t command = run_menu(
        20, "move 50 " + std::to_string(item_y(0)) + "\n" + shot_line("alpha.png") +
                "move 60 5\nmove 60 " + std::to_string(item_y(1)) + "\n" + shot_line("beta.png") +
                "release left\n");
    EXPECT_EQ(command, 0x0202);

    // In Alpha the first item is lit (inverted: the gap before its key is white).
    const int16_t gap = t.alpha_items[0].rect.Xmax - cX - 2;
    support::RgbImage alpha = shot("alpha.png");
    EXPECT_EQ(alpha.at(gap, item_y(0)), kWhite);
    EXPECT_EQ(alpha.at(gap, item_y(2)), kBlack);
    // Then Alpha is closed, its screen restored, and Beta's second item lit.
    support::RgbImage beta = shot("beta.png");
    // Row 34 at x = 20 was part of Alpha's third item. Beta starts further right, so black here
    // means that Alpha's box is gone.
    EXPECT_EQ(beta.at(20, item_y(2)), kBlack);
    const int16_t beta_gap = t.beta_items[0].rect.Xmax - cX - 2;
    EXPECT_EQ(beta.at(beta_gap, item_y(1)), kWhite);
    EXPECT_EQ(beta.at(beta_gap, item_y(0)), kBlack);

    // Afterwards the screen is as before and nothing stays lit or saved.
    for (int y = 0, i = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x, ++i) ASSERT_EQ(screen_pixel(x, y), before[i]) << x << "," << y;
    for (const Menu& m : t.menus) {
        EXPECT_EQ(m.save_area, nullptr);
        EXPECT_EQ(m.pull_rect.Xmax, 0);
    }
    for (const MenuItem& item : t.beta_items) EXPECT_EQ(item.lit, 0);
}

TEST_F(Menus, ReleaseOffTheMenuGivesItemZeroOfTheLastMenuOpened) {
    ASSERT_EQ(init_menus(t.menus), 0);
    EXPECT_EQ(run_menu(20, "move 60 5\nmove 300 5\nrelease left\n"), 0x0200) << "on the bar past the titles";
    EXPECT_EQ(run_menu(20, "move 50 " + std::to_string(item_y(0)) + "\nmove 300 300\nrelease left\n"),
              0x0100);
    // A press on the bar beyond the titles opens nothing.
    EXPECT_EQ(run_menu(300, "release left\n"), 0);
}

// A release on a title leaves its menu open: a click on an item chooses it,
// a click on another title opens that one, and Esc, a click elsewhere or on
// the open title close it with nothing chosen. The highlight follows the
// pointer meanwhile.
TEST_F(Menus, AClickOnATitleLeavesTheMenuOpenForAClickOnAnItem) {
    ASSERT_EQ(init_menus(t.menus), 0);
    const std::string beta_item = "click 60 " + std::to_string(item_y(1)) + "\n";
    EXPECT_EQ(run_menu(20, "release left\nmove 50 " + std::to_string(item_y(0)) + "\n" + shot_line("open.png") +
                               "click 60 5\n" + beta_item),
              0x0202);
    const int16_t gap = t.alpha_items[0].rect.Xmax - cX - 2;
    const support::RgbImage open = shot("open.png");
    EXPECT_EQ(open.at(gap, item_y(0)), kWhite) << "the item under the pointer is lit";
    EXPECT_EQ(open.at(gap, item_y(2)), kBlack);

    const struct {
        const char* what;
        std::string closing;
    } closings[] = {{"Esc", "key Esc\n"}, {"a click elsewhere", "click 300 300\n"}, {"its own title", "click 20 5\n"}};
    for (const auto& c : closings) {
        EXPECT_EQ(run_menu(20, "release left\n" + c.closing), 0) << c.what;
        for (const Menu& m : t.menus) EXPECT_EQ(m.save_area, nullptr) << c.what << ": the menu is closed";
    }
    // Sliding across titles and releasing on one leaves that one open.
    EXPECT_EQ(run_menu(20, "move 60 5\nmove 100 5\nrelease left\nclick 110 " + std::to_string(item_y(0)) + "\n"), 0x0301);
}

// In a menu left open the arrow keys move the highlight over the enabled
// items (round the end) and to the neighbouring menus, and Enter chooses.
TEST_F(Menus, ArrowKeysAndEnterChooseInAMenuLeftOpen) {
    ASSERT_EQ(init_menus(t.menus), 0);
    const struct {
        const char* keys;
        int16_t command;
    } cases[] = {
        {"key Down\nkey Down\nkey Enter\n", 0x0103},  // One, then Three past the disabled Two
        {"key Up\nkey Enter\n", 0x0104},               // round to the last
        {"key Right\nkey Down\nkey Down\nkey Enter\n", 0x0202},
        {"key Left\nkey Down\nkey Enter\n", 0x0301},  // round to the last menu
        {"key Enter\nkey Esc\n", 0},                   // nothing lit: Enter chooses nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run_menu(20, std::string("release left\n") + c.keys), c.command) << c.keys;
        for (const Menu& m : t.menus) EXPECT_EQ(m.save_area, nullptr) << c.keys << ": the menu is closed";
    }
}

TEST_F(Menus, DisabledItemsAreDimmedAndNeverLit) {
    ASSERT_EQ(init_menus(t.menus), 0);
    const int16_t command =
        run_menu(20, "move 50 " + std::to_string(item_y(0)) + "\nmove 50 " +
                         std::to_string(item_y(1)) + "\n" + shot_line("disabled.png") +
                         "release left\n");
    // Released over the disabled second item: the menu is reported with item 0, not 0x0102.
    EXPECT_EQ(command, 0x0100);
    support::RgbImage image = shot("disabled.png");
    const int16_t gap = t.alpha_items[0].rect.Xmax - cX - 2;
    EXPECT_EQ(image.at(gap, item_y(0)), kBlack) << "the highlight has gone";
    EXPECT_EQ(image.at(gap, item_y(1)), kBlack);
    // "Two" shows half of its ink: the dither takes every other pixel.
    auto ink = [&](int item) {
        int count = 0;
        const int top = cY + 2 + item * (cY + 2);
        for (int y = top; y < top + cY; ++y)
            for (int x = 2; x < 2 + 3 * cX; ++x) count += !(image.at(x, y) == kBlack);
        return count;
    };
    // Both names have three letters, so their ink can be compared. The limit of three quarters
    // leaves room for the different letter shapes, as the dither does not hit exactly half of
    // either.
    const int one = ink(0), two = ink(1);
    EXPECT_GT(one, 30);
    EXPECT_GT(two, 5);
    EXPECT_LT(two, one * 3 / 4);
}

TEST_F(Menus, StandardColoursWhileAMenuIsDown) {
    ASSERT_EQ(init_menus(t.menus), 0);
    _palData dim[16];
    for (int i = 0; i < 16; ++i) dim[i] = {uint16_t(i * 0x0800), 0x1000, 0x2000};
    write_palette(dim, 0, 15);
    run_menu(20, shot_line("down.png") + "release left\nkey Esc\n");
    support::RgbImage image = shot("down.png");
    EXPECT_EQ(image.at(320, 0), kWhite);              // colour 15, the bar's frame
    EXPECT_EQ(image.at(320, 8), kBlack);              // colour 0
    _palData after[16];
    read_palette(after, 0, 15);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i].palRed, dim[i].palRed) << i;
    write_palette(default_palette, 0, 15);
}

TEST_F(Menus, PullDownAtTheRightEdgeIsShiftedLeft) {
    MenuItem wide = {nullptr, "", 'w', "", 0, 0, {}, 0};
    const std::string text(76, 'W');  // 608 + 16: the box would end at 640
    // The menu keeps just a pointer to the letters, so the string has to live until the menu has
    // been run.
    wide.text = text.c_str();
    Menu second = {nullptr, &wide, "B", {}, {}, nullptr, 0, 0, MENU_PULLDOWN};
    Menu first = {&second, t.alpha_items, "A", {}, {}, nullptr, 0, 3, MENU_PULLDOWN};
    ASSERT_EQ(init_menus(&first), 0);
    // "A" takes columns 0 to 12, so the box of "B" would begin at 13. It ends one column too far
    // right there, which is why the frame is looked for at 12.
    ASSERT_EQ(second.title_rect.Xmin, 13);
    EXPECT_EQ(run_menu(16, "move 100 " + std::to_string(item_y(0)) + "\n" + shot_line("wide.png") +
                               "release left\n"),
              0x0201);
    support::RgbImage image = shot("wide.png");
    const int16_t y = item_y(0);
    EXPECT_EQ(image.at(639, y), kWhite) << "right frame on the screen's edge";
    EXPECT_EQ(image.at(12, y), kWhite) << "left frame moved by one";
    EXPECT_EQ(image.at(11, y), kBlack);
}

TEST_F(Menus, TallPullDownIsCutAtTheBottom) {
    // Both vectors get their full size at once. The items point at each other and at the letters
    // in texts, and growing either vector would move what they point to.
    std::vector<MenuItem> items(60);
    std::vector<std::string> texts(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        texts[i] = "Item " + std::to_string(i + 1);
        items[i] = {i + 1 < items.size() ? &items[i + 1] : nullptr, texts[i].c_str(), 0, "", 0, 0, {}, 0};
    }
    Menu tall = {nullptr, items.data(), "Tall", {}, {}, nullptr, 0, 59, MENU_PULLDOWN};
    ASSERT_EQ(init_menus(&tall), 0);
    // Items are 10 rows apart from row 10: item 47 is the last whose text fits.
    EXPECT_EQ(run_menu(10, "move 20 479\n" + shot_line("tall.png") + "release left\n"), 0x0101 + 46);
    support::RgbImage image = shot("tall.png");
    EXPECT_EQ(image.at(0, 479), kWhite) << "the box ends on the last row";
    EXPECT_EQ(image.at(60, 475), kWhite) << "item 47 is lit";
    const _point bottom = {20, 479};
    // Index 47 is item 48, the first that was cut off. None of the hidden items may claim the
    // lowest row, or a release there could choose something that is not shown.
    for (size_t i = 47; i < items.size(); ++i) EXPECT_FALSE(PtInRect(&bottom, &items[i].rect)) << i;
}

TEST_F(Menus, HotKeysAreCaseSensitiveAndSkipDisabledItems) {
    ASSERT_EQ(init_menus(t.menus), 0);
    EXPECT_EQ(check_menu_hotkeys('x'), 0x0101);
    EXPECT_EQ(check_menu_hotkeys('l'), 0x0201);
    EXPECT_EQ(check_menu_hotkeys('L'), 0x0202);
    EXPECT_EQ(check_menu_hotkeys('z'), 0x0301);
    EXPECT_EQ(check_menu_hotkeys('y'), 0) << "the key of a disabled item";
    EXPECT_EQ(check_menu_hotkeys('q'), 0);
    EXPECT_EQ(check_menu_hotkeys(0), 0) << "no character names the keyless item";

    // Menus and items are counted from 1 here, as in the commands. With "One" off, the search for
    // x goes on to "Three", the third item.
    inactivate_menu_item(1, 1);
    EXPECT_EQ(check_menu_hotkeys('x'), 0x0103) << "a later enabled item with the same key";
    activate_menu_item(1, 2);
    EXPECT_EQ(check_menu_hotkeys('y'), 0x0102);
    // Now both items with the key x are disabled, so the search runs through all menus and finds
    // nothing.
    inactivate_menu_item(1, 3);
    EXPECT_EQ(check_menu_hotkeys('x'), 0);
}

TEST_F(Menus, ItemNumbersBeyondTheChainChangeNothing) {
    ASSERT_EQ(init_menus(t.menus), 0);
    // Collects the flags of all seven items, so that a change made to the wrong item or the wrong
    // menu shows up too.
    auto flags = [&] {
        std::vector<uint32_t> f;
        for (const MenuItem& i : t.alpha_items) f.push_back(i.flags);
        for (const MenuItem& i : t.beta_items) f.push_back(i.flags);
        for (const MenuItem& i : t.gamma_items) f.push_back(i.flags);
        return f;
    };
    const std::vector<uint32_t> before = flags();
    // Beta has two items, so 3 is one too many. The calls after it try a fourth menu, menu 0, item
    // 0 and a fifth item in Alpha.
    activate_menu_item(2, 3);
    inactivate_menu_item(2, 3);
    inactivate_menu_item(4, 1);
    inactivate_menu_item(0, 1);
    inactivate_menu_item(1, 0);
    inactivate_menu_item(1, 5);
    EXPECT_EQ(flags(), before);
}

TEST_F(Menus, InvalidChainsAreRefusedWithAMessage) {
    // The message waits for a click, so its events have to be queued before the call that shows
    // it.
    script("wait 10\n" + shot_line("none.png") + "click 5 5\n");
    EXPECT_EQ(init_menus(nullptr), 1);
    support::RgbImage image = shot("none.png");
    EXPECT_EQ(image.at(320, 240), (support::Rgb{0xA8, 0, 0})) << "an error panel on red";

    // One menu without MENU_PULLDOWN is enough for the whole chain to be refused, even though the
    // first is in order.
    t.menus[1].flags = 0;
    script("wait 10\nclick 5 5\n");
    EXPECT_EQ(init_menus(t.menus), 1);
    script("wait 10\nclick 5 5\n");
    // After the refusal there is no chain to search. The call shows a message of its own, hence
    // another click in the script, and returns 0.
    EXPECT_EQ(check_menu_hotkeys('x'), 0);
}

using MenusDeathTest = Menus;

TEST_F(MenusDeathTest, NoMemoryForTheScreenUnderAPullDownEndsTheProgramWithStatus2) {
    ASSERT_EQ(init_menus(t.menus), 0);
    // The block runs in a child process, so the exit and the failing allocator do not reach the
    // other tests. The menus are laid out before it, which leaves the save area as the first block
    // asked for.
    EXPECT_EXIT(
        {
            FailingAllocator failing(0);  // the first block asked for: the pull-down's save area
            run_menu(20, "wait 10\nrelease left\nclick 5 5\n");  // the click dismisses the message
        },
        testing::ExitedWithCode(2), "");
}

TEST_F(Menus, RestoreDisplayRedrawsBarAndWindowsBackToFront) {
    Window back{};
    Window front{};
    for (Window* w : {&back, &front}) {
        w->title = "W";
        // A window with its own bitmap keeps its contents in memory, and that copy is what
        // restore_display can draw again.
        w->flags = WIN_OWN_PORT | WIN_OWN_BITMAP | WIN_ACTIVATABLE;
        w->width = w->bitmap_width = 100;
        w->height = w->bitmap_height = 80;
    }
    back.left = 100, back.top = 100;
    front.left = 150, front.top = 130;
    ASSERT_EQ(open_window(&back), 0);
    PenColor(2);
    PaintRect(&back.port->portRect);
    ASSERT_EQ(open_window(&front), 0);
    PenColor(4);
    PaintRect(&front.port->portRect);
    // Goes back to drawing on the screen itself. The next lines then paint over the bar and both
    // windows, so what is found later must have been redrawn.
    graphics_defaults(nullptr);
    PenColor(9);
    PaintRect(&screenR);
    PenColor(15);
    restore_screen = 1;

    restore_display(t.menus);
    EXPECT_EQ(restore_screen, 0);
    EXPECT_EQ(CurrentPort(), theport);
    EXPECT_EQ(screen_pixel(400, 400), 0) << "the screen was erased";
    EXPECT_EQ(screen_pixel(320, 0), 15) << "the bar is back";
    // x = 120 lies left of the front window, which starts at 150, so this point can only show the
    // back one.
    EXPECT_EQ(screen_pixel(120, 130), 2) << "the back window's contents";
    EXPECT_EQ(screen_pixel(200, 200), 4) << "the front window lies on top";
    EXPECT_EQ(t.menus[1].title_rect.Xmin, 45);
    // The windows are locals and must be closed before they go out of scope. The one opened last
    // is closed first.
    close_window(&front);
    close_window(&back);
}

}  // namespace
