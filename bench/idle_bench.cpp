// Idle and drawing figures of the graphics kit on the display METADISPLAY
// names (the SDL window by default; see bench/idle-under-xvfb):
//   1. idle: the program's waiting loop (KeyEvent without wait, nothing drawn)
//      for 10 s; reports the process's CPU use in per cent of one core.
//   2. drawing: a rectangle painted before every poll for 5 s; reports frames
//      presented and polls per second.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "platform/graphics/kit.h"
#include "platform/graphics/presenter.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Idle(double seconds) {
    _event ev;
    const double cpuStart = CpuSeconds();
    const Clock::time_point start = Clock::now();
    long polls = 0;
    while (Seconds(Clock::now() - start) < seconds) {
        KeyEvent(0, &ev);
        ++polls;
    }
    const double wall = Seconds(Clock::now() - start);
    std::printf("idle:    %.1f s, %ld polls, CPU %.2f %% of one core\n", wall, polls,
                100.0 * (CpuSeconds() - cpuStart) / wall);
}

void Drawing(double seconds) {
    _event ev;
    const uint32_t framesStart = kit::PresentedFrames();
    const Clock::time_point start = Clock::now();
    long polls = 0;
    for (int i = 0; Seconds(Clock::now() - start) < seconds; ++i) {
        const _rect r{static_cast<int16_t>(i % 600), 100, static_cast<int16_t>(i % 600 + 39), 140};
        PenColor(i % 16);
        HideCursor();
        PaintRect(&r);
        ShowCursor();
        KeyEvent(0, &ev);
        ++polls;
    }
    const double wall = Seconds(Clock::now() - start);
    std::printf("drawing: %.1f s, %.1f frames/s presented, %.0f polls/s\n", wall,
                (kit::PresentedFrames() - framesStart) / wall, polls / wall);
}

}  // namespace

int main() {
    if (InitGrafix(-0x232) != 0) {
        std::fprintf(stderr, "bench_idle: %s\n", GrafixOpenError());
        return 1;
    }
    InitMouse(0x20);
    ShowCursor();
    EventQueue(1);
    Idle(10.0);
    Drawing(5.0);
    StopEvent();
    StopMouse();
    StopGrafix();
    return 0;
}
