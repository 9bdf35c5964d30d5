/*
 * Runs xmllint through a shell pipe and returns what it prints, error messages included.
 */
#include "support/xml_query.h"

#include <cstdio>

namespace support {

std::string xpath(const std::string& file, const std::string& expression, int* status) {
    // The expression between single quotes, the file name quoted too.
    const std::string command = "xmllint --xpath '" + expression + "' '" + file + "' 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "popen failed";
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int s = pclose(pipe);
    // This is the wait status from pclose, not the bare exit code: on Linux an exit code of 1
    // arrives as 256.
    if (status) *status = s;
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

}  // namespace support
