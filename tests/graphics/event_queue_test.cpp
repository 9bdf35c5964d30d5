// The event queue on the headless display: what is queued, with which
// position and state, the virtual clock, and positions in port coordinates.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/kit.h"
#include "support/headless_session.h"

namespace {

// Polls like the program's waiting loops, collecting the events taken.
std::vector<_event> TakeEvents(size_t count, int maxPolls = 1000) {
    // Gives up after maxPolls polls, so a missing event yields a short vector instead of a hang;
    // callers check the size before indexing.
    std::vector<_event> taken;
    _event ev;
    for (int i = 0; i < maxPolls && taken.size() < count; ++i)
        if (KeyEvent(0, &ev)) taken.push_back(ev);
    return taken;
}

TEST(EventQueue, ButtonEventsCarryThePositionAndButtonsOfTheirMoment) {
    support::HeadlessSession kit("move 10 20\npress\nmove 30 40\nmove 50 60\nrelease\n"
                                 "click 7 8\npress right\n");
    // The five are press, release, the click's press and release, and the right press. State is
    // taken after the change, so a release reports 0, at (50, 60) where the last move left the
    // pointer.
    const std::vector<_event> events = TakeEvents(5);
    ASSERT_EQ(events.size(), 5u) << "the moves must not be queued";
    EXPECT_EQ(events[0].eventState, kButtonLeft);
    EXPECT_EQ(events[0].eventX, 10);
    EXPECT_EQ(events[0].eventY, 20);
    EXPECT_EQ(events[1].eventState, 0);
    EXPECT_EQ(events[1].eventX, 50);
    EXPECT_EQ(events[1].eventY, 60);
    EXPECT_EQ(events[2].eventState, kButtonLeft);
    EXPECT_EQ(events[2].eventX, 7);
    EXPECT_EQ(events[3].eventState, 0);
    EXPECT_EQ(events[3].eventY, 8);
    EXPECT_EQ(events[4].eventState, kButtonRight);
    for (const _event& ev : events) {
        EXPECT_EQ(ev.eventChar, 0);
        EXPECT_EQ(ev.eventScan, 0);
    }
}

TEST(EventQueue, EmptyQueueReportsThePresentStateWithScanFF) {
    support::HeadlessSession kit("move 100 200\npress middle\nmove 3 4\n");
    // Takes the press out of the queue, so that the polls below find it empty.
    ASSERT_EQ(TakeEvents(1).size(), 1u);
    _event ev;
    for (int i = 0; i < 5; ++i) ASSERT_EQ(KeyEvent(0, &ev), 0);  // the move is not an event
    EXPECT_EQ(ev.eventChar, 0);
    // KeyEvent fills the event even when it returns 0. Scan 0xFF tells this report from a queued
    // button event, which has character 0 too but scan 0.
    EXPECT_EQ(ev.eventScan, 0xFF);
    EXPECT_EQ(ev.eventState, kButtonMiddle);
    EXPECT_EQ(ev.eventX, 3);
    EXPECT_EQ(ev.eventY, 4);
}

TEST(EventQueue, KeysCarryCharacterScanCodeShiftAndButtons) {
    support::HeadlessSession kit("move 9 9\npress\nkey shift+a\nkey F1\ntype x\n");
    // The first event is the button press. The button is never released, so its bit appears in the
    // state of the later keys.
    const std::vector<_event> events = TakeEvents(4);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].eventChar, 'A');
    EXPECT_EQ(events[1].eventScan, 30);
    EXPECT_EQ(events[1].eventState, kButtonLeft | 0x0002);
    EXPECT_EQ(events[1].eventX, 9);
    EXPECT_EQ(events[2].eventChar, 0);
    EXPECT_EQ(events[2].eventScan, 59);
    EXPECT_EQ(events[3].eventChar, 'x');
    EXPECT_EQ(events[3].eventScan, 45);
    // The shift bit 0x0002 belonged to shift+a alone and is gone again here.
    EXPECT_EQ(events[3].eventState, kButtonLeft);
}

TEST(EventQueue, StoppedQueueDropsWhatHappens) {
    support::HeadlessSession kit;
    EventQueue(0);
    kit.script("key a\nclick 5 5\n");
    // These polls let the script play while the queue is stopped, so its events are lost rather
    // than queued after the restart.
    EXPECT_TRUE(TakeEvents(1, 20).empty());
    EventQueue(1);
    kit.script("key b\nkey c\n");
    const std::vector<_event> first = TakeEvents(1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].eventChar, 'b');
    // Key c has not been taken at this point. That d comes first after the restart shows that
    // stopping also discards what was waiting.
    StopEvent();
    EXPECT_TRUE(TakeEvents(1, 20).empty());
    EventQueue(1);
    kit.script("key d\n");
    const std::vector<_event> rest = TakeEvents(1);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].eventChar, 'd');
}

