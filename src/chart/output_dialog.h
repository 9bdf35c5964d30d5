// The output dialog: the full-screen form on which the chart's settings are
// chosen before a chart is drawn.
#pragma once
#include <cstdint>

// The form is drawn for a 320 x 200 screen. A larger screen shows it
// enlarged by the largest whole factor that fits both ways (2 on 640 x 480,
// 1 on 640 x 350), centred: a point (x, y) of the layout lands at
// (left + factor * x, top + factor * y), its pixel covering factor x factor
// screen pixels. The check-box images grow by the same factor; the system
// font and the one-pixel frames keep their size.
struct OutputFormScale {
    int16_t factor;
    int16_t left, top;
};
OutputFormScale output_form_scale(int16_t screen_width, int16_t screen_height);

// Runs the form; 0 OK (the settings stored and checked), 1 Cancel.
uint8_t set_outconfig();
