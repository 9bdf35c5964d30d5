// Storing the current printer (pdt_setpcur) when the table cannot be
// rewritten: the old table stays whole and the kit says why.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/printer/printer_files.h"
#include "platform/printer/printer_kit.h"
#include "support/temp_dir.h"

namespace {

const std::string kTable =
    "[table]\n"
    "format = 1\n"
    "current = 2\n"
    "\n"
    "[printer]\n"
    "name = PDF file\n"
    "model = R\n"
    "language = pdf\n"
    "res = 75x75 150x150 300x300\n"
    "lpt1 = file:chart.pdf\n"
    "\n"
    "[printer]\n"
    "name = Laser\n"
    "model = K\n"
    "language = ps\n"
    "res = 60x72 120x144 600x600\n"
    "network = cups:office\n";

// Under each fault the old table stays byte for byte, nothing is left
// beside it, and the kit's error and its message say why. Each rewrite runs
// in a child, which drops to an ordinary user for the read-only directory
// when run by root (permissions do not bind root).
TEST(TableRewrite, AFailedRewriteKeepsTheOldTable) {
    constexpr int kCannotDropPrivileges = 77, kWrongMessage = 78;
    namespace fs = std::filesystem;
    const struct {
        const char* fault;
        std::function<std::string(const support::TempDir&)> prepare;  // returns the table path used
        rlim_t file_size_limit;                                       // 0: none
        bool as_ordinary_user;
        int error;
        const char* message;
    } cases[] = {
        {"a full disk", [](const support::TempDir& d) { return d.write("bd.pdt", kTable); }, 100, false, 21,
         "Unspecified disk error"},
        {"a read-only directory",
         [](const support::TempDir& d) {
             fs::create_directory(d.path() / "shelf");
             const std::string path = (d.path() / "shelf" / "bd.pdt").string();
             std::ofstream(path, std::ios::binary) << kTable;
             fs::permissions(path, fs::perms(0666));  // only the directory stands in the way
             fs::permissions(d.path() / "shelf", fs::perms(0555));
             return path;
         },
         0, true, 19, "Attempt to write to write-protected disk"},
        {"a file where the directory should be",
         [](const support::TempDir& d) { return d.write("plain", kTable) + "/bd.pdt"; }, 0, false, 6, "PDT not found"},
    };
    for (const auto& c : cases) {
        support::TempDir dir;
        fs::permissions(dir.path(), fs::perms(0755));
        const std::string path = c.prepare(dir);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.as_ordinary_user && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(kCannotDropPrivileges);
            pset_pdt(path.c_str());
            perr_clear();
            if (c.file_size_limit) {
                signal(SIGXFSZ, SIG_IGN);
                const rlimit small{c.file_size_limit, c.file_size_limit};
                setrlimit(RLIMIT_FSIZE, &small);
            }
            if (pdt_setpcur(1) != -1) _exit(0);
            _exit(std::strcmp(perr_msg(), c.message) == 0 ? perr_query() : kWrongMessage);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << c.fault;
        if (WEXITSTATUS(status) == kCannotDropPrivileges) GTEST_SKIP() << "root could not become another user";
        EXPECT_EQ(WEXITSTATUS(status), c.error) << c.fault << " (" << kWrongMessage << ": another message)";
        const fs::path table(path);
        std::string kept;
        if (c.error != 6) {
            ASSERT_TRUE(printer::ReadWholeFile(path, kept)) << c.fault;
            EXPECT_EQ(kept, kTable) << c.fault;
            EXPECT_EQ(std::distance(fs::directory_iterator(table.parent_path()), {}), 1) << c.fault << ": a temporary left";
        } else {
            ASSERT_TRUE(printer::ReadWholeFile(dir.file("plain"), kept));
            EXPECT_EQ(kept, kTable);
        }
        std::error_code ignored;
        fs::permissions(table.parent_path(), fs::perms(0755), ignored);
    }
}

}  // namespace
