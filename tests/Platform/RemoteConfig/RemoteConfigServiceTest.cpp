// The remote-configuration stand-in against a loopback HTTP server: what each server answer makes
// of a fetch, how values are typed and defaulted, the time-out, throttling and the interval, and
// that every continuation arrives on the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "Engine/Resources/Settings.h"
#include "Platform/LoopbackServer.h"
#include "Platform/PlatformFixture.h"
#include "Platform/RemoteConfig/RemoteConfigService.h"

namespace PlatformTest {
namespace {

using Platform::FetchFailureReason;
using Platform::FetchStatus;
using Platform::RemoteConfigService;
using Platform::TaskState;

// Ties one service to one loopback server. A test chooses the reply with Serve or ServeJson, calls
// Fetch, and then looks at the service's Info, its values or the captured log.
class RemoteConfigServiceTest : public StandInTest {
protected:
    RemoteConfigServiceTest() {
        // The server listens on a port picked at run time, so the address can only be set now,
        // after the base class has reset the settings.
        Engine::Settings::Set("Platform.RemoteConfig.Url", server.Url());
        // The type of each default matters later: a fetched value of another type is refused in
        // favour of the default.
        service.SetDefaultsAsync({{"ab_test_group", std::string("default")},
                                  {"ad_delay", std::int64_t{30}},
                                  {"enable_x", false}},
                                 {});
        // A time-out of 2000 ms and no minimum interval, so that every Fetch really asks the
        // server unless a test says otherwise.
        service.SetConfigSettingsAsync({2000, 0}, {});
        // Continuations are delivered by frames, so one step lets the two calls above finish
        // before the test begins.
        world.Step();
    }

