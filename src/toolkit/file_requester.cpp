/*
 * Runs a full-screen dialog in which the user picks a directory and a file, and leaves the result
 * in the filereq_ globals. file_request opens the dialog and then loops: it reads an event, turns
 * it into a gadget number or a list choice, and passes that to act, which edits the globals and
 * says whether to end. While the dialog goes on, the loop rebuilds the search path and lists the
 * directory again when the path has changed. The scroller shows the linked list in lines, so it
 * has to be removed before that list is freed.
 */
#include "toolkit/file_requester.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos/dir_search.h"
#include "platform/dos/paths.h"
#include "platform/graphics/kit.h"
#include "toolkit/gadget.h"
#include "toolkit/graphics_restore.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/scroller.h"
#include "toolkit/tool_memory.h"
#include "toolkit/window.h"

char filereq_drive[kFilereqDriveSize] = "";
char filereq_dir[kFilereqDirSize] = "";
char filereq_file[kFilereqFileSize] = "";
char filereq_ext[kFilereqExtSize] = "";
int16_t filereq_flags = 0;
char filereq_pattern[kFilereqPatternSize] = "*.*";
FileFilter filereq_filter = nullptr;
char filereq_path[kFilereqPathSize] = "";
char filereq_selection[kFilereqSelectionSize] = "";

