// The store page stand-in: only a well-formed reverse-domain identifier becomes a link; accepted
// requests are recorded and handed to the installed opener; a malformed one costs one warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/LogCapture.h"
#include "Engine/Resources/Settings.h"
#include "Platform/Store/StorePage.h"

using Platform::StorePage;

namespace {

// The store page and the settings are static and outlive each test, so both are reset before and
// after, whichever test ran earlier.
class StorePageTest : public ::testing::Test {
protected:
    StorePageTest() {
        StorePage::Reset();
        Engine::Settings::Reset();
    }
    ~StorePageTest() override {
        StorePage::Reset();
        Engine::Settings::Reset();
    }
    EngineTest::LogCapture log;
};

TEST_F(StorePageTest, OnlyReverseDomainIdentifiersAreAccepted) {
    // The rows spell out the rule: at least two segments joined by single dots, each starting with
    // an ASCII letter and going on with ASCII letters, digits or underscores. The last row catches
    // a check that overlooks a line break at the end.
    const struct {
        const char* Id;
        bool Valid;
    } cases[] = {
        {"com.gulpa.game", true},
        {"com.Gulpa_Studio.game2", true},
        {"a.b", true},
        {"gulpa", false},  // one segment
        {"", false},
        {"com..game", false},
        {".com.game", false},
        {"com.game.", false},
        {"com.2game", false},  // a segment starts with a digit
        {"com._game", false},
        {"com.gulpa-game", false},
        {"com.gulpa game", false},
        {"com.gulpa&x=1", false},
        {"com.gulpa/../x", false},
        {"com.gulpa;rm", false},
        {"com.gul\xc3\xa4pa", false},  // non-ASCII letter
        {"com.gulpa\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        EXPECT_EQ(StorePage::IsValidApplicationId(c.Id), c.Valid);
        // A link exists exactly when the identifier is valid, so no rejected text can find its way
        // into an address.
        EXPECT_EQ(StorePage::LinkFor(c.Id).has_value(), c.Valid);
    }
}

TEST_F(StorePageTest, AnAcceptedRequestIsRecordedAndHandedToTheOpener) {
    std::vector<std::string> handed;
    StorePage::SetOpener([&](const std::string& link) { handed.push_back(link); });
    EXPECT_TRUE(StorePage::Open("com.gulpa.game"));
    const std::string link = "https://play.google.com/store/apps/details?id=com.gulpa.game";
    // Comparing whole lists also shows that the request was recorded and handed over just once.
    EXPECT_EQ(StorePage::Opened(), std::vector<std::string>{link});
    EXPECT_EQ(handed, std::vector<std::string>{link});
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(StorePageTest, AMalformedIdentifierCostsOneWarningAndOpensNothing) {
    int handed = 0;
    StorePage::SetOpener([&](const std::string&) { ++handed; });
    // A valid identifier followed by a terminal escape sequence and a shell command: a good
    // beginning must not be enough to be accepted.
    EXPECT_FALSE(StorePage::Open("com.gulpa.game\x1b[2J; xdg-open evil"));
    EXPECT_TRUE(StorePage::Opened().empty());
    EXPECT_EQ(handed, 0);
    const auto problems = log.Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("application identifier"), std::string::npos);
    // The warning may describe the bad identifier but must not repeat its escape character, which
    // a terminal showing the log would obey.
    EXPECT_EQ(problems[0].find('\x1b'), std::string::npos);  // no control characters logged
}

TEST_F(StorePageTest, TheOwnPageUsesTheApplicationIdSetting) {
    // With the settings just reset, this is the built-in default.
    EXPECT_EQ(StorePage::ApplicationId(), "com.gulpa.game");
    Engine::Settings::Set("ApplicationId", "org.example.other");
    EXPECT_TRUE(StorePage::OpenOwnPage());
    EXPECT_EQ(StorePage::Opened(),
              std::vector<std::string>{
                  "https://play.google.com/store/apps/details?id=org.example.other"});
    // A number is not turned into text: the setting is passed over and the default applies again,
    // even though a valid identifier was set before.
    Engine::Settings::Set("ApplicationId", 42);  // not a text: the default
    EXPECT_EQ(StorePage::ApplicationId(), "com.gulpa.game");
}

}  // namespace
