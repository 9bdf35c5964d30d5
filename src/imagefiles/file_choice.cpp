/*
 * Copies the requester's choice from its shared array to the caller, and turns a two-button answer
 * into a format, building the question in the shared msg buffer.
 */
#include "imagefiles/file_choice.h"

#include <cstdio>
#include <cstring>

#include "platform/dos/paths.h"
#include "toolkit/file_requester.h"
#include "toolkit/message.h"
#include "toolkit/two_answer.h"

bool take_selection(char* path, size_t size) {
    const size_t length = strnlen(filereq_selection, sizeof filereq_selection);
    // A length equal to the whole array means no terminator was found, so it is refused too.
    if (length >= size || length == sizeof filereq_selection) {
        show_err("That file name is too long");
        return false;
    }
    std::memcpy(path, filereq_selection, length + 1);
    return true;
}

PictureFormat ask_picture_format(const char* question, const char* path) {
    const dos::PathParts parts = dos::SplitPath(path);
    std::snprintf(msg, kMsgSize, question, parts.name.c_str(), parts.ext.c_str());
    return two_answer_query(msg, " LBM ", " PCX ") == 0 ? PictureFormat::Ilbm : PictureFormat::Pcx;
}
