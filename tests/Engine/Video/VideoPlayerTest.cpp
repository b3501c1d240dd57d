/*
 * Plays short clips on the simulated clock and checks position, frame number and end reports. The
 * fixture's player has a listener that counts ends in a shared counter, and the tests advance the
 * world in frames of 0.02 s, often stopping one frame short of the end to pin down the exact frame
 * on which it is reported.
 */
#include <gtest/gtest.h>

#include "Engine/Video/VideoPlayer.h"
#include "Engine/WorldFixture.h"

using namespace Engine;

namespace {

class VideoPlayerTest : public EngineTest::WorldTest {
protected:
    VideoPlayerTest() {
        player = GameObject::Create("video")->AddComponent<VideoPlayer>();
        // Two seconds at 30 frames per second, which makes 60 video frames numbered 0 to 59.
        player->SetClip({"tutorial_drag", 2.0, 30.0, 540, 960});
        player->LoopPointReached().AddListener([this](VideoPlayer&) { ++finished; });
    }
    VideoPlayer* player = nullptr;
    int finished = 0;
};

TEST_F(VideoPlayerTest, OneShotPlaysItsLengthInRealTimeThenStopsAtTheEnd) {
    Time::SetTimeScale(0.25f);  // the game slows down, the video does not
    player->Play();             // between frames: counts from the next one
    world.Step();
    EXPECT_NEAR(player->Time(), 0.02, 1e-6);
    // 0.02 + 1.96 = 1.98, one frame short of the end.
    world.RunFor(1.96);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(finished, 0);
    world.Step();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(player->Time(), 2.0);
    // The position rests on the full length, yet the frame stays on the last valid index, 59, not
    // 60.
    EXPECT_EQ(player->Frame(), 59u);
    world.RunFor(3.0);
    EXPECT_EQ(finished, 1);

    player->Play();  // a finished clip starts again
    world.RunFor(0.5);
    EXPECT_NEAR(player->Time(), 0.5, 1e-6);
}

TEST_F(VideoPlayerTest, GameTimeSourceFollowsTheTimeScale) {
    player->SetTimeSource(VideoTimeSource::GameTime);
    Time::SetTimeScale(0.5f);
    player->Play();
    // At half speed 3.9 s advance the clip by 1.95 s; the next 0.2 s bring it to 2.05, past the
    // end.
    world.RunFor(3.9);
    EXPECT_EQ(finished, 0);
    world.RunFor(0.2);
    EXPECT_EQ(finished, 1);
}

TEST_F(VideoPlayerTest, LoopingWrapsAndReportsEachEnd) {
    player->SetLooping(true);
    player->Play();
    // 4.5 s are two full passes of 2 s and 0.5 s of a third, which is frame 0.5 x 30 = 15.
    world.RunFor(4.5);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(player->CompletedLoops(), 2);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(player->Time(), 0.5, 1e-6);
    EXPECT_EQ(player->Frame(), 15u);
}

TEST_F(VideoPlayerTest, PauseDeactivationAndStop) {
    player->Play();
    world.RunFor(1.0);
    player->GetGameObject().SetActive(false);
    EXPECT_TRUE(player->IsPaused());
    // The second spent inactive must not count towards the position.
    world.RunFor(1.0);
    player->GetGameObject().SetActive(true);
    player->Play();  // resumes where it was
    world.Step();
    EXPECT_NEAR(player->Time(), 1.02, 1e-6);
    // 1.02 + 0.96 = 1.98, so the end falls on the following step.
    world.RunFor(0.96);
    EXPECT_EQ(finished, 0);
    world.Step();
    EXPECT_EQ(finished, 1);
    player->Stop();
    EXPECT_EQ(player->Time(), 0.0);
    EXPECT_FALSE(player->IsPlaying());
}

}  // namespace

namespace {

TEST_F(VideoPlayerTest, PlayFromAnUpdateCountsFromTheNextFrameWhateverTheOrder) {
    struct Starter : Component {
        VideoPlayer* Target = nullptr;
        void Update() override {
            if (Time::FrameCount() == 2)
                Target->Play();
        }
    };
    // One starter updates before the player's object, one after it.
    auto* early = GameObject::Create("early")->AddComponent<Starter>();
    GameObject* late = GameObject::Create("late");
    auto* second = late->AddComponent<VideoPlayer>();
    second->SetClip({"b", 1.0});
    // The targets are crossed: the early starter plays the later object's player, and the late one
    // plays the fixture's player, which was created first.
    early->Target = second;
    late->AddComponent<Starter>()->Target = player;
    world.RunFrames(2);
    // Play was called during the second of these frames, and neither player may have counted that
    // frame.
    EXPECT_EQ(player->Time(), 0.0);
    EXPECT_EQ(second->Time(), 0.0);
    world.Step();
    EXPECT_NEAR(player->Time(), 0.02, 1e-6);
    EXPECT_NEAR(second->Time(), 0.02, 1e-6);
}

}  // namespace