namespace {

// These values index gadgets and are also compared with gadget_selected. filereq_open chains the
// gadgets in this same order, so the enumerators and the chain have to be changed together.
enum : int16_t {
    kDrive, kPath, kFile, kPattern, kAccept, kCancel, kParent, kFilterToggle, kGadgetCount
};
// Lies outside the gadget numbers, so that act can tell a click on a list line from a gadget.
constexpr int16_t kListChoice = 99;
constexpr int kPage = 10;
// Characters of a name the list and the File field show: as many as leave
// the File Filter toggle clear, for today's long names.
constexpr int16_t kListChars = 20, kFileChars = 24;
constexpr int16_t kFilePen = 7, kDirectoryPen = 15, kLineBack = 0;
// line_count and the scroller's first line are 16-bit, so a longer directory is cut to this many
// entries.
constexpr int16_t kMaxLines = INT16_MAX;
constexpr uint32_t kDoubleClickMs = 500;
constexpr uint8_t kScanEsc = 1;

Gadget gadgets[kGadgetCount];
_rect frame;
Window* scroller = nullptr;
Text* lines = nullptr;
FileInfo* records = nullptr;
int16_t line_count = 0;
// The directory and pattern of the listing on screen; file_request compares it with the new search
// path to see whether the directory has to be read again.
char last_listed[kFilereqPathSize];
std::string listed_dir;  // the directory the list shows

// The last click on a line of the list, to tell a double click.
struct LineClick {
    bool valid = false;
    bool directory = false;
    // Held as a copy, because the line clicked may be freed with its list before the next click is
    // compared with it.
    std::string name;
    uint32_t at = 0;
};
LineClick last_click;

// Copies text into a buffer of size bytes; false (buffer untouched) when it
// does not fit.
bool put(char* buffer, size_t size, const std::string& text)
{
    // Equality is refused too, since the terminating null needs a byte: a buffer of 4 takes "abc"
    // but not "abcd".
    if (text.size() >= size)
        return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

void merge_selection(const char* name)
{
    // The extension argument stays empty because the name passed in already carries its extension.
    put(filereq_selection, sizeof filereq_selection, dos::MergePath(filereq_dir, name, ""));
}

// The directory without a trailing "/". The root keeps its "/": an empty
// directory stands for the working directory.
void drop_trailing_slash(char* dir)
{
    // The length test is what spares the root: "/maps/" becomes "/maps", while "/" stays.
    const size_t length = std::strlen(dir);
    if (length > 1 && dir[length - 1] == '/')
        dir[length - 1] = '\0';
}

// The working directory, or empty when it cannot be read or is too long.
void set_to_current_directory(char* dir)
{
    if (!put(dir, kFilereqDirSize, dos::CurrentDirectory()))
        dir[0] = '\0';
}

void free_listing()
{
    freeTextlist(lines);
    lines = nullptr;
    tool_free(records);
    records = nullptr;
    line_count = 0;
}

bool filter_in_force()
{
    return filereq_filter && gadgets[kFilterToggle].state;
}

void filereq_read_dir()
{
    // The old listing goes first, so each early return below leaves an empty list and a count of
    // 0, not lines from the previous directory.
    free_listing();
    // Room for every entry of the directory; only directories and plain files are listed.
    const std::vector<fileEntry> entries = dos::FindFiles(filereq_path, kAttrDirectory | kAttrHidden | kAttrSystem);
    const int count = std::min<size_t>(entries.size(), kMaxLines);
    if (count == 0)
        return;
    // Sized for the entries found, before any are filtered out, so kept can only be equal to or
    // below count.
    records = static_cast<FileInfo*>(tool_calloc(count, sizeof(FileInfo)));
    if (!records) {
        char what[40];
        std::snprintf(what, sizeof what, "%d File name array", count);
        mem_err(what);
        return;
    }
    int kept = 0;
    for (const fileEntry& entry : entries) {
        if (kept == count)
            break;
        // Leaving out names that begin with "." also leaves out "..", so the way up is the PARENT
        // button and not a line of the list.
        if (entry.fileName[0] == '.' || (entry.fileAttr & (kAttrHidden | kAttrSystem)))
            continue;
        if (filter_in_force() && !filereq_filter(entry.fileName, entry.fileAttr))
            continue;
        std::memcpy(records[kept].name, entry.fileName, sizeof records[kept].name);
        records[kept].attributes = entry.fileAttr;
        ++kept;
    }
    // The order is by byte value, so capitals come before small letters, and directories stand
    // among the files.
    std::sort(records, records + kept,
              [](const FileInfo& a, const FileInfo& b) { return fileinfo_cmp(&a, &b) < 0; });

    // Lines are appended at the tail to keep the sorted order: the first one becomes the head in
    // lines, and later ones hang on the line before.
    Text* tail = nullptr;
    for (int i = 0; i < kept; ++i) {
        const bool directory = records[i].attributes & kAttrDirectory;
        Text* line = makeText(records[i].name, static_cast<int16_t>(std::strlen(records[i].name)),
                              directory ? kDirectoryPen : kFilePen, kLineBack);
        // An entry whose line cannot be made is dropped, and line_count then counts only the lines
        // really in the list, which is what scrolling relies on.
        if (!line)
            continue;
        if (directory)
            line->flags |= TEXT_MARKED;
        (tail ? tail->next : lines) = line;
        tail = line;
        ++line_count;
    }
}

bool filereq_list()
{
    filereq_read_dir();
    // The list hangs below the pattern field, so that gadget must be placed first. With cX 8 and
    // cY 14 the area runs from 12 to 200 pixels right of the frame's edge and is 166 pixels high,
    // for ten lines.
    const int16_t top = gadgets[kPattern].rect.Ymax + 3;
    _rect area;
    SetRect(&area, frame.Xmin + 12, top, frame.Xmin + kListChars * cX + 40, top + kPage * (cY + 2) + 6);
    scroller = display_scroller(&area, lines, 0);
    return scroller != nullptr;
}

// Prepares a text field that edits buffer directly. shown goes into max_chars only while
// set_gadget places the field; filereq_open then replaces it with the number of characters the
// buffer can hold, so a field may take more text than it shows.
void set_field(Gadget* g, const char* label, char* buffer, char key, int16_t shown, Gadget* next)
{
    *g = Gadget{};
    g->next = next;
    g->label = label;
    g->text = buffer;
    g->max_chars = shown;
    g->key = key;
    g->pen = g->back = -1;
    g->flags = GAD_STRING | GAD_KEEP_BUFFER | GAD_BEVEL | GAD_KEEP_CASE;
}

void place_filter_toggle()
{
    Gadget* toggle = &gadgets[kFilterToggle];
    *toggle = Gadget{};
    toggle->key = 'F';
    toggle->pen = toggle->back = -1;
    toggle->flags = GAD_TOGGLE | GAD_BEVEL;
    if (!filereq_filter) {
        // Without a filter the toggle stays in the chain as its last gadget but lies off the
        // screen, and its state of 0 keeps filter_in_force false.
        toggle->flags |= GAD_FIXED_RECT;
        SetRect(&toggle->rect, -1, -1, -1, -1);
        return;
    }
    // With a filter given, the dialog starts with it switched on; this has to be set before the
    // first listing is read.
    toggle->state = 1;
    toggle->max_chars = 1;
    set_gadget(toggle, frame.Xmax - 20, gadgets[kPattern].rect.Ymax + 20);
    const int16_t x = toggle->rect.Xmin - StringWidth("Filter ");
    print_at(x, toggle->rect.Ymax - cY / 2, "File");
    print_at(x, toggle->rect.Ymax + cY / 2 + 1, "Filter");
    refresh_gadget(&gadgets[kPattern]);  // the label's cells cut into its frame
}

// Lays the dialog out and lists the directory; false when the list cannot
// be shown.
bool filereq_open(const char* title)
{
    graphics_defaults(nullptr);
    PenColor(7);
    // The dialog is sized in character cells and centred. With cX 8 on a screen 640 wide, the
    // width is 288 and the frame runs from 176 to 463.
    const int16_t width = 36 * cX;
    const int16_t height = 23 * cY + 2;
    const int16_t left = (screenR.Xmax + 1 - width) / 2;
    const int16_t top = (screenR.Ymax + 1 - height) / 2;
    SetRect(&frame, left, top, left + width - 1, top + height - 1);
    HideCursor();
    EraseRect(&screenR);
    ShowCursor();
    restore_screen = 1;
    frame_rect(&frame, 4);

    filereq_drive[0] = '\0';
    if (!filereq_dir[0] || std::strcmp(filereq_dir, " ") == 0)
        set_to_current_directory(filereq_dir);
    drop_trailing_slash(filereq_dir);

    set_field(&gadgets[kDrive], "Drive", filereq_drive, 'd', 2, &gadgets[kPath]);
    set_field(&gadgets[kPath], " Path", filereq_dir, 'p', 28, &gadgets[kFile]);
    set_field(&gadgets[kFile], " File", filereq_file, 'f', kFileChars, &gadgets[kPattern]);
    set_field(&gadgets[kPattern], "Search Pattern", filereq_pattern, 's', 12, &gadgets[kAccept]);
    const int16_t field_x = frame.Xmin + 5 * cX + 12;
    set_gadget(&gadgets[kDrive], field_x, frame.Ymin + 3 * cY);
    gadgets[kDrive].max_chars = 1;
    set_gadget(&gadgets[kPath], field_x, gadgets[kDrive].rect.Ymax + cY + 4);
    gadgets[kPath].max_chars = kFilereqDirSize - 1;
    // The field shows name and extension as one text, "plan" and ".txt" as "plan.txt";
    // filereq_split takes them apart again at the end. If the joined name does not fit, the bare
    // name stays.
    const std::string with_ext = std::string(filereq_file) + filereq_ext;
    put(filereq_file, sizeof filereq_file, with_ext);
    // The proposed file is the choice until the user makes another, never
    // the choice of an earlier use, which may lie in another directory.
    filereq_selection[0] = '\0';
    if (filereq_file[0])
        merge_selection(filereq_file);
    set_gadget(&gadgets[kFile], field_x, gadgets[kPath].rect.Ymax + cY + 4);
    gadgets[kFile].max_chars = kFilereqFileSize - 1;
    set_gadget(&gadgets[kPattern], frame.Xmin + StringWidth("Search Pattern") + 12,
               gadgets[kFile].rect.Ymax + cY + 4);
    gadgets[kPattern].max_chars = kFilereqPatternSize - 1;

    text_button(&gadgets[kAccept], "ACCEPT", '\r', &gadgets[kCancel]);
    text_button(&gadgets[kCancel], "CANCEL", 'c', &gadgets[kParent]);
    text_button(&gadgets[kParent], "PARENT", 'P', &gadgets[kFilterToggle]);
    place_filter_toggle();

    put(filereq_path, sizeof filereq_path, dos::MergePath(filereq_dir, filereq_pattern, ""));
    std::memcpy(last_listed, filereq_path, sizeof last_listed);
    listed_dir = filereq_dir;
    last_click = {};
    if (!filereq_list())
        return false;

    // The buttons sit below the list, so they can be placed only now that the scroller exists. On
    // the screen PARENT stands between ACCEPT and CANCEL, though the chain has it last of the
    // three.
    const int16_t buttons_y = scroller->frame.Ymax + cY + 4;
    set_gadget(&gadgets[kAccept], scroller->frame.Xmin + 2, buttons_y);
    set_gadget(&gadgets[kParent], gadgets[kAccept].rect.Xmax + 20, buttons_y);
    set_gadget(&gadgets[kCancel], gadgets[kParent].rect.Xmax + 20, buttons_y);

    PenColor(14);
    TextAlign(1, 1);
    print_at(frame.Xmin + (frame.Xmax - frame.Xmin) / 2, frame.Ymin + cY + 3, title);
    TextAlign(0, 1);
    PenColor(7);
    return true;
}

// Home, End and the arrow and page keys move the first visible line.
void scroll_by_key()
{
    // The cursor keys arrive with character 0 or 0xE0. A digit typed on the keypad shares their
    // scan codes but has its own character, so it does not scroll and can go to a text field.
    if (evnt.eventScan == 0xFF || (evnt.eventChar != 0 && evnt.eventChar != 0xE0))
        return;
    // The highest first line that still fills the page: 25 lines give 15, and fewer than ten give
    // 0.
    const int16_t last = std::max<int16_t>(0, line_count - kPage);
    // The scroller keeps the number of its first visible line in bitmap_width.
    int top = scroller->bitmap_width;
    switch (evnt.eventScan) {
    case 0x47: top = 0; break;
    case 0x48: top -= 1; break;
    case 0x49: top -= kPage; break;
    case 0x50: top += 1; break;
    case 0x51: top += kPage; break;
    case 0x4F: top = last; break;
    default: return;
    }
    top = std::clamp<int>(top, 0, last);
    if (top != scroller->bitmap_width) {
        scroller->bitmap_width = static_cast<int16_t>(top);
        reset_scrollbar(scroller);
        reset_scroller_texts(scroller);
    }
}

// The directory one up; a relative one is made absolute first, so that
// PARENT always leads up to the root.
void go_to_parent()
{
    // With "maps" in a working directory of "/home/data" this gives "/home/data/maps", and the cut
    // below then leaves "/home/data".
    if (filereq_dir[0] != '/') {
        const std::string cwd = dos::CurrentDirectory();
        put(filereq_dir, sizeof filereq_dir, filereq_dir[0] ? dos::JoinPath(cwd, filereq_dir) : cwd);
    }
    // Cutting at the last "/" would empty "/home", so a slash in first place is kept and gives
    // "/"; from the root the result is the root again.
    char* slash = std::strrchr(filereq_dir, '/');
    if (!slash)
        filereq_dir[0] = '\0';
    else if (slash == filereq_dir)
        filereq_dir[1] = '\0';
    else
        *slash = '\0';
}

void enter_directory(const char* name)
{
    put(filereq_dir, sizeof filereq_dir, dos::JoinPath(filereq_dir, name));
}

// Acts on the chosen gadget; true when the requester ends.
bool act(int16_t chosen, Gadget* line, const char* title)
{
    switch (chosen) {
    // ACCEPT ends the dialog only with a selection; otherwise the user gets a message and the
    // dialog goes on.
    case kAccept:
        if (filereq_selection[0])
            return true;
        show_err("Select a file or select CANCEL");
        return false;
    case kCancel:
        // An empty selection is how the caller learns that nothing was chosen; the reason is left
        // in msg.
        filereq_selection[0] = '\0';
        filereq_flags = 0;
        std::snprintf(msg, sizeof msg, "%s cancelled by request", title);
        return true;
    case kParent:
        go_to_parent();
        return false;
    case kDrive:
        // No drives here: the field's key takes the user back to the
        // working directory.
        filereq_drive[0] = '\0';
        set_to_current_directory(filereq_dir);
        drop_trailing_slash(filereq_dir);
        refresh_gadget(&gadgets[kDrive]);
        merge_selection(filereq_file);
        return false;
    case kPath:
    case kPattern:
        // The field has already written the typed text into filereq_dir, so a bad directory is put
        // into the message first and then replaced by the one still listed.
        if (chosen == kPath && !dos::IsDirectory(filereq_dir)) {
            std::snprintf(msg, sizeof msg, "No such directory: %s", filereq_dir);
            put(filereq_dir, sizeof filereq_dir, listed_dir);
            show_err(msg);
            return false;
        }
        if (chosen == kPath)
            drop_trailing_slash(filereq_dir);
        if (gadgets[chosen].text[0] != '.') {
            filereq_file[0] = '\0';
            filereq_selection[0] = '\0';
        }
        merge_selection(filereq_file);
        return false;
    case kFile:
        merge_selection(filereq_file);
        return false;
    case kListChoice:
        // A directory line only changes filereq_dir; the loop in file_request sees the new path
        // and lists it. A file line fills the File field and the selection, and the dialog stays
        // open.
        if (line->flags & GAD_MARKED) {
            enter_directory(line->text);
        } else {
            put(filereq_file, sizeof filereq_file, line->text);
            merge_selection(filereq_file);
        }
        return false;
    default:
        return false;
    }
}

enum class LineClickMeaning { kChoose, kOpen, kNothing };

// A second click on a file's line soon after the first opens the file, as
// ACCEPT does; a click soon after one that entered a directory is the rest
// of a double click on that directory and chooses nothing in the new list.
LineClickMeaning meaning_of_click(const Gadget* line)
{
    const uint32_t now = KitMillis();
    const bool directory = line->flags & GAD_MARKED;
    // The unsigned difference stays right when the clock wraps: a click at 4294967196 followed by
    // one at 100 is 200 ms apart.
    const bool soon = last_click.valid && now - last_click.at <= kDoubleClickMs;
    LineClickMeaning meaning = LineClickMeaning::kChoose;
    // The directory case is tested first, because after entering a directory a new list lies under
    // the pointer and the second click may hit a file there.
    if (soon && last_click.directory)
        meaning = LineClickMeaning::kNothing;
    else if (soon && !directory && last_click.name == line->text)
        meaning = LineClickMeaning::kOpen;
    // Only a plain choice is remembered. After an opened file or an ignored click the memory is
    // cleared, so a third quick click counts as a first one.
    if (meaning == LineClickMeaning::kChoose)
        last_click = {true, directory, line->text, now};
    else
        last_click = {};
    return meaning;
}

// Also runs after a failed opening or listing, when scroller is null. The split comes last and
// hands the caller the parts of the final selection, while filereq_selection itself is kept.
void filereq_close()
{
    if (scroller)
        remove_scroller(scroller);
    scroller = nullptr;
    HideCursor();
    EraseRect(&screenR);
    ShowCursor();
    free_listing();
    filereq_split(filereq_selection);
    PenColor(15);
}

}  // namespace

int fileinfo_cmp(const FileInfo* a, const FileInfo* b)
{
    return std::strcmp(a->name, b->name);
}

void filereq_split(const char* path)
{
    const dos::PathParts parts = dos::SplitPath(path);
    filereq_drive[0] = '\0';
    int flags = parts.flags;
    // A part too long for its buffer is emptied and loses its flag, so a set flag means that the
    // whole part is in the buffer.
    const auto store = [&flags](char* buffer, size_t size, const std::string& part, int flag) {
        if (!put(buffer, size, part)) {
            buffer[0] = '\0';
            flags &= ~flag;
        }
    };
    store(filereq_dir, sizeof filereq_dir, parts.dir, FILEREQ_DIRECTORY);
    store(filereq_file, sizeof filereq_file, parts.name, FILEREQ_FILENAME);
    store(filereq_ext, sizeof filereq_ext, parts.ext, FILEREQ_EXTENSION);
    filereq_flags = static_cast<int16_t>(flags);
}

void file_request(const char* title_text)
{
    // Callers format the title in msg, which CANCEL writes to.
    const std::string copy = title_text;
    const char* title = copy.c_str();
    bool done = !filereq_open(title);
    if (done) {
        filereq_selection[0] = '\0';
        filereq_flags = 0;
    }
    while (!done) {
        // The event has to be read first: the scrolling keys, the wheel, the list and the gadgets
        // all act on the state it leaves in evnt and Pt.
        get_event_pt();
        scroll_by_key();
        wheel_scroller(scroller);
        int16_t chosen = -1;
        Gadget* line = nullptr;
        bool open_line = false;
        // A press inside the list belongs to the scroller alone and is not offered to the gadgets.
        // When it hits no line, chosen stays -1 and the loop goes on to the next event.
        if ((evnt.eventState & kButtonLeft) && PtInRect(&Pt, &scroller->frame)) {
            line = do_scroller(scroller);
            const LineClickMeaning meaning =
                line ? meaning_of_click(line) : LineClickMeaning::kNothing;
            if (meaning != LineClickMeaning::kNothing)
                chosen = kListChoice;
            open_line = meaning == LineClickMeaning::kOpen;
        } else if (evnt.eventScan == kScanEsc && evnt.eventChar == 27) {
            chosen = kCancel;
        } else {
            get_selection(gadgets);
            chosen = gadget_selected;
        }
        if (chosen == -1)
            continue;
        // line points into the current listing, so act must finish with it before the list is
        // rebuilt below. For a double click the file is first chosen and then accepted, which ends
        // the dialog just as the button does.
        done = act(chosen, line, title);
        if (open_line)
            done = act(kAccept, nullptr, title);
        if (done)
            break;

        refresh_gadget(&gadgets[kPath]);
        refresh_gadget(&gadgets[kFile]);
        put(filereq_path, sizeof filereq_path, dos::MergePath(filereq_dir, filereq_pattern, ""));
        // Switching the filter leaves the path as it was, so that case has to be named here for
        // the list to be read again.
        if (std::strcmp(filereq_path, last_listed) != 0 || chosen == kFilterToggle) {
            remove_scroller(scroller);
            scroller = nullptr;
            // Without a list the dialog cannot go on, so it ends like a cancelled one, with an
            // empty selection.
            if (!filereq_list()) {
                filereq_selection[0] = '\0';
                break;
            }
            std::memcpy(last_listed, filereq_path, sizeof last_listed);
            listed_dir = filereq_dir;
        }
    }
    filereq_close();
}
