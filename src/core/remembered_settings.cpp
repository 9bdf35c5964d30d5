/*
 * Carries the editor's settings between the shared globals and a map of groups, keys and text
 * values. The map is filled before the graphics run, when only the display mode is used; a later
 * call checks the remaining values and puts them into their globals, so the two calls must keep
 * that order. Keys with values that make no sense are gathered on the way and told in one message.
 * At Quit a fresh map is built from the globals, so keys the editor does not know are gone from
 * the file it writes.
 */
#include "core/remembered_settings.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/export_commands.h"
#include "core/settings_file.h"
#include "gridding/gauge_dialog.h"
#include "gridding/import_best_colors.h"
#include "gridding/last_grid.h"
#include "gridding/thread_colors.h"
#include "model/out_config.h"
#include "model/shared_state.h"
#include "platform/dos/paths.h"
#include "platform/printer/printer_kit.h"
#include "printing/printer_choice.h"
#include "startup/metainit.h"
#include "toolkit/message.h"

namespace {

namespace fs = std::filesystem;

SettingsGroups remembered;
std::string problem;  // what to tell about the file once the screen is up
bool damaged = false;  // the file read at start was not a settings file
// gathered writes the grid only while stitches_x is above 0, so a run without a grid leaves both
// grid keys out of the file.
LastGrid last_grid;
// The kept-colour rule of imports; none written while the editor chooses by itself.
constexpr const char* kBestRule = "best";
constexpr const char* kFrequentRule = "frequent";

// A flag of the chart settings and its key.
struct FlagKey {
    const char* key;
    uint8_t* flag;
};
// Reading and writing both walk this table, so a new flag needs one row here. Changing a key's
// spelling leaves the value in existing files unread.
const FlagKey kChartFlags[] = {
    {"fill", &out_config.fill_colors},   {"symbols", &out_config.symbols},
    {"numeric", &out_config.numeric},    {"colour bars", &out_config.colorbars},
    {"rules", &out_config.grid_rules},   {"edges only", &out_config.edges_only},
    {"dotted", &out_config.dotted},      {"grid", &output.grid_lines},
};

// Reads values of the remembered groups, collecting the keys whose values
// are not understood.
class Values {
public:
    // Null means the key is absent, which is no complaint. The lookup uses find so that asking
    // never adds a group, and the pointer leads into remembered, good while that map is unchanged.
    const std::string* text(const char* group, const char* key) const {
        const auto g = remembered.find(group);
        if (g == remembered.end()) return nullptr;
        const auto k = g->second.find(key);
        return k == g->second.end() ? nullptr : &k->second;
    }
    // An absent key gives false quietly; a malformed or out-of-range one is also put on the
    // refused list. value may have been overwritten even then, so use it only after true.
    bool number(const char* group, const char* key, long lowest, long highest, long& value) {
        const std::string* t = text(group, key);
        if (!t) return false;
        char* end = nullptr;
        value = std::strtol(t->c_str(), &end, 10);
        // The number must use up the whole text: "12" passes, "12a" stops at the a, and an empty
        // text leaves end at its start. A number too big for long comes back as the largest long
        // and fails the range check.
        return end != t->c_str() && *end == '\0' && value >= lowest && value <= highest ? true : refuse(group, key);
    }
    // Splits text such as "14x18": the first strtol must stop at the x, the second starts just
    // past it and must reach the end. One bad half refuses the whole pair.
    bool pair(const char* group, const char* key, long lowest, long highest, long& x, long& y) {
        const std::string* t = text(group, key);
        if (!t) return false;
        char* end = nullptr;
        x = std::strtol(t->c_str(), &end, 10);
        if (end == t->c_str() || *end != 'x') return refuse(group, key);
        const char* second = end + 1;
        y = std::strtol(second, &end, 10);
        const bool good = end != second && *end == '\0' && x >= lowest && x <= highest && y >= lowest && y <= highest;
        return good ? true : refuse(group, key);
    }
    // Returns false so that a reader can note the key, as "grid.gauge", and fail in the same
    // statement.
    bool refuse(const char* group, const char* key) {
        refused_.push_back(std::string(group) + "." + key);
        return false;
    }
    const std::vector<std::string>& refused() const { return refused_; }

private:
    std::vector<std::string> refused_;
};

// A remembered directory that is still there, as a path the requesters split
// into it and no file; empty otherwise.
std::string existing_directory(const std::string* dir) {
    // With an error code is_directory does not throw; a directory that cannot be looked at counts
    // as gone.
    std::error_code error;
    if (!dir || dir->empty() || !fs::is_directory(*dir, error)) return {};
    return dos::JoinPath(*dir, "");
}

// A value too long to fit with its closing zero leaves the name as it was. An empty value fits, so
// it clears the name.
void put_name(char (&name)[kFileNameSize], const std::string& value) {
    if (value.size() < sizeof name) std::strcpy(name, value.c_str());
}

void apply_folders(Values& values) {
    put_name(load_name, existing_directory(values.text("folders", "pictures")));
    put_name(save_name, existing_directory(values.text("folders", "saves")));
    pattern_export_dir = existing_directory(values.text("folders", "patterns"));
    oxs_export_dir = existing_directory(values.text("folders", "oxs"));
}

void apply_picture_settings(Values& values) {
    long x = 0, y = 0, sx = 0, sy = 0;
    // 32767 is the most an int16_t holds, so the casts lose nothing. The grid changes only when
    // both pairs are good.
    if (values.pair("grid", "stitches", 1, 32767, x, y) && values.pair("grid", "stitch size", 1, 32767, sx, sy))
        last_grid = {int16_t(x), int16_t(y), int16_t(sx), int16_t(sy)};
    if (const std::string* gauge = values.text("grid", "gauge")) {
        if (const auto known = gauge_from_text(*gauge)) editor_gauge = known;
        else values.refuse("grid", "gauge");
    }
    // No key leaves the rule alone, matching gathered, which writes none for the automatic rule.
    if (const std::string* rule = values.text("colours", "rule")) {
        if (*rule == kBestRule) import_color_rule = ImportColorRule::best;
        else if (*rule == kFrequentRule) import_color_rule = ImportColorRule::frequent;
        else values.refuse("colours", "rule");
    }
    long kept = 0;
    // The count is checked against the fixed limit first, then lowered without complaint to what
    // max_kept_colors allows in this run.
    if (values.number("colours", "kept", 0, kMaxKeptColors, kept))
        colormap.count = static_cast<uint8_t>(std::min<long>(kept, max_kept_colors()));
    if (const std::string* maker = values.text("threads", "maker")) {
        if (const auto known = thread_maker_from_name(*maker)) thread_maker = *known;
        else values.refuse("threads", "maker");
    }
}

void apply_chart_settings(Values& values) {
    for (const FlagKey& f : kChartFlags) {
        long flag = 0;
        if (values.number("chart", f.key, 0, 1, flag)) *f.flag = static_cast<uint8_t>(flag);
    }
    long x = 0, y = 0;
    if (values.pair("chart", "square", 1, 255, x, y)) {
        output.stitch_size_x = static_cast<int16_t>(x);
        output.stitch_size_y = static_cast<int16_t>(y);
    }
    // 255 is the most the uint8_t rule fields hold, and a spacing of 0 is refused.
    if (values.pair("chart", "rule spacing", 1, 255, x, y)) {
        out_config.rule_x = static_cast<uint8_t>(x);
        out_config.rule_y = static_cast<uint8_t>(y);
    }
    long numbering = 0;
    if (values.number("chart", "numbering", 0, 3, numbering)) out_config.numbering = static_cast<uint8_t>(numbering);
}

// The table, if it is still there, and the answers given for its current
// printer when that is still the one they were given for.
void apply_printer(Values& values) {
    const std::string* table = values.text("printer", "table");
    std::error_code error;
    // The size test leaves room for the closing zero. Without a usable table the other printer
    // keys are not looked at, and nothing is reported.
    if (!table || table->size() >= sizeof pdt_path || !fs::is_regular_file(*table, error)) return;
    std::strcpy(pdt_path, table->c_str());
    pset_pdt(pdt_path);
    const std::string* name = values.text("printer", "name");
    // The name can be compared only after the table is set and a printer selected. On a mismatch
    // the answers are dropped but pdt_path stays, and clearing the error keeps this quiet attempt
    // from showing up later.
    if (perr_query() || pr_select(0) != 0 || !name || *name != pqry_name()) {
        perr_clear();
        return;
    }
    // "network" becomes 0 and "local" 1. For other text the comma expression notes the key and
    // then yields -1, which stands for no answer.
    if (const std::string* how = values.text("printer", "connection"))
        connection_answer = *how == "network" ? 0 : *how == "local" ? 1 : (values.refuse("printer", "connection"), -1);
    if (const std::string* port = values.text("printer", "port"))
        port_answer = *port == "lpt1" ? 0 : *port == "lpt2" ? 1 : (values.refuse("printer", "port"), -1);
}

// Writes the form Values::pair reads back: 8 and 8 give "8x8".
std::string pair_text(long x, long y) { return std::to_string(x) + "x" + std::to_string(y); }

// The directory of a path the requesters last returned; empty for none.
std::string directory_of(const char* path) { return *path ? dos::SplitPath(path).dir : std::string(); }

void gather_printer(SettingsGroups& groups) {
    if (!pdt_path[0]) return;
    auto& printer = groups["printer"];
    printer["table"] = pdt_path;
    // Without an answer, or when the printer cannot be selected, only the table is kept. The
    // selection must come before pqry_name, whose text apply_printer compares at the next start.
    if (connection_answer == -1 || pset_pdt(pdt_path) != 0 || pr_select(0) != 0) {
        perr_clear();
        return;
    }
    printer["name"] = pqry_name();
    printer["connection"] = connection_answer == 0 ? "network" : "local";
    if (port_answer != -1) printer["port"] = port_answer == 0 ? "lpt1" : "lpt2";
}

SettingsGroups gathered() {
    SettingsGroups groups;
    if (const std::string display = chosen_display_switch(); !display.empty()) groups["display"]["mode"] = display;
    auto& folders = groups["folders"];
    // An empty directory gets no key, so the next start finds nothing remembered for that
    // requester.
    for (const auto& [key, dir] : {std::pair{"pictures", directory_of(load_name)}, {"saves", directory_of(save_name)},
                                   {"patterns", pattern_export_dir}, {"oxs", oxs_export_dir}})
        if (!dir.empty()) folders[key] = dir;
    if (last_grid.stitches_x > 0) {
        groups["grid"]["stitches"] = pair_text(last_grid.stitches_x, last_grid.stitches_y);
        groups["grid"]["stitch size"] = pair_text(last_grid.stitch_size_x, last_grid.stitch_size_y);
    }
    if (editor_gauge)
        groups["grid"]["gauge"] = std::to_string(editor_gauge->stitches) + "/" + std::to_string(editor_gauge->rows);
    groups["colours"]["kept"] = std::to_string(colormap.count);
    if (import_color_rule != ImportColorRule::automatic)
        groups["colours"]["rule"] = import_color_rule == ImportColorRule::best ? kBestRule : kFrequentRule;
    std::string maker = thread_maker == ThreadMaker::none ? "none" : thread_maker_title(thread_maker);
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : maker) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    groups["threads"]["maker"] = maker;
    auto& chart = groups["chart"];
    for (const FlagKey& f : kChartFlags) chart[f.key] = std::to_string(*f.flag);
    chart["square"] = pair_text(output.stitch_size_x, output.stitch_size_y);
    chart["rule spacing"] = pair_text(out_config.rule_x, out_config.rule_y);
    chart["numbering"] = std::to_string(out_config.numbering);
    gather_printer(groups);
    return groups;
}

}  // namespace

