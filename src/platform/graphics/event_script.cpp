/*
 * Turns the text of an event script into ScriptCommand records, up to the first line it cannot
 * read. ParseScript cuts the text into lines and hands them to ParseScriptLine, which drops the
 * comment, takes the first word as the verb and lets that verb's branch read the arguments. The
 * helpers share one view of the unread remainder, passed by reference and shortened as words are
 * taken, so calls must follow the order of the words. A non-empty error tells a malformed line
 * from a blank one, since both give no command.
 */
#include "event_script.h"

#include <charconv>

#include "kit_types.h"

namespace {

// Counting '\r' as blank lets a line ending in "\r\n" lose its '\r' in Content.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The line without its comment and surrounding blanks.
std::string_view Content(std::string_view line) {
    // A '#' inside a word stays: "shot a#b.png" keeps its name, while "type a #b" types only "a".
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) {
            line = line.substr(0, i);
            break;
        }
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

// Blanks after the word are dropped too, so an empty rest means no arguments are left. With
// nothing left to take, the word is empty.
std::string_view NextWord(std::string_view& rest) {
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    return word;
}

template <typename Number>
bool ParseNumber(std::string_view word, Number& value) {
    // from_chars stops at the first character that does not fit, so "12px" fails on the end test.
    // A value too large for Number fails through ec, as 40000 does for int16_t; a leading "+" is
    // refused.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size() && !word.empty();
}

bool ParsePoint(std::string_view& rest, ScriptCommand& command, std::string& error) {
    if (!ParseNumber(NextWord(rest), command.x) || !ParseNumber(NextWord(rest), command.y)) {
        error = "expected two coordinates X Y";
        return false;
    }
    return true;
}

bool ParseButton(std::string_view word, uint16_t& button, std::string& error) {
    if (word.empty() || word == "left") button = kButtonLeft;
    else if (word == "right") button = kButtonRight;
    else if (word == "middle") button = kButtonMiddle;
    else {
        error = "unknown button \"" + std::string(word) + "\"";
        return false;
    }
    return true;
}

// An optional "shift" word before the arguments.
uint16_t TakeShift(std::string_view& rest) {
    // Looks ahead on a copy, so rest keeps its first word when that is not "shift".
    std::string_view look = rest;
    if (NextWord(look) != "shift") return 0;
    rest = look;
    return kLeftShift;
}

// Takes a "shift+" or "ctrl+" prefix (any letter case) off word.
bool TakePrefix(std::string_view& word, std::string_view prefix) {
    // At least one character must remain after the prefix, so ParseKey can read word[0] of a
    // non-empty word.
    if (word.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if ((word[i] | 0x20) != prefix[i]) return false;  // "+" is unchanged by | 0x20
    word.remove_prefix(prefix.size());
    return true;
}

// Ctrl with a letter types its control character (Ctrl+Z is 26), as the SDL
// window sends it; Shift is kept beside it, so Ctrl+Shift+Z differs.
bool ParseControlKey(std::string_view word, bool shift, KeyStroke& key, std::string& error) {
    // A longer word becomes 0, which the range test below refuses along with non-letters.
    const char letter = word.size() == 1 ? static_cast<char>(word[0] | 0x20) : 0;
    if (letter < 'a' || letter > 'z') {
        error = "ctrl+ takes a letter, not \"" + std::string(word) + "\"";
        return false;
    }
    // The low five bits of the letter give the control character: 'c' is 0x63, and 0x63 & 0x1F is
    // 3.
    key = {static_cast<uint8_t>(letter & 0x1F), ScanCodeOfCharacter(letter),
           shift ? kLeftShift : uint16_t{0}};
    return true;
}

bool ParseKey(std::string_view word, KeyStroke& key, std::string& error) {
    bool shift = TakePrefix(word, "shift+");
    const bool ctrl = TakePrefix(word, "ctrl+");
    // Accepts the prefixes in either order. A second "shift+" is not taken, so
    // "shift+ctrl+shift+a" fails in ParseControlKey.
    if (ctrl && !shift) shift = TakePrefix(word, "shift+");
    if (ctrl) return ParseControlKey(word, shift, key, error);
    std::optional<KeyStroke> found;
    if (word.size() == 1) {
        // shift+a types what Shift and that key give: "A"; shift+3 gives "#".
        found = KeyForCharacter(shift ? ShiftedCharacter(word[0]) : word[0]);
        if (found && shift) found->shift = kLeftShift;
    } else {
        found = KeyForName(word, shift);
    }
    if (!found) {
        error = "unknown key \"" + std::string(word) + "\"";
        return false;
    }
    key = *found;
    return true;
}

}  // namespace

std::optional<ScriptCommand> ParseScriptLine(std::string_view line, std::string& error) {
    error.clear();
    std::string_view rest = Content(line);
    if (rest.empty()) return std::nullopt;
    const std::string_view verb = NextWord(rest);
    ScriptCommand command;
    bool ok = true;
    bool argumentsRead = false;  // commands that took the rest of the line

    if (verb == "move" || verb == "click") {
        command.kind = verb == "move" ? ScriptCommand::Kind::Move : ScriptCommand::Kind::Click;
        command.button = kButtonLeft;
        ok = ParsePoint(rest, command, error);
    } else if (verb == "press" || verb == "release") {
        command.kind = verb == "press" ? ScriptCommand::Kind::Press : ScriptCommand::Kind::Release;
        ok = ParseButton(NextWord(rest), command.button, error);
    } else if (verb == "key") {
        command.kind = ScriptCommand::Kind::Key;
        KeyStroke key;
        const std::string_view word = NextWord(rest);
        if (word.empty()) {
            error = "expected a key";
            ok = false;
        } else if ((ok = ParseKey(word, key, error))) {
            command.keys.push_back(key);
        }
    } else if (verb == "type") {
        command.kind = ScriptCommand::Kind::Key;
        // Blanks inside the text count: "type a  b" yields four strokes, two of them for blanks.
        // Those around the text are already gone.
        for (const char c : rest) {
            const std::optional<KeyStroke> key = KeyForCharacter(c);
            if (!key) {
                error = "cannot type character " + std::to_string(static_cast<unsigned char>(c));
                return std::nullopt;
            }
            command.keys.push_back(*key);
        }
        if (command.keys.empty()) {
            error = "expected text to type";
            ok = false;
        }
        argumentsRead = true;
    } else if (verb == "wheel") {
        command.kind = ScriptCommand::Kind::Wheel;
        command.shift = TakeShift(rest);
        // Negative counts parse, but "+3" does not; write "3".
        if (!ParseNumber(NextWord(rest), command.notches) || command.notches == 0) {
            error = "expected a non-zero count of notches";
            ok = false;
        }
    } else if (verb == "drop") {
        command.kind = ScriptCommand::Kind::Drop;
        command.shift = TakeShift(rest);
        command.path = std::string(rest);
        if (command.path.empty()) {
            error = "expected a file name";
            ok = false;
        }
        argumentsRead = true;
    } else if (verb == "wait") {
        command.kind = ScriptCommand::Kind::Wait;
        // ms is unsigned, so "-5" is refused here rather than wrapping to a huge wait.
        if (!ParseNumber(NextWord(rest), command.ms)) {
            error = "expected milliseconds";
            ok = false;
        }
    } else if (verb == "shot") {
        command.kind = ScriptCommand::Kind::Shot;
        command.path = std::string(rest);
        if (command.path.empty()) {
            error = "expected a file name";
            ok = false;
        }
        argumentsRead = true;
    } else if (verb == "clipboard") {
        command.kind = ScriptCommand::Kind::Clipboard;
        // Empty text is accepted here, unlike the file name of shot or drop.
        command.text = std::string(rest);
        argumentsRead = true;
    } else {
        error = "unknown command \"" + std::string(verb) + "\"";
        return std::nullopt;
    }

    // Testing ok first keeps the earlier reason in error. Verbs that use the whole remainder leave
    // rest unshortened and must set argumentsRead, or their own argument would be reported as
    // unexpected; "click 10 20 30" fails on "30".
    if (ok && !argumentsRead && !rest.empty()) {
        error = "unexpected \"" + std::string(rest) + "\"";
        ok = false;
    }
    if (!ok) return std::nullopt;
    return command;
}

bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands,
                 std::string& error) {
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without '\n' gives npos, and npos + 1 wraps to 0: without this case nothing
        // would be removed and the loop would never end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::string lineError;
        std::optional<ScriptCommand> command = ParseScriptLine(line, lineError);
        if (!lineError.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + lineError;
            return false;
        }
        // Commands are appended to what the caller passed in, and those before a malformed line
        // stay there when the parse fails.
        if (command) commands.push_back(std::move(*command));
    }
    return true;
}
