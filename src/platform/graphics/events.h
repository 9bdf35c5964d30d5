// The event queue: key presses and button presses and releases, each with the
// pointer position at that moment. Pointer motion is not queued. Positions are
// reported in the coordinates of the port current when KeyEvent hands the
// event out (virtual coordinates included).
#pragma once
#include <cstdint>
#include "kit_types.h"

// 1 starts collecting events, 0 stops collecting.
void EventQueue(int16_t on);
// Stops the queue and empties it.
void StopEvent();
// Takes one event into ev and returns 1; with wait 0 and an empty queue returns
// 0 with character 0, scan code 0xFF and the present buttons and position.
int16_t KeyEvent(int16_t wait, _event* ev);
// The path of the file of the last kScanDropped event KeyEvent handed out
// (empty before any).
const char* DroppedFile();
// Puts the event KeyEvent took last back at the head of the queue, so that
// the next KeyEvent hands it out again: a press that ended one control can
// still act on the control it landed on.
void PutBackEvent();
// Called when the user closes the window from the desktop; without a
// handler the kit stops graphics and ends the process with status 0.
void SetCloseRequestHandler(void (*handler)());
// Milliseconds on the kit's clock (virtual on the headless display).
uint32_t KitMillis();
// Waits ms milliseconds on the kit's clock.
void KitDelay(uint32_t ms);
