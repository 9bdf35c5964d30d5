#include "printing/printer_choice.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>

#include "platform/dos/paths.h"
#include "platform/graphics/kit.h"
#include "platform/printer/printer_kit.h"
#include "toolkit/file_requester.h"
#include "toolkit/gadget.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/scroller.h"
#include "toolkit/tool_memory.h"
#include "toolkit/two_answer.h"
#include "toolkit/window.h"

char pdt_path[kFileNameSize];
int16_t connection_answer = -1;
int16_t port_answer = -1;

namespace {

constexpr const char* kConnections[] = {"Network", "Local"};
constexpr const char* kPorts[] = {"LPT1", "LPT2"};
constexpr uint8_t kEscScan = 1;
constexpr uint8_t kRefused = 255;
constexpr int kNoBox = -2;

// False when the user cancelled the requester.
bool propose_table_file() {
    if (!pdt_path[0]) {
        const std::string path = dos::JoinPath(dos::CurrentDirectory(), "bd.pdt");
        std::strcpy(pdt_path, path.size() < sizeof pdt_path ? path.c_str() : "bd.pdt");
    }
    std::strcpy(filereq_pattern, "*.*");
    filereq_split(pdt_path);
    filereq_filter = pdt_file_filter;
    file_request("Printer Definition Table File");
    // The chosen path fits: both buffers are the requester's selection size.
    if (filereq_flags == 0) return false;
    std::strcpy(pdt_path, filereq_selection);
    return true;
}

// "Default printer", then the table's printers by number; null with the
// kit's error set when a printer cannot be loaded. The widest line's length
// goes to *longest.
Text* printer_list(int16_t count, int* longest) {
    static const char kDefault[] = "Default printer";
    Text* list = makeText(kDefault, sizeof kDefault - 1, -1, -1);
    if (!list) return nullptr;
    *longest = sizeof kDefault - 1;
    for (int16_t i = 1; i <= count; ++i) {
        if (pr_select(i) != 0) {
            freeTextlist(list);
            return nullptr;
        }
        const char* name = pqry_name();
        const auto length = static_cast<int16_t>(std::strlen(name));
        Text* line = makeText(name, length, -1, -1);
        if (!line) {
            freeTextlist(list);
            return nullptr;
        }
        addtoTextlist(line, list);
        *longest = std::max<int>(*longest, length);
    }
    return list;
}

// The list box, centred, for lines of up to longest characters.
_rect list_box(int longest) {
    longest = std::min(longest, (screenR.Xmax + 1 - 35) / cX);
    const int width = cX * longest + 25;
    const auto left = static_cast<int16_t>((screenR.Xmax + 1 - (width + 10)) / 2);
    const auto top = static_cast<int16_t>((screenR.Ymax + 1 - (10 * (cY + 2) + 30)) / 2);
    _rect box;
    SetRect(&box, left, top, static_cast<int16_t>(screenR.Xmax - left), static_cast<int16_t>(screenR.Ymax - top));
    return box;
}

// Waits for a line of the scroller; -1 when the user closes the list with
// Esc or a click outside the box.
int chosen_line(Window* scroller, const _rect& box) {
    for (;;) {
        get_event_pt();
        if (evnt.eventScan == kEscScan) return -1;
        if ((evnt.eventState & kButtonLeft) && !PtInRect(&Pt, &box)) {
            wait_for_release();
            return -1;
        }
        if (Gadget* line = do_scroller(scroller))
            return scroller->bitmap_width + static_cast<int>(line - &scroller->gadgets[kScrollerFirstLine]);
    }
}

// Shows the list and returns the position of the line chosen (0 "Default
// printer", n printer n), -1 for none; kNoBox when the box cannot be shown.
int choose_from_list(Text* list, int longest) {
    _metaPort* previous;
    change_port(theport, &previous);
    const _rect box = list_box(longest);
    void* under = save_rect_area(&box, 0);
    if (!under) {
        mem_err("printer name list box.");
        SetPort(previous);
        return kNoBox;
    }
    frame_rect(&box, 4);
    PenColor(14);
    TextAlign(1, 1);
    HideCursor();
    print_at(static_cast<int16_t>((box.Xmin + box.Xmax) / 2), static_cast<int16_t>(box.Ymin + cY + 5),
             "Select your printer");
    ShowCursor();
    PenColor(15);
    TextAlign(0, 1);

    _rect inside = box;
    InsetRect(&inside, 5, 15);
    int chosen = -1;
    if (Window* scroller = display_scroller(&inside, list, 0)) {
        chosen = chosen_line(scroller, box);
        remove_scroller(scroller);
    }
    HideCursor();
    WriteImage(&box, under);
    ShowCursor();
    tool_free(under);
    SetPort(previous);
    return chosen;
}

// The destinations that lead somewhere, each once.
std::set<std::string> places(std::initializer_list<std::string> targets) {
    std::set<std::string> found;
    for (const std::string& target : targets)
        if (!target.empty()) found.insert(target);
    return found;
}

}  // namespace

