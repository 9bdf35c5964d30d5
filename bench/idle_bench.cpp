// Idle and drawing figures of the graphics kit on the display METADISPLAY
// names (the SDL window by default; see bench/idle-under-xvfb):
//   1. idle: the program's waiting loop (KeyEvent without wait, nothing drawn)
//      for 10 s; reports the process's CPU use in per cent of one core.
//   2. drawing: a rectangle painted before every poll for 5 s; reports frames
//      presented and polls per second.
//   3. frame: the time one frame takes to reach the display (composed with
//      the pointer, converted and presented), over 300 frames presented one
//      after another; reports the median and the slowest, and the CPU time
//      the process spent a frame (the X server's own work is not in it).
//   bench_idle [IDLE_SECONDS] [DRAWING_SECONDS]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

void Frames(int count) {
    std::vector<double> ms;
    const double cpuStart = CpuSeconds();
    for (int i = 0; i < count; ++i) {
        const _rect r{static_cast<int16_t>(i % 600), 200, static_cast<int16_t>(i % 600 + 39), 240};
        PenColor(i % 16);
        HideCursor();
        PaintRect(&r);
        ShowCursor();
        const Clock::time_point start = Clock::now();
        kit::PresentNow();
        ms.push_back(Seconds(Clock::now() - start) * 1e3);
    }
    const double cpu = CpuSeconds() - cpuStart;
    std::sort(ms.begin(), ms.end());
    std::printf("frame:   %d frames, median %.3f ms, slowest %.3f ms, CPU %.3f ms a frame\n", count,
                ms[ms.size() / 2], ms.back(), cpu * 1e3 / count);
}

}  // namespace

int main(int argc, char** argv) {
    const double idle = argc > 1 ? std::atof(argv[1]) : 10.0;
    const double drawing = argc > 2 ? std::atof(argv[2]) : 5.0;
    if (InitGrafix(-0x232) != 0) {
        std::fprintf(stderr, "bench_idle: %s\n", GrafixOpenError());
        return 1;
    }
    InitMouse(0x20);
    ShowCursor();
    EventQueue(1);
    Idle(idle);
    Drawing(drawing);
    Frames(300);
    StopEvent();
    StopMouse();
    StopGrafix();
    return 0;
}
