// Questions with two answers: a blue panel with two text buttons, or the text
// screen and the keyboard when no panel can be shown.
#pragma once
#include <cstdint>

// 0 when answer0 was chosen, 1 for answer1; Esc chooses answer0, which every
// caller makes the cautious one. The question may hold line feeds.
uint8_t two_answer_query(const char* question, const char* answer0, const char* answer1);