uint8_t pdt_file_filter(const char* name, uint8_t attributes) {
    if (std::strcmp(name, ".") == 0) return 0;
    if (attributes & kAttrDirectory) return 1;
    const char* dot = std::strchr(name, '.');
    return dot && strcasecmp(dot + 1, "PDT") == 0 ? 1 : 0;
}

const char* connection_word() { return connection_answer == 0 ? kConnections[0] : kConnections[1]; }

uint8_t select_printer() {
    // A cancelled requester changes nothing, as a closed list does.
    if (!propose_table_file()) return 1;
    pset_pdt(pdt_path);
    if (perr_query()) return kRefused;
    const int16_t count = pdt_pcnt();
    if (perr_query()) return kRefused;

    int longest = 0;
    Text* list = printer_list(count, &longest);
    if (!list) return kRefused;
    const int chosen = choose_from_list(list, longest);
    freeTextlist(list);
    if (chosen == kNoBox) return kRefused;
    // Closing the list keeps the printer the table has.
    if (chosen < 0) return 1;
    connection_answer = port_answer = -1;
    // "Default printer" keeps the table's current printer; without one the
    // kit reports that it has none.
    if (chosen == 0) return pdt_pcur() >= 1 ? 0 : static_cast<uint8_t>(pr_select(0));
    return static_cast<uint8_t>(pdt_setpcur(static_cast<int16_t>(chosen)));
}

int16_t open_printer() {
    const std::string lpt1 = pqry_dest(1, kPorts[0]), lpt2 = pqry_dest(1, kPorts[1]);
    const std::string network = pqry_dest(3, kPorts[0]);
    const bool local = !lpt1.empty() || !lpt2.empty();
    // A question is asked only when its answers lead to different places;
    // otherwise the one way there is taken.
    if (connection_answer == -1) {
        const bool apart = local && !network.empty() && places({lpt1, lpt2}) != places({network});
        connection_answer = apart ? two_answer_query("How is the printer connected?", kConnections[0], kConnections[1])
                                  : static_cast<int16_t>(local ? 1 : 0);
    }
    pset_io(connection_answer == 0 ? 3 : 1);
    if (port_answer == -1) {
        const bool apart = connection_answer != 0 && !lpt1.empty() && !lpt2.empty() && lpt1 != lpt2;
        port_answer = apart ? two_answer_query("Which printer port shall we use?", kPorts[0], kPorts[1])
                            : static_cast<int16_t>(lpt1.empty() && !lpt2.empty() ? 1 : 0);
    }
    return pr_open(kPorts[port_answer == 0 ? 0 : 1]);
}

uint8_t choose_current_printer() {
    const int16_t current = pdt_pcur();
    if (current < 1) {
        perr_clear();
        if (const uint8_t chosen = select_printer()) return chosen;
    }
    // Below 1 the kit takes the current printer select_printer just stored.
    pr_select(current);
    return 0;
}
