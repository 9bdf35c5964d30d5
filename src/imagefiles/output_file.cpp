/*
 * On destruction, copies a failure's text into msg; success leaves msg untouched.
 */
#include "imagefiles/output_file.h"

#include <cstdio>

#include "toolkit/message.h"

OutputFile::~OutputFile() {
    if (const std::string why = failure(kMsgSize - 1); !why.empty()) std::snprintf(msg, kMsgSize, "%s", why.c_str());
}