    // Fetches and steps frames until the continuation has run (at most a few seconds of frames).
    std::optional<TaskState> Fetch() {
        // Stays empty when 500 frames pass without an answer. An empty optional equals no
        // TaskState, so the caller's comparison fails instead of the test hanging.
        std::optional<TaskState> outcome;
        service.FetchAsync([&](TaskState state) {
            outcome = state;
            onMain = std::this_thread::get_id() == mainThread;
        });
        for (int frame = 0; frame < 500 && !outcome; ++frame)
            world.Step();
        return outcome;
    }
    // One frame is enough, as activation does not wait for the server. False means that nothing
    // new was activated, or that the continuation did not arrive in that frame.
    bool Activate() {
        bool activated = false;
        service.ActivateAsync([&](bool a) { activated = a; });
        world.Step();
        return activated;
    }
    bool Warned(std::string_view part) const { return Said(Engine::LogLevel::Warning, part); }
    // Looks through everything captured since the test began, not just since the last fetch.
    bool Said(Engine::LogLevel level, std::string_view part) const {
        for (const std::string& line : Logged(level))
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Declared before the service and so destroyed after it: the service can end its transfers
    // while the server is still there.
    LoopbackServer server;
    RemoteConfigService service;
    const std::thread::id mainThread = std::this_thread::get_id();
    bool onMain = false;
};

struct Outcome {
    const char* Name;
    LoopbackServer::Reply Reply;
    TaskState State;
    FetchStatus Status;
    // Compared only in rows whose status is Failure; the value in the success row just fills the
    // place.
    FetchFailureReason Reason;
    const char* Warning;  // part of the one warning, or empty
};

TEST_F(RemoteConfigServiceTest, EachServerAnswerGivesItsOutcome) {
    // The oversized body is 1,048,576 letters plus the 8 characters of JSON around them, so it is
    // over the limit of 1 MiB by just 8 bytes.
    const Outcome table[] = {
        {"success",
         {200, R"({"ab_test_group":"B","ad_delay":45})", {}, false},
         TaskState::Completed,
         FetchStatus::Success,
         FetchFailureReason::Invalid,
         ""},
        {"throttled",
         {429, "", {{"Retry-After", "120"}}, false},
         TaskState::Faulted,
         FetchStatus::Failure,
         FetchFailureReason::Throttled,
         ""},
        {"server error",
         {500, "oops", {}, false},
         TaskState::Faulted,
         FetchStatus::Failure,
         FetchFailureReason::Error,
         "HTTP 500"},
        {"garbage",
         {200, "<html>not json", {}, false},
         TaskState::Faulted,
         FetchStatus::Failure,
         FetchFailureReason::Error,
         "not valid JSON"},
        {"not an object",
         {200, "[1,2]", {}, false},
         TaskState::Faulted,
         FetchStatus::Failure,
         FetchFailureReason::Error,
         "an array, not a JSON object"},
        {"oversized",
         {200, "{\"k\":\"" + std::string(1024 * 1024, 'x') + "\"}", {}, false},
         TaskState::Faulted,
         FetchStatus::Failure,
         FetchFailureReason::Error,
         "larger than 1 MiB"},
    };
    for (const Outcome& row : table) {
        SCOPED_TRACE(row.Name);
        // A new service for each row, because the 429 row leaves its service throttled and every
        // later fetch on it would fail without reaching the server.
        Platform::RemoteConfigService fresh;
        fresh.SetConfigSettingsAsync({2000, 0}, {});
        server.Serve(row.Reply);
        std::optional<TaskState> outcome;
        fresh.FetchAsync([&](TaskState s) { outcome = s; });
        for (int frame = 0; frame < 500 && !outcome; ++frame)
            world.Step();
        ASSERT_EQ(outcome, row.State);
        EXPECT_EQ(fresh.Info().LastFetchStatus, row.Status);
        if (row.Status == FetchStatus::Failure) {
            EXPECT_EQ(fresh.Info().LastFetchFailureReason, row.Reason);
        }
        // Warnings pile up over the rows, so each row needs a text that no earlier row could have
        // produced.
        if (*row.Warning) {
            EXPECT_TRUE(Warned(row.Warning)) << row.Warning;
        }
    }
}

TEST_F(RemoteConfigServiceTest, FetchedValuesServeAfterActivationOnlyAndOnTheMainThread) {
    server.ServeJson({{"ab_test_group", "B"}, {"ad_delay", 45}, {"enable_x", true}});
    ASSERT_EQ(Fetch(), TaskState::Completed);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(service.GetValue("ab_test_group").StringValue(), "default");  // not active yet
    EXPECT_TRUE(Activate());
    EXPECT_EQ(service.GetValue("ab_test_group").StringValue(), "B");
    EXPECT_EQ(service.GetValue("ad_delay").LongValue(), 45);
    // A boolean read as text comes out as the word "true".
    EXPECT_EQ(service.GetValue("enable_x").StringValue(), "true");
    EXPECT_EQ(service.GetValue("unknown").StringValue(), "");
    EXPECT_LE(Clock().WallNow() - service.Info().FetchTime, std::chrono::seconds(1));
    EXPECT_FALSE(Activate());  // nothing new fetched
}

TEST_F(RemoteConfigServiceTest, ValuesOfTheWrongTypeKeepTheirDefaultsWithOneWarningEach) {
    // The first three values clash with the types of their defaults, and an object is no usable
    // value at all. "extra" has no default to clash with and is taken as it comes. "big" is 2^64 -
    // 1, more than a signed 64-bit integer can hold.
    server.Serve({200,
                  R"({"ab_test_group":5,"ad_delay":"soon","enable_x":"yes","nested":{"a":1},)"
                  R"("extra":7,"big":18446744073709551615})",
                  {},
                  false});
    ASSERT_EQ(Fetch(), TaskState::Completed);
    ASSERT_TRUE(Activate());
    EXPECT_EQ(service.GetValue("ab_test_group").StringValue(), "default");
    EXPECT_EQ(service.GetValue("ad_delay").LongValue(), 30);
    EXPECT_EQ(service.GetValue("enable_x").StringValue(), "false");
    EXPECT_EQ(service.GetValue("extra").LongValue(), 7);
    EXPECT_EQ(service.GetValue("nested").StringValue(), "");
    for (const char* key : {"'ab_test_group'", "'ad_delay'", "'enable_x'", "'nested'"})
        EXPECT_TRUE(Warned(key)) << key;
    // Has to be counted before "big" is read: that number passes activation and is warned about
    // only when it is asked for as an integer, which would make five.
    EXPECT_EQ(Logged(Engine::LogLevel::Warning).size(), 4u);
    EXPECT_EQ(service.GetValue("big").LongValue(), 0);  // a number too big to read: 0, warned
    EXPECT_TRUE(Warned("'big' is not an integer"));
}

TEST_F(RemoteConfigServiceTest, WithoutUrlTheFetchFailsAsAnErrorWithoutAsking) {
    Engine::Settings::Set("Platform.RemoteConfig.Url", "");
    EXPECT_EQ(Fetch(), TaskState::Faulted);
    EXPECT_EQ(service.Info().LastFetchFailureReason, FetchFailureReason::Error);
    // Said in the log, not warned: it is how an installation without a server runs.
    EXPECT_TRUE(Said(Engine::LogLevel::Log, "no server is set"));
    EXPECT_FALSE(Warned("no server is set"));
    // The failure is decided before any connection: the server is running, yet it saw no request.
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(RemoteConfigServiceTest, OnlyHttpUrlsAreFetched) {
    // A file address must fail as an error like a missing one, so that a setting cannot make the
    // service read local files.
    Engine::Settings::Set("Platform.RemoteConfig.Url", "file:///etc/passwd");
    EXPECT_EQ(Fetch(), TaskState::Faulted);
    EXPECT_EQ(service.Info().LastFetchFailureReason, FetchFailureReason::Error);
}

TEST_F(RemoteConfigServiceTest, AServerThatNeverAnswersTimesOutAfterTheFetchTimeout) {
    // Shortens the time-out to 200 ms, and the step lets the change finish before the fetch.
    service.SetConfigSettingsAsync({200, 0}, {});
    world.Step();
    // The last member makes the handler hold the request open, so that only the service's own
    // time-out can end the fetch.
    server.Serve({200, "{}", {}, true});
    const double start = Clock().Now();
    const auto realStart = std::chrono::steady_clock::now();
    ASSERT_EQ(Fetch(), TaskState::Faulted);
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    EXPECT_EQ(service.Info().LastFetchFailureReason, FetchFailureReason::Error);
    // The lower bound leaves 10 ms of slack for the timers. The upper one equals the 2000 ms set
    // by the fixture, so it also shows that the shorter time-out was in force.
    EXPECT_GE(real, 0.19);
    EXPECT_LT(real, 2.0);
    // While the request was in flight the simulated clock kept to real time (loosely: on a busy
    // machine its frames lag the 0.2 s wait by a few hundredths).
    EXPECT_GE(Clock().Now() - start, 0.1);
    EXPECT_LE(Clock().Now() - start, real + 0.1);
    // The fetch that timed out must not go on counting as running.
    EXPECT_FALSE(service.FetchInFlight());
}

TEST_F(RemoteConfigServiceTest, AThrottledServiceFailsAtOnceUntilTheRetryTime) {
    server.Serve({429, "", {{"Retry-After", "30"}}, false});
    ASSERT_EQ(Fetch(), TaskState::Faulted);
    const auto end = service.Info().ThrottledEndTime;
    // Retry-After counts seconds from the answer, so the end lies 30 s ahead on the wall clock,
    // give or take one for the time the fetch itself took.
    EXPECT_NEAR(std::chrono::duration<double>(end - Clock().WallNow()).count(), 30.0, 1.0);
    // From here on the server would answer well, so the failure that follows can only come from
    // the service, and the request count of 1 confirms that it did not ask.
    server.ServeJson({{"ab_test_group", "B"}});
    EXPECT_EQ(Fetch(), TaskState::Faulted);
    EXPECT_EQ(service.Info().LastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(server.Requests(), 1);
    // One second more than the 30 asked for, after which the next fetch has to go through.
    world.RunFor(31.0);
    EXPECT_EQ(Fetch(), TaskState::Completed);
}

// The throttle lasts the time the server asked for, on real time: setting the wall clock back a
// day neither stretches it to a day, nor does setting it a year forwards end it.
TEST_F(RemoteConfigServiceTest, AThrottleLastsItsRetryTimeWhateverTheWallClockDoes) {
    // A throttle measured on the wall clock would fail in both directions: after the jump back it
    // would last about a day, after the jump forwards it would be over at once.
    for (const std::chrono::hours jump : {std::chrono::hours(-24), std::chrono::hours(24 * 365)}) {
        SCOPED_TRACE(jump.count());
        server.Serve({429, "", {{"Retry-After", "30"}}, false});
        ASSERT_EQ(Fetch(), TaskState::Faulted);
        // Comes after the throttle has begun, so the end time was worked out on the old wall
        // clock.
        Clock().ScheduleWallJump(Clock().Now(), jump);
        server.ServeJson({{"ab_test_group", "B"}});
        EXPECT_EQ(Fetch(), TaskState::Faulted);
        EXPECT_EQ(service.Info().LastFetchFailureReason, FetchFailureReason::Throttled);
        world.RunFor(31.0);
        EXPECT_EQ(Fetch(), TaskState::Completed);
        Clock().ScheduleWallJump(0.0, std::chrono::seconds(0));
    }
}

TEST_F(RemoteConfigServiceTest, WithinTheMinimumIntervalTheLastFetchServesAgain) {
    // An interval of one hour, 3,600,000 ms, far longer than the few frames between the fetches
    // below.
    service.SetConfigSettingsAsync({2000, 60 * 60 * 1000}, {});
    world.Step();
    server.ServeJson({{"ab_test_group", "B"}});
    ASSERT_EQ(Fetch(), TaskState::Completed);
    // Completes like the first fetch but without a second request: the result already held counts
    // as recent enough.
    ASSERT_EQ(Fetch(), TaskState::Completed);
    EXPECT_EQ(server.Requests(), 1);
    std::optional<TaskState> fresh;
    // This overload takes its own cache expiration, and zero overrides the hour set above for this
    // one call.
    service.FetchAsync(std::chrono::milliseconds(0), [&](TaskState s) { fresh = s; });
    for (int frame = 0; frame < 500 && !fresh; ++frame)
        world.Step();
    EXPECT_EQ(fresh, TaskState::Completed);
    EXPECT_EQ(server.Requests(), 2);  // a zero cache expiration always asks
}

TEST_F(RemoteConfigServiceTest, TheDependencyCheckAnswersTheSetting) {
    // The setting is read anew at each check. A name that is not known counts as Available and is
    // warned about, so a typing error does not turn the service off.
    const std::pair<const char*, Platform::DependencyStatus> table[] = {
        {"Available", Platform::DependencyStatus::Available},
        {"UnavailableMissing", Platform::DependencyStatus::UnavailableMissing},
        {"nonsense", Platform::DependencyStatus::Available},
    };
    for (const auto& [name, expected] : table) {
        Engine::Settings::Set("Platform.RemoteConfig.Dependencies", name);
        std::optional<Platform::DependencyStatus> status;
        service.CheckAndFixDependenciesAsync([&](Platform::DependencyStatus s) { status = s; });
        EXPECT_FALSE(status);  // never at once
        world.Step();
        EXPECT_EQ(status, expected) << name;
    }
    EXPECT_TRUE(Warned("unknown status 'nonsense'"));
}

TEST_F(RemoteConfigServiceTest, DestroyingTheServiceDropsAFetchInFlight) {
    // The hanging reply keeps the request open, so the service is destroyed in the middle of it.
    server.Serve({200, "{}", {}, true});
    // Lives outside the inner block, so a continuation that came too late would still have a valid
    // variable to set and would be caught.
    bool called = false;
    {
        RemoteConfigService doomed;
        doomed.FetchAsync([&](TaskState) { called = true; });
        world.Step();
    }  // cancels the transfer and joins its worker
    server.Release();
    // Gives a continuation that was queued in spite of the destruction several frames in which to
    // show itself.
    world.RunFrames(5);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace PlatformTest
