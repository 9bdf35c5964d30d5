// Every soak run that once failed, replayed from its kept script
// (tests/soak/fixtures/*.events, the first line naming the display mode).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/soak_run.h"

namespace {

TEST(SoakFixtures, EveryKeptFailureNowEndsCleanly) {
    const std::filesystem::path fixtures = std::filesystem::path(TESSIVAR_SOURCE_DIR) / "tests/soak/fixtures";
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
        if (entry.path().extension() != ".events") continue;
        std::ifstream in(entry.path());
        const std::string script((std::istreambuf_iterator<char>(in)), {});
        const support::soak::Outcome outcome = support::soak::replay(script, 300);
        EXPECT_NE(outcome.ending, support::soak::Ending::Failed)
            << entry.path().filename() << ": " << support::soak::describe(outcome);
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "the fixtures are where this test looks";
}

}  // namespace
