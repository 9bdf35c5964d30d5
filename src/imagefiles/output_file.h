// A picture or chart file being written, through the one safe way to replace
// a user's file (platform/files/replacing_file.h); a file that fails leaves
// its reason ("Cannot write PATH: REASON") in msg when it goes, for the
// writer's caller to show.
#pragma once
#include "platform/files/replacing_file.h"

class OutputFile : public ReplacingFile {
public:
    using ReplacingFile::ReplacingFile;
    ~OutputFile();
};
