// Questions to a file through libxml2's xmllint, a parser other than ours:
//   support::xpath(file, "count(//stitch)") -> "8"
#pragma once
#include <string>

namespace support {

// What xmllint makes of an XPath expression on a file, without the line's
// end; status (when given) is xmllint's, non-zero for a malformed file.
std::string xpath(const std::string& file, const std::string& expression, int* status = nullptr);

}  // namespace support
