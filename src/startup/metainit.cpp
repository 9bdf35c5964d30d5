/*
 * Chooses the display and pointing device, starts the graphics kit with them and prepares the
 * screen, font, mouse and event queue. Control runs from meta_init to MetQuery, which fills
 * GrafixCard and CommPort, and then to InitGrafix; a nonzero result goes to GrInitErr, which
 * prints the reason and exits. The graphics bit in metastatus keeps a later meta_init from
 * choosing and starting again. The steps after that run on each call and depend on their order:
 * the port gives the bitmap, and the bitmap gives the font.
 */
#include "startup/metainit.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/dos/text_screen.h"
#include "platform/graphics/kit.h"
#include "startup/device_choice.h"
#include "startup/device_listing.h"
#include "startup/device_pages.h"
#include "startup/device_tables.h"
#include "startup/format.h"
#include "toolkit/graphics_restore.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"

int16_t GrafixCard = 0;
int16_t CommPort = 0;
std::string fallback_display;

namespace {
// The display the fallback switch names, read as switches are; 0 for none.
int16_t fallback_display_code() { return read_switches(switch_text(fallback_display.c_str(), nullptr)).display; }

// The system font's file name from the screen's device class; empty when it names none.
std::string SystemFontName() {
    int16_t deviceClass = thebitmap->devClass;
    // With several planes the low three bits are dropped, so class 19 becomes 16 and names
    // SYSTEM16.FNT, while a class below 8 becomes 0 and names no font. With one plane the class is
    // used unchanged, and 8 gives SYSTEM08.FNT.
    if (thebitmap->pixPlanes > 1) deviceClass = static_cast<int16_t>(deviceClass & ~7);
    if (deviceClass == 0) return "";
    char name[32];
    std::snprintf(name, sizeof name, "SYSTEM%02d.FNT", deviceClass);
    return name;
}

void LoadSystemFont() {
    // A second start replaces the font loaded by the first.
    if (fontbuf) {
        SetFont(nullptr);
        std::free(fontbuf);
        fontbuf = nullptr;
    }
    if (const std::string name = SystemFontName(); !name.empty()) {
        if (void* font = load_font(name.c_str())) {
            std::error_code error;  // load_font leaves the path it used in msg
            const auto size = std::filesystem::file_size(msg, error);
            if (!error) SetFont(font, static_cast<int32_t>(size));
        }
    }
    // The cell size is read from the port, not from the file, so cX and cY are set even when no
    // system font was loaded.
    thefont = PortFont(theport);
    cX = thefont->chWidth;
    cY = thefont->chHeight;
}
}  // namespace

std::string chosen_display_switch() {
    if (GrafixCard == 0) return {};
    return std::string("-") + display_table[find_device(display_table, GrafixCard)].name;
}

std::string grafix_error_text(int16_t code) {
    std::string text = "\nMetaWINDOW SYSTEM ERROR: ";
    if (code == -1) {
        // There is no driver to install here: the kit says why no display opened.
        return text + "\n\n" + GrafixOpenError() + "\n";
    }
    if (code != -2) return text;
    text += Format("The InitGrafix(%d) call is invalid.\n\nREASON: ", GrafixCard);
    if (GrafixCard == 0)
        return text + "MetaWINDOW was unable to find a default adaptor,\n        and you did not select one.";
    std::string name = display_table[find_device(display_table, GrafixCard)].description;
    const char marker = name[0];
    // Turns the kind mark and the blank after it into a blank and an opening quote: "+ IBM, EGA
    // (planar mode)" becomes a blank, a quote and the name. The formats below add the closing
    // quote.
    name[0] = ' ';
    name[1] = '"';
    if (marker == '+')
        return text + Format("The%s\" system is supported in", name.c_str()) +
               "\n        MetaWINDOW/PLUS and MetaWINDOW/Premium only.\n";
    if (marker == '*')
        return text + Format("The%s\" system is supported in", name.c_str()) + "\n        MetaWINDOW/Premium only.\n";
    return text + Format("Device%s\" is not", name.c_str()) + Format("\n        supported in %s.\n", MetaVersion());
}

void GrInitErr(int16_t code) {
    std::fputs(grafix_error_text(code).c_str(), stdout);
    std::fflush(stdout);
    std::exit(1);
}

void MetQuery(int argc, char** argv) {
    GrafixCard = 0;
    CommPort = 0;
    const int16_t detectedPointer = QueryComm();
    if (detectedPointer < 0) GrInitErr(detectedPointer);

    char tail[128];
    GetCmdLine(tail);
    const DeviceSwitches switches = read_switches(switch_text(tail, std::getenv("METAPARM")));
    if (switches.list) {
        std::fputs(device_listing(MetaVersion()).c_str(), stdout);
        std::fflush(stdout);
        std::exit(0);
    }
    GrafixCard = switches.display;
    CommPort = switches.pointer;
    // A later source is asked only while the code is still 0, so a display named by a switch wins
    // over fallback_display, and that wins over detection.
    if (GrafixCard == 0) GrafixCard = fallback_display_code();
    if (GrafixCard == 0) GrafixCard = default_display(QueryGrafix());
    if (CommPort == 0) CommPort = default_pointer(detectedPointer);

    // Without a terminal to ask on, the choice stands as if ";" was given.
    if (switches.skip_page || !dos::OpenTextScreen()) return;
    confirm_devices(argc > 0 ? argv[0] : "", GrafixCard, CommPort);
    dos::CloseTextScreen();
}

int16_t meta_init(int argc, char** argv) {
    if (!(metastatus & kMetaGraphics)) {
        MetQuery(argc, argv);
        // The display code is passed negated: 0x232 goes in as -562.
        if (const int16_t result = InitGrafix(static_cast<int16_t>(-GrafixCard)); result != 0)
            GrInitErr(result);
        metastatus |= kMetaGraphics;
    }
    palette_type = (QueryGrafix() & 0x8000) ? -1 : 0;
    GetPort(&theport);
    thebitmap = theport->portBMap;
    ScreenRect(&screenR);
    SetDisplay(0x100);
    maxcolor = QueryColors();
    read_palette(Original_Palette, 0, 15);
    graphics_defaults(nullptr);
    EraseRect(&screenR);
    restore_screen = 1;
    LoadSystemFont();

    InitMouse(CommPort);
    metastatus |= kMetaMouse;
    // Integer division: an Xmax of 639 and a Ymax of 479 give 15 and 11.
    ScaleMouse(static_cast<int16_t>(screenR.Xmax / 40), static_cast<int16_t>(screenR.Ymax / 40));
    LimitMouse(screenR.Xmin, screenR.Ymin, screenR.Xmax, screenR.Ymax);
    MoveCursor(100, 100);
    set_pointer(0);
    TrackCursor(1);
    ShowCursor();
    EventQueue(1);
    EventQueue(0);
    StopEvent();
    EventQueue(1);
    metastatus |= kMetaEvents;
    // Empties the queue, so that input from before the start does not reach the first reader of
    // events.
    while (get_event_pt()) {
    }
    return 0;
}
