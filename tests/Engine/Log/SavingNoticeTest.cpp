// Every writer of the data folder reports its failures to one notice, so that the player reads
// one line per cause and one when saving works again, however many files are refused.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "Engine/Log/SavingNotice.h"
#include "Engine/LogCapture.h"

using namespace Engine;
using EngineTest::LogCapture;

namespace {

constexpr const char* kFolder = "/data";

class SavingNoticeTest : public ::testing::Test {
protected:
    ~SavingNoticeTest() override {
        for (const int* w : {&store, &productLog, &customLog})
            SavingNotice::Forget(w);
    }
    void Fail(const int& writer, int error, LogLevel level = LogLevel::Warning) {
        SavingNotice::Failed(&writer, SavingCauseOf(error), kFolder, SavingReasonOf(error), level);
    }
    std::size_t Told(std::string_view part) const {
        std::size_t n = 0;
        for (const std::string& line : log.Problems())
            n += line.find(part) != std::string::npos;
        return n;
    }

    LogCapture log;
    // Only their addresses matter.
    int store = 0, productLog = 0, customLog = 0;
};

TEST_F(SavingNoticeTest, ManyWritersFailingForOneCauseAreToldOnceAndRecoverOnce) {
    Fail(store, ENOSPC, LogLevel::Error);
    Fail(productLog, EFBIG);
    Fail(customLog, EDQUOT);
    Fail(customLog, ENOSPC);  // a writer failing again
    ASSERT_EQ(log.Problems().size(), 1u);
    EXPECT_EQ(log.Errors().size(), 1u) << "the first writer chooses how grave it is";
    EXPECT_NE(log.Errors()[0].find("could not save progress and event logs to /data (no space: "),
              std::string::npos)
        << log.Errors()[0];

    SavingNotice::Saved(&store);
    SavingNotice::Saved(&productLog);
    EXPECT_EQ(Told("works again"), 0u) << "the custom log still fails";
    SavingNotice::Saved(&customLog);
    SavingNotice::Saved(&customLog);
    EXPECT_EQ(Told("Saving to /data works again"), 1u);
    EXPECT_EQ(log.Problems().size(), 2u);

    // A later outage is a new event: told again.
    Fail(productLog, ENOSPC);
    EXPECT_EQ(Told("could not save"), 2u);
}

TEST_F(SavingNoticeTest, EachCauseIsToldOnce) {
    Fail(productLog, EACCES);
    Fail(customLog, EROFS);
    Fail(store, ENOENT);
    Fail(customLog, ENOSPC);
    EXPECT_EQ(Told("could not save"), 3u);
    EXPECT_EQ(Told("(Permission denied)"), 1u);
    EXPECT_EQ(Told("(No such file or directory)"), 1u);
    EXPECT_EQ(Told("(no space: No space left on device)"), 1u);
}

// A writer closed while it fails neither holds back nor fakes the line that saving works again.
TEST_F(SavingNoticeTest, AWriterThatGoesAwayNoLongerCounts) {
    Fail(productLog, EACCES);
    Fail(customLog, EACCES);
    SavingNotice::Forget(&customLog);
    SavingNotice::Saved(&customLog);
    EXPECT_EQ(Told("works again"), 0u);
    SavingNotice::Saved(&productLog);
    EXPECT_EQ(Told("works again"), 1u);
}

}  // namespace
