/*
 * Reads a maker's thread colours from a scheme file in XML and finds the thread nearest to a
 * colour. The maker table gives the file name, expat feeds the elements to a reader that gathers
 * one thread at a time, and the match compares CIELAB values. Failure travels as text, with an
 * empty text for success. An empty list alone is not a failure, because the maker none has no
 * threads.
 */
#include "gridding/thread_colors.h"

#include <expat.h>

#include <fstream>
#include <iterator>
#include <limits>

#include "toolkit/message.h"

ThreadMaker thread_maker = ThreadMaker::none;
// Without a closing slash; load_threads adds it.
std::string thread_scheme_directory = "/usr/share/kxstitch/schemes";

namespace {

struct MakerName {
    ThreadMaker maker;
    const char* name;   // on the command line and as the scheme file's name
    const char* title;
};
// none must stay first: unknown makers fall back on the first entry, and stepping past the last
// one returns to it.
constexpr MakerName kMakers[] = {
    {ThreadMaker::none, "none", ""},
    {ThreadMaker::dmc, "dmc", "DMC"},
    {ThreadMaker::anchor, "anchor", "Anchor"},
    {ThreadMaker::madeira, "madeira", "Madeira"},
};

// A scheme file: <flossScheme><title/><floss><name/><description/>
// <color><red/><green/><blue/></color></floss>...</flossScheme>.
class SchemeReader {
public:
    // The parser is only borrowed; parse_threads creates and frees it.
    explicit SchemeReader(XML_Parser parser) : parser_(parser) {}

    std::vector<Thread> threads;
    std::string error;

    // Expat calls plain functions, so these static ones get the reader back from the user data
    // pointer.
    static void XMLCALL start(void* data, const XML_Char* name, const XML_Char**) {
        static_cast<SchemeReader*>(data)->open(name);
    }
    static void XMLCALL end(void* data, const XML_Char*) { static_cast<SchemeReader*>(data)->close(); }
    static void XMLCALL text(void* data, const XML_Char* s, int length) {
        // Expat may deliver one run of text in several pieces, so they are joined here and read
        // when the element closes.
        static_cast<SchemeReader*>(data)->text_.append(s, static_cast<size_t>(length));
    }

private:
    XML_Parser parser_;
    std::vector<std::string> path_;  // the open elements, outermost first
    std::string text_;
    Thread thread_{};
    int channels_ = 0;  // bits 0, 1, 2: red, green, blue seen
    bool has_number_ = false;

    // Expat may still deliver a call-back or two after the stop.
    void fail(const std::string& why) {
        // The first reason is kept. The stop makes XML_Parse report failure, and parse_threads
        // then prefers this text to expat's own.
        if (error.empty())
            error = "line " + std::to_string(XML_GetCurrentLineNumber(parser_)) + ": " + why;
        XML_StopParser(parser_, XML_FALSE);
    }

    void open(const std::string& name) {
        if (!error.empty()) return;
        // The path is empty only at the root element, so this checks the kind of document once.
        if (path_.empty() && name != "flossScheme") return fail("not a floss scheme (" + name + ")");
        path_.push_back(name);
        text_.clear();
        // Depth 2 is a direct child of the root; a new thread starts blank so that nothing is left
        // over from the one before.
        if (path_.size() == 2 && name == "floss") {
            thread_ = {};
            channels_ = 0;
            has_number_ = false;
        }
    }

    // The depth of the path tells where an element stands: flossScheme, floss, name is 3 deep, and
    // flossScheme, floss, color, red is 4. Elements in other places, such as the title, are passed
    // over.
    void close() {
        if (!error.empty() || path_.empty()) return;
        const std::string name = path_.back();
        const bool in_floss = path_.size() >= 2 && path_[1] == "floss";
        if (in_floss && path_.size() == 3 && name == "name") {
            thread_.number = text_;
            has_number_ = !text_.empty();
        } else if (in_floss && path_.size() == 3 && name == "description") {
            thread_.name = text_;
        } else if (in_floss && path_.size() == 4 && path_[2] == "color") {
            const int bit = name == "red" ? 0 : name == "green" ? 1 : name == "blue" ? 2 : -1;
            if (bit >= 0) {
                const auto value = channel(text_);
                if (!value) return fail("the " + name + " of a thread is not a number from 0 to 255");
                (bit == 0 ? thread_.red : bit == 1 ? thread_.green : thread_.blue) = *value;
                // Red and blue alone give 1 + 4 = 5; only all three make the 7 asked for when the
                // thread closes.
                channels_ |= 1 << bit;
            }
        } else if (in_floss && path_.size() == 2) {
            if (!has_number_) return fail("a thread without a number");
            if (channels_ != 7) return fail("thread " + thread_.number + " without its red, green and blue");
            threads.push_back(thread_);
        }
        path_.pop_back();
        text_.clear();
    }

