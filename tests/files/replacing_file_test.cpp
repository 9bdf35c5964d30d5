// A ReplacingFile whose writes meet a file-size limit part-way, as a full
// disk would: the stream reports fewer bytes than asked (whatever the size
// of one fwrite), the commit fails with the reason, and the old file stays.
// The bytes end at a page nobody may read, so that reading past them is a
// crash, not a quiet mistake. Run in a child process, which alone takes the
// limit.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "platform/files/replacing_file.h"
#include "support/temp_dir.h"

namespace {

// What the child found, as an exit status: 0 when all was as it should be.
int write_past_the_limit(const std::string& target, size_t bytes, rlim_t limit) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit most{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &most) != 0) return 10;
    const size_t page = size_t(sysconf(_SC_PAGESIZE)), pages = (bytes + page - 1) / page;
    void* mapped = mmap(nullptr, (pages + 1) * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return 15;
    char* const guard = static_cast<char*>(mapped) + pages * page;
    if (mprotect(guard, page, PROT_NONE) != 0) return 16;
    const std::span<char> data(guard - bytes, bytes);
    std::fill(data.begin(), data.end(), 'n');
    ReplacingFile file(target.c_str());
    if (!file) return 11;
    // Less than a buffer may all be taken; the flush of the commit fails then.
    const size_t written = std::fwrite(data.data(), 1, data.size(), file.get());
    if (written > data.size() || (written == data.size() && data.size() > BUFSIZ)) return 12;
    if (file.commit()) return 13;
    return file.error() == EFBIG ? 0 : 14;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ReplacingFile, AWriteStoppedPartWayFailsAndLeavesTheOldFile) {
    // Within the stream's buffer, a few buffers, and the limit met at once
    // by whole buffers and by a part of one.
    const struct {
        size_t bytes;
        rlim_t limit;
    } cases[] = {{BUFSIZ - 1, 1000}, {20 * BUFSIZ + 17, 3 * BUFSIZ}, {40 * BUFSIZ, 0}, {300000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes, limit " + std::to_string(c.limit));
        support::TempDir dir;
        const std::string target = dir.write("kept.pcx", "the old file");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(write_past_the_limit(target, c.bytes, c.limit));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(contents(target), "the old file");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
    }
}

}  // namespace
