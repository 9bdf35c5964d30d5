// Runs a program (by default the built editor, TESSIVAR_EXE) as a child
// process and collects what it did:
//   support::RunOptions options;
//   options.env = {{"METAPARM", "-e:7;"}};
//   options.script = "shot out.png\nkey Esc\n";   // becomes METAEVENTS
//   support::RunResult result = support::RunProgram(options);
//   EXPECT_EQ(result.status, 0);  result.out, result.err
// The child gets METADISPLAY=headless and a settings directory of its own
// (XDG_CONFIG_HOME, empty at the start) unless env says otherwise, and is
// killed when it outlives the time-out (status then -1, timedOut set).
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace support {

struct RunOptions {
    std::string program;                                   // empty: TESSIVAR_EXE
    std::vector<std::string> args;                         // after argv[0]
    std::vector<std::pair<std::string, std::string>> env;  // set (empty value: unset)
    std::string script;                                    // event script, when not empty
    std::string workingDir;                                // empty: the test's own
    std::string input;                                     // fed to standard input
    int timeoutSeconds = 120;
};

struct RunResult {
    int status = -1;        // exit status; 128 + signal when killed by one
    bool timedOut = false;
    std::string out, err;
};

RunResult RunProgram(const RunOptions& options);

}  // namespace support