    // Digits only, at most three, so the sum cannot overflow: "007" gives 7, while "256", "-1" and
    // " 12" give nothing.
    static std::optional<uint8_t> channel(const std::string& text) {
        if (text.empty() || text.size() > 3) return std::nullopt;
        int value = 0;
        for (char c : text) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value > 255) return std::nullopt;
        return static_cast<uint8_t>(value);
    }
};

// The entry of a maker; none's for a value outside the table.
const MakerName& maker_entry(ThreadMaker maker) {
    for (const MakerName& m : kMakers)
        if (m.maker == maker) return m;
    return kMakers[0];
}

void set_error(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

std::optional<ThreadMaker> thread_maker_from_name(std::string_view name) {
    for (const MakerName& m : kMakers)
        if (name == m.name) return m.maker;
    return std::nullopt;
}

const char* thread_maker_title(ThreadMaker maker) { return maker_entry(maker).title; }

ThreadMaker maker_after(ThreadMaker maker) {
    // After the last entry this points one past the table, which is compared with the end but not
    // read.
    const MakerName* next = &maker_entry(maker) + 1;
    return next == std::end(kMakers) ? kMakers[0].maker : next->maker;
}

std::string thread_label(ThreadMaker maker, const Thread& thread) {
    return std::string(thread_maker_title(maker)) + " " + thread.number;
}

// All or nothing: after any error the threads read so far are dropped, so an empty list here
// always comes with a reason.
std::vector<Thread> parse_threads(std::string_view xml, std::string* error) {
    // Expat takes the length as an int.
    if (xml.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        set_error(error, "the scheme is too large");
        return {};
    }
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) {
        set_error(error, "no memory for the XML parser");
        return {};
    }
    SchemeReader reader(parser);
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(parser, SchemeReader::start, SchemeReader::end);
    XML_SetCharacterDataHandler(parser, SchemeReader::text);
    // XML_TRUE marks this as the last piece of input, so elements still open at its end count as
    // an error.
    const bool parsed = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
    // Line and code are asked for before the parser is freed, as they belong to it.
    if (!parsed && reader.error.empty())
        reader.error = "line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
                       XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    if (reader.error.empty() && reader.threads.empty()) reader.error = "no threads in the scheme";
    if (!reader.error.empty()) {
        set_error(error, reader.error);
        return {};
    }
    set_error(error, "");
    // A member is not moved out of a local object by a plain return, so the move is spelled out to
    // spare a copy.
    return std::move(reader.threads);
}

std::vector<Thread> load_threads(ThreadMaker maker, std::string* error) {
    set_error(error, "");
    if (maker == ThreadMaker::none) return {};
    const std::string path = thread_scheme_directory + "/" + maker_entry(maker).name + ".xml";
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        set_error(error, "cannot read the thread colours " + path);
        return {};
    }
    const std::string xml{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string why;
    std::vector<Thread> threads = parse_threads(xml, &why);
    // parse_threads gives an empty list only when it failed, so the list can be tested in place of
    // the text.
    if (threads.empty()) set_error(error, path + ": " + why);
    return threads;
}

ThreadMatch nearest_thread(const std::vector<Thread>& threads, uint8_t r, uint8_t g, uint8_t b) {
    // Converts every thread on each call; for many colours, convert once with thread_labs and use
    // the overload that takes the result.
    return nearest_thread(threads, thread_labs(threads), r, g, b);
}

std::vector<Lab> thread_labs(const std::vector<Thread>& threads) {
    std::vector<Lab> labs;
    labs.reserve(threads.size());
    for (const Thread& t : threads) labs.push_back(srgb_to_lab(t.red, t.green, t.blue));
    return labs;
}

// labs must hold the threads' values in the same order, one for each. The match points into
// threads, so it lasts only as long as that vector is neither changed nor destroyed. Without
// threads it is null at an infinite difference, and of equally near threads the earlier one wins.
ThreadMatch nearest_thread(const std::vector<Thread>& threads, const std::vector<Lab>& labs, uint8_t r, uint8_t g,
                           uint8_t b) {
    ThreadMatch best{nullptr, std::numeric_limits<double>::infinity()};
    const Lab color = srgb_to_lab(r, g, b);
    for (size_t i = 0; i < threads.size(); ++i) {
        const double d = ciede2000(color, labs[i]);
        if (d < best.delta_e) best = {&threads[i], d};
    }
    return best;
}

// threads is replaced even on failure, then by an empty list. With the maker none the list is
// empty too, but the result is true.
bool read_maker_threads(std::vector<Thread>& threads) {
    std::string error;
    threads = load_threads(thread_maker, &error);
    if (!error.empty()) show_err(error.c_str());
    return error.empty();
}
