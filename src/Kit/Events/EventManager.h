#pragma once
// The event hub: every channel through which the game's parts talk, and one fire operation per
// channel. Announcements go over notifying channels; queries between parts go over function
// channels that the owning part answers. The hub makes no decisions: each fire operation only
// forwards to its channel.
//
// Two kinds of field:
//   - kit channels (Observable<>, Observable<T>): subscribe with `channel += handler`, which
//     validates the handler's kind; duplicates collapse; asking fires return the first function
//     handler's answer or the default value;
//   - handler lists (HandlerList<H>): `list += handler` appends (duplicates allowed), `-=` takes
//     out the last occurrence; a fire calls every entry in order, and a returning one answers
//     with the last entry's result, or an empty reference when the list is empty.
// OnAdmobAdClosed is an event whose list is replaced by compare-and-swap; only the hub fires it.
// All channels exist from program start (constant-initialised) for the whole run.
#include <string>

#include "Kit/Events/HandlerList.h"
#include "Kit/Events/Observable.h"
#include "Kit/Types/Records.h"
#include "Kit/Types/SharedTypes.h"

namespace ZarnKit::Events {

// The handler types of the hub's handler lists.
using HoleSizeUpdateEvent = Handler<void(float scale, bool absolute)>;
using GetCollectedDataEvent = Handler<Gulpa::CollectedCountsRef()>;
using CollectableCollectedEvent =
    Handler<void(Gulpa::CollectableType type, float collectableBaseScore)>;
using AddLevelDataEvent = Handler<void(Gulpa::GulpaLevelDataRef levelData)>;
using GetLevelDataEvent = Handler<Gulpa::GulpaLevelDataRef(int levelIndex)>;
using AttemptRewradAttempt = Handler<void(float score, float target)>;
// Also carries the speed booster (float speed, bool abs).
using SizeBoosterEvent = Handler<void(float size, bool abs)>;
using TempSpeedBoosterEvent = Handler<void(float speed, bool abs)>;
using AddCameraDataEvent = Handler<void(float boosterScale, float gameplayScale)>;
using UpdateGameplayCamEvent = Handler<void(int holeLevel, bool animate)>;
using UpdateBoosterCamEvent = Handler<void(int boosterLv, bool animate)>;
using GameLevelCompletedEvent = Handler<void(int level)>;
using AdNotAvailableEvent = Handler<void()>;
using RewardedVideoViewOpenEvent = Handler<void(const std::string& placement)>;
using RewardedVideoAdShownEvent =
    Handler<void(const std::string& placement, bool result, Gulpa::AdNetwork addNetwork)>;
using InterstitialShownEvent =
    Handler<void(const std::string& placement, Gulpa::AdNetwork adNetwork)>;
using ShowRewardedAdUIEvent = Handler<void(const std::string& placement)>;

class EventManager {
public:
    EventManager() = delete;

    static Observable<bool> OnCheckInternetConnectivity;
    static Observable<> OnStartConnectionUpdate;
    static Observable<Gulpa::Currency> OnUpdateCurrency;
    static Observable<> OnGameLoadingComplete;
    static Observable<> OnGameCompleted;
    static Observable<> OnStartGame;
    static Observable<> OnRestartLevel;
    static HandlerList<HoleSizeUpdateEvent> OnHoleSizeUpdate;
    static Observable<Gulpa::HoleSizeThreshold> OnAddHoleSizeThreshData;
    static Observable<bool> OnZoomCamera;
    static Observable<bool> OnShowHideDragTutorial;
    static HandlerList<GetCollectedDataEvent> OnGetCollectedData;
    static HandlerList<CollectableCollectedEvent> OnCollectableCollected;
    static HandlerList<AddLevelDataEvent> OnAddLevelData;
    static HandlerList<GetLevelDataEvent> OnGetLevelData;
    static Observable<> OnReviveFromTimeUp;
    static Observable<> OnLevelTargetCompleted;
    static Observable<> OnStartMonsterSequence;
    static Observable<> OnCompletedMonsterSequence;
    static HandlerList<AttemptRewradAttempt> OnGiveAttemptRewardEvent;
    static Observable<bool> OnGetLevelWinStatus;
    static Observable<float> OnGetCurrentAttemptScore;
    static Observable<float> OnGetTargetScore;
    static Observable<> OnMagnetBoosterApplied;
    static HandlerList<SizeBoosterEvent> OnSizeBoosterApplied;
    static Observable<int> OnTimeBoosterApplied;
    static Observable<float> OnPowerBoosterApplied;
    static HandlerList<SizeBoosterEvent> OnSpeedBoosterApplied;
    static Observable<> OnTempMagnetBoosterApplied;
    static HandlerList<TempSpeedBoosterEvent> OnTempSpeedBoosterApplied;
    static Observable<int> OnTempTimeBoosterApplied;
    static Observable<> OnBoosterTapUpdate;
    static HandlerList<AddCameraDataEvent> OnAddCameraDataEvent;
    static HandlerList<UpdateGameplayCamEvent> OnUpdateGameplayCamScale;
    static HandlerList<UpdateBoosterCamEvent> OnUpdateBoosterCamScale;
    static Observable<Gulpa::GetClockViewEventData> GetClockView;
    static Observable<float> OnGetRemainingLevelTime;
    static Observable<int> OnApplyDamage;
    static Observable<> OnShootAllBullets;
    static Observable<> OnFirstClick;
    static Observable<> OnBossLanding;
    static Observable<> OnBossReached;
    // Subscribe and unsubscribe only; fired through DoFireAdmobAdClosed.
    static AtomicHandlerList OnAdmobAdClosed;
    static HandlerList<AdNotAvailableEvent> OnAdNotAvailable;
    static HandlerList<RewardedVideoAdShownEvent> OnRewardedVideoAdShown;
    static HandlerList<InterstitialShownEvent> OnInterstitialShown;
    // Declared for completeness; nothing in the game fires or observes them.
    static Observable<float> OnGetCurrentAttemptProgress;
    static Observable<> OnShowAllTempBoosters;
    static Observable<> OnShowTempBoosters;
    static HandlerList<GameLevelCompletedEvent> OnGameLevelCompleted;
    static HandlerList<RewardedVideoViewOpenEvent> OnRewardedVideoViewOpen;
    static HandlerList<ShowRewardedAdUIEvent> OnShowRewardedAdUI;

