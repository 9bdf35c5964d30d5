// The Tessivar Stitch Editor: start-up, then the main loop until Quit.
#include "core/main_loop.h"
#include "core/startup.h"
#include "platform/files/replacing_file.h"
#include "platform/graphics/grafix.h"

int main(int argc, char** argv) {
    ignore_file_size_signal();
    SetCmdLine(argc, argv);
    start_up(argc, argv);
    main_loop();
}
