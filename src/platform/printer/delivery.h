// Where a finished print goes: a file (renamed into place), a device
// (written out) or CUPS (handed to lp). Results are the kit's error numbers.
#pragma once
#include <chrono>
#include <ctime>
#include <string>

namespace printer {

struct Destination {
    enum class Kind { File, Device, Cups } kind = Kind::File;
    std::string path;  // the file (expanded) or device; the CUPS queue, empty for the default
};

// A table's destination text (file:PATH, dev:PATH, cups:QUEUE); a file's path
// gets the strftime fields of when, a leading "~/" the home directory, and the
// current directory when it is relative. False for any other text.
bool ParseDestination(const std::string& text, std::tm when, Destination& destination);

// Copies the file to the device: 0, or 1 when it reports no space (out of
// paper), 5 when busy, 3 for any other failure; message then names the
// device and the reason.
int WriteToDevice(const std::string& file, const std::string& device, std::string& message);

// Runs "lp [-d QUEUE] -t TITLE -- FILE" (no shell) and waits for it until the
// deadline: 0, 2 when it outlived the deadline (it is killed), 3 when it could
// not run or failed; message then holds what it said.
int SubmitToCups(const std::string& queue, const std::string& title, const std::string& file,
                 std::chrono::milliseconds deadline, std::string& message);

}  // namespace printer