void read_remembered_settings() {
    const std::string path = settings_path();
    if (path.empty()) return;
    std::string reason;
    switch (read_settings(path, remembered, reason)) {
    case SettingsRead::read: break;
    case SettingsRead::missing: return;  // the first run
    case SettingsRead::unreadable:
        problem = "The settings file " + path + " cannot be read (" + reason + "); it was ignored";
        return;
    case SettingsRead::damaged:
        problem = "The settings file " + path + " is damaged and was ignored (" + reason + "); it is kept as " +
                  path + ".damaged";
        // Makes write_remembered_settings move the old file aside before it writes a new one.
        damaged = true;
        return;
    }
    Values values;
    if (const std::string* mode = values.text("display", "mode")) fallback_display = *mode;
}

void apply_remembered_settings() {
    Values values;
    apply_folders(values);
    apply_picture_settings(values);
    apply_chart_settings(values);
    apply_printer(values);
    // A file problem and refused keys do not meet: a failed read leaves the groups empty, so no
    // value is there to refuse.
    if (problem.empty() && !values.refused().empty()) {
        problem = "Settings not understood in " + settings_path() + " were left at their defaults:";
        for (const std::string& key : values.refused()) problem += " " + key;
    }
    if (!problem.empty()) show_err(problem.c_str());
    problem.clear();
}

void write_remembered_settings() {
    const std::string path = settings_path();
    if (path.empty()) return;
    // What the user may have meant to write stays at hand.
    if (damaged) std::rename(path.c_str(), (path + ".damaged").c_str());
    // Cleared so that a second write in the same run would not move the new file over the damaged
    // copy.
    damaged = false;
    if (!write_settings(path, gathered())) std::fprintf(stderr, "The settings could not be written to %s\n", path.c_str());
}

// The grid serves the next import of this run at once and reaches the file only at Quit.
void remember_import_grid(const Dimensions& picture) { last_grid = last_grid_of(picture); }

void propose_import_grid(Dimensions& picture) { picture = with_last_grid(picture, last_grid); }