TEST(EventQueue, WaitingKeyEventBlocksUntilAnEvent) {
    support::HeadlessSession kit("wait 200\nkey z\n");
    _event ev;
    ASSERT_EQ(KeyEvent(1, &ev), 1);
    EXPECT_EQ(ev.eventChar, 'z');
}

TEST(VirtualClock, EmptyPollsAdvanceItAndWaitHoldsBackTheScript) {
    support::HeadlessSession kit;
    const uint32_t start = KitMillis();
    _event ev;
    for (int i = 0; i < 10; ++i) KeyEvent(0, &ev);
    // Each empty poll moves the virtual clock on by one millisecond, so waiting loops make
    // progress without real time passing.
    EXPECT_EQ(KitMillis() - start, 10u);

    kit.script("wait 3000\nkey k\n");
    const uint32_t before = KitMillis();
    int polls = 0;
    while (!KeyEvent(0, &ev)) ++polls;
    EXPECT_EQ(ev.eventChar, 'k');
    EXPECT_GE(KitMillis() - before, 3000u);
    // The 10 ms of slack allow for the polls around the wait itself.
    EXPECT_LE(KitMillis() - before, 3010u);
    EXPECT_GE(polls, 3000);
}

TEST(VirtualClock, DelaysPassAtOnceAndCountOnTheClock) {
    support::HeadlessSession kit("wait 5000\nkey k\n");
    _event ev;
    // Without this poll the delay would run before the script's wait had begun. Afterwards 4990 of
    // the 5000 ms have passed, leaving about ten polls.
    ASSERT_EQ(KeyEvent(0, &ev), 0);  // the wait starts
    const uint32_t start = KitMillis();
    KitDelay(4990);
    EXPECT_EQ(KitMillis() - start, 4990u);
    int polls = 0;
    while (!KeyEvent(0, &ev)) ++polls;
    EXPECT_LT(polls, 20) << "the delay counts towards the script's wait";
}

TEST(EventQueue, PositionsAreInTheCurrentPortsCoordinates) {
    support::HeadlessSession kit("click 110 70\nclick 320 240\n");
    _metaPort* screen = CurrentPort();
    _metaPort window = *screen;
    // Positions are given relative to the port's origin: 110 - 100 = 10 and 70 - 50 = 20.
    window.portOrgn = {100, 50};
    SetPort(&window);
    std::vector<_event> events = TakeEvents(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventX, 10);
    EXPECT_EQ(events[0].eventY, 20);

    SetPort(screen);
    const _rect thousandths{0, 0, 1000, 1000};
    VirtualRect(&thousandths);
    // One press was taken above, so three events remain: the first click's release, then the
    // second click's press and release. The last is at (320, 240), about 501 thousandths each way,
    // hence the tolerances.
    events = TakeEvents(3);
    SetLocal();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_NEAR(events[2].eventX, 500, 2);
    EXPECT_NEAR(events[2].eventY, 500, 3);
}

TEST(Pointer, LimitMouseConfinesTheReportedPosition) {
    support::HeadlessSession kit("move 500 400\n");
    LimitMouse(100, 50, 200, 150);
    _event ev;
    KeyEvent(0, &ev);
    KeyEvent(0, &ev);
    EXPECT_EQ(ev.eventX, 200);
    EXPECT_EQ(ev.eventY, 150);
    // Limiting works per axis: x = 10 is raised to 100, while y = 120 is within 50 to 150 and
    // stays.
    kit.script("click 10 120\n");
    const std::vector<_event> events = TakeEvents(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].eventX, 100);
    EXPECT_EQ(events[0].eventY, 120);
    LimitMouse(0, 0, 639, 479);
    kit.script("move 600 5\n");
    KeyEvent(0, &ev);
    KeyEvent(0, &ev);
    EXPECT_EQ(ev.eventX, 600);
    EXPECT_EQ(ev.eventY, 5);
}

TEST(Pointer, HideAndShowNest) {
    support::HeadlessSession kit;
    EXPECT_TRUE(CursorVisible());
    HideCursor();
    HideCursor();
    // Two hides need two shows, so the pointer is still hidden after this one.
    ShowCursor();
    EXPECT_FALSE(CursorVisible());
    ShowCursor();
    EXPECT_TRUE(CursorVisible());
    ShowCursor();  // an extra show does not bank a hide
    HideCursor();
    EXPECT_FALSE(CursorVisible());
    ShowCursor();
    // Stopping the mouse hides the pointer although no hide is outstanding.
    StopMouse();
    EXPECT_FALSE(CursorVisible());
}

}  // namespace
