/*
 * Reads whole files as raw bytes and replaces existing ones through ReplacingFile, reporting
 * success only once the commit has gone through.
 */
#include "platform/printer/printer_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/files/replacing_file.h"

namespace printer {

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    bytes = std::move(text).str();
    // An empty file counts as read: inserting nothing sets the failbit of text, not of in.
    return !in.bad();
}

int ReplaceFile(const std::string& path, std::string_view bytes, std::string& failure) {
    struct stat old {};
    // Only an existing path may be replaced, so a missing one ends here with its errno.
    if (stat(path.c_str(), &old) != 0) return errno;
    ReplacingFile file(path.c_str());
    if (file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() && file.commit()) return 0;
    failure = file.failure();
    return file.error();
}

}  // namespace printer