    static bool DoFireCheckInternetConnectivityEvent();
    static void DoFireStartConnectionUpdateEvent();
    static void DoFireUpdateCurrencyEvent(Gulpa::Currency currency);
    static void DoFireGameLoadingCompleteEvent();
    static void DoFireGameCompletedEvent();
    static void DoFireStartGameEvent();
    static void DoFireResetartLevelEvent();
    static void DoFireHoleSizeUpdateEvent(float scale, bool absolute);
    static void DoFireAddHoleSizeThreshData(Gulpa::HoleSizeThreshold d);
    static void DoFireZoomCameraEvent(bool enable);
    static void DoFireShowHideDragTutorialEvent(bool enable);
    // The last subscriber's map (live, not a copy), or nullptr without subscribers.
    static Gulpa::CollectedCountsRef DoFireGetCollectedDataEvent();
    static void DoFireOnCollectableCollectedEvent(Gulpa::CollectableType type,
                                                  float collectableBaseScore);
    static void DoFireAddLevelDataEvent(Gulpa::GulpaLevelDataRef levelData);
    // The last subscriber's row, or nullptr without subscribers.
    static Gulpa::GulpaLevelDataRef DoFireGetLevelDataEvent(int levelIndex);
    static void DoFireReviveFromTimeUpEvent();
    static void DoFireLevelTargetCompletedEvent();
    static void DoFireStartMonsterSequenceEvent();
    static void DoFireCompletedMonsterSequenceEvent();
    static void DoFireGiveAttemptRewardEvent(float score, float target);
    static bool DoFireGetLevelWinStatusEvent();
    static float DoFireGetCurrentAttemptScoreEvent();
    static float DoFireTargetScoreEvent();
    static void DoFireApplyMagnetBoosterEvent();
    static void DoFireApplySizeBoosterEvent(float size, bool abs);
    static void DoFireApplyTimeBoosterEvent(int rewardAmount);
    static void DoFireApplyPowerBoosterEvent(float rewardAmount);
    static void DoFireApplySpeedBoosterEvent(float speed, bool abs);
    static void DoFireApplyTempMagnetBoosterEvent();
    static void DoFireApplyTempSpeedBoosterEvent(float speed, bool abs);
    static void DoFireApplyTempTimeBoosterEvent(int rewardAmount);
    static void DoFireOnBoosterTapUpdateEvent();
    static void DoFireAddCameraDataEvent(float boosterScale, float gameplayScale);
    static void DoFireUpdateGameplayCamScaleEvent(int holeLevel, bool animate);
    static void DoFireUpdateBoosterCamScale(int boosterLv, bool animate);
    static Gulpa::GetClockViewEventData DoFireGetClockViewEvent();
    static float DoFireGetRemainingLevelTimerEvent();
    static void DoFireBossDamageEvent(int healthDamage);
    static void DoFireOnShootAllBulletsEvent();
    static void DoFireOnFirstClickEvent();
    static void DoFireOnOnBossLandingEvent();
    static void DoFireOnBossReachedEvent();
    static void DoFireAdmobAdClosed();
    static void DoFireAdNotAvailableEvent();
    static void DoFireRewardedVideoAdShownEvent(const std::string& placement, bool result,
                                                Gulpa::AdNetwork addNetwork);
    static void DoFireInterstitialShownEvent(const std::string& placement,
                                             Gulpa::AdNetwork adNetwork);
    static float DoFireGetCurrentAttemptProgressEvent();
    static void DoFireOnShowAllTempBoostersEvent();
    static void DoFireOnShowTempBoostersEvent();
    static void DoFireGameLevelCompletedEvent(int level);
    static void DoFireRewardedVideoViewOpenEvent(const std::string& placement);
    static void DoFireShowRewardedAdUIEvent(const std::string& placement);

    // Drops every subscription of every channel (tests).
    static void Reset();
};

}  // namespace ZarnKit::Events
