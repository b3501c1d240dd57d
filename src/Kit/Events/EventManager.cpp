/*
 * Defines the channels of the game's event hub and the wrappers that raise them, so that a sender
 * and its receivers need to know only the hub. Each wrapper passes its arguments to one channel.
 * Most return nothing; the query wrappers hand back the answer that comes from the channel. The
 * hub keeps subscriptions but no game state, and Reset drops them all at once. A new channel
 * therefore needs a definition, a wrapper and a line in Reset.
 */
#include "Kit/Events/EventManager.h"

namespace ZarnKit::Events {

// Constant-initialised, in declaration order, so that every channel exists before any code runs.
constinit Observable<bool> EventManager::OnCheckInternetConnectivity{ObserverType::Callback};
// Default channels are fired without arguments and give no result. They announce that something
// happened, and a handler must get any details elsewhere.
constinit Observable<> EventManager::OnStartConnectionUpdate{ObserverType::Default};
// Parameter channels carry one value to the handlers. The ObserverType has to suit the way the
// wrapper fires the channel: Callback where it returns an answer, Parameter where it passes a
// value, Default where it does neither.
constinit Observable<Gulpa::Currency> EventManager::OnUpdateCurrency{ObserverType::Parameter};
constinit Observable<> EventManager::OnGameLoadingComplete{ObserverType::Default};
constinit Observable<> EventManager::OnGameCompleted{ObserverType::Default};
constinit Observable<> EventManager::OnStartGame{ObserverType::Default};
constinit Observable<> EventManager::OnRestartLevel{ObserverType::Default};
// The HandlerList channels take no ObserverType; their event type alone fixes the arguments and
// the result. The events with two or three arguments use this form, as does the level data query,
// which both takes an index and returns an answer.
constinit HandlerList<HoleSizeUpdateEvent> EventManager::OnHoleSizeUpdate;
constinit Observable<Gulpa::HoleSizeThreshold> EventManager::OnAddHoleSizeThreshData{
    ObserverType::Parameter};
constinit Observable<bool> EventManager::OnZoomCamera{ObserverType::Parameter};
constinit Observable<bool> EventManager::OnShowHideDragTutorial{ObserverType::Parameter};
constinit HandlerList<GetCollectedDataEvent> EventManager::OnGetCollectedData;
constinit HandlerList<CollectableCollectedEvent> EventManager::OnCollectableCollected;
constinit HandlerList<AddLevelDataEvent> EventManager::OnAddLevelData;
constinit HandlerList<GetLevelDataEvent> EventManager::OnGetLevelData;
constinit Observable<> EventManager::OnReviveFromTimeUp{ObserverType::Default};
constinit Observable<> EventManager::OnLevelTargetCompleted{ObserverType::Default};
constinit Observable<> EventManager::OnStartMonsterSequence{ObserverType::Default};
constinit Observable<> EventManager::OnCompletedMonsterSequence{ObserverType::Default};
constinit HandlerList<AttemptRewradAttempt> EventManager::OnGiveAttemptRewardEvent;
constinit Observable<bool> EventManager::OnGetLevelWinStatus{ObserverType::Callback};
constinit Observable<float> EventManager::OnGetCurrentAttemptScore{ObserverType::Callback};
constinit Observable<float> EventManager::OnGetTargetScore{ObserverType::Callback};
constinit Observable<> EventManager::OnMagnetBoosterApplied{ObserverType::Default};
// Size and speed boosters share the SizeBoosterEvent signature but have separate channels. A
// handler subscribed to the wrong one would still compile, so check the channel name when wiring
// them.
constinit HandlerList<SizeBoosterEvent> EventManager::OnSizeBoosterApplied;
constinit Observable<int> EventManager::OnTimeBoosterApplied{ObserverType::Parameter};
constinit Observable<float> EventManager::OnPowerBoosterApplied{ObserverType::Parameter};
constinit HandlerList<SizeBoosterEvent> EventManager::OnSpeedBoosterApplied;
// The temporary boosters have channels of their own. A handler on the ordinary magnet, speed or
// time channel does not hear the temporary one and must subscribe to both if it serves both.
constinit Observable<> EventManager::OnTempMagnetBoosterApplied{ObserverType::Default};
constinit HandlerList<TempSpeedBoosterEvent> EventManager::OnTempSpeedBoosterApplied;
constinit Observable<int> EventManager::OnTempTimeBoosterApplied{ObserverType::Parameter};
constinit Observable<> EventManager::OnBoosterTapUpdate{ObserverType::Default};
constinit HandlerList<AddCameraDataEvent> EventManager::OnAddCameraDataEvent;
constinit HandlerList<UpdateGameplayCamEvent> EventManager::OnUpdateGameplayCamScale;
constinit HandlerList<UpdateBoosterCamEvent> EventManager::OnUpdateBoosterCamScale;
// A query whose answer is a whole GetClockViewEventData value rather than a single number or flag.
constinit Observable<Gulpa::GetClockViewEventData> EventManager::GetClockView{
    ObserverType::Callback};
constinit Observable<float> EventManager::OnGetRemainingLevelTime{ObserverType::Callback};
constinit Observable<int> EventManager::OnApplyDamage{ObserverType::Parameter};
constinit Observable<> EventManager::OnShootAllBullets{ObserverType::Default};
constinit Observable<> EventManager::OnFirstClick{ObserverType::Default};
constinit Observable<> EventManager::OnBossLanding{ObserverType::Default};
constinit Observable<> EventManager::OnBossReached{ObserverType::Default};
// The one channel kept in an AtomicHandlerList instead of a HandlerList or an Observable; keep
// that type when changing the ad channels around it.
constinit AtomicHandlerList EventManager::OnAdmobAdClosed;
constinit HandlerList<AdNotAvailableEvent> EventManager::OnAdNotAvailable;
constinit HandlerList<RewardedVideoAdShownEvent> EventManager::OnRewardedVideoAdShown;
constinit HandlerList<InterstitialShownEvent> EventManager::OnInterstitialShown;
constinit Observable<float> EventManager::OnGetCurrentAttemptProgress{ObserverType::Callback};
constinit Observable<> EventManager::OnShowAllTempBoosters{ObserverType::Default};
constinit Observable<> EventManager::OnShowTempBoosters{ObserverType::Default};
constinit HandlerList<GameLevelCompletedEvent> EventManager::OnGameLevelCompleted;
constinit HandlerList<RewardedVideoViewOpenEvent> EventManager::OnRewardedVideoViewOpen;
constinit HandlerList<ShowRewardedAdUIEvent> EventManager::OnShowRewardedAdUI;

// Asks instead of announcing: the result of Fire is the answer, so this needs a handler that
// returns a bool.
bool EventManager::DoFireCheckInternetConnectivityEvent() {
    return OnCheckInternetConnectivity.Fire();
}
void EventManager::DoFireStartConnectionUpdateEvent() {
    OnStartConnectionUpdate.Fire();
}
// Carries the currency but not the amount, so a handler reads the balance from CurrencyManager.
// AddCurrency and DeductCurrency call this after saving, so that balance is already the new one.
void EventManager::DoFireUpdateCurrencyEvent(Gulpa::Currency currency) {
    OnUpdateCurrency.Fire(currency);
}
void EventManager::DoFireGameLoadingCompleteEvent() {
    OnGameLoadingComplete.Fire();
}
void EventManager::DoFireGameCompletedEvent() {
    OnGameCompleted.Fire();
}
void EventManager::DoFireStartGameEvent() {
    OnStartGame.Fire();
}
// Raises OnRestartLevel; the wrapper's name is spelled differently from the channel's, which
// matters when searching for senders.
void EventManager::DoFireResetartLevelEvent() {
    OnRestartLevel.Fire();
}
// The hub passes scale and absolute on unchanged. What the scale is applied to is up to the
// handlers, so a sender must set the flag to match the number it passes.
void EventManager::DoFireHoleSizeUpdateEvent(float scale, bool absolute) {
    OnHoleSizeUpdate.Invoke(scale, absolute);
}
void EventManager::DoFireAddHoleSizeThreshData(Gulpa::HoleSizeThreshold d) {
    OnAddHoleSizeThreshData.Fire(d);
}
void EventManager::DoFireZoomCameraEvent(bool enable) {
    OnZoomCamera.Fire(enable);
}
void EventManager::DoFireShowHideDragTutorialEvent(bool enable) {
    OnShowHideDragTutorial.Fire(enable);
}
// Invoke gives an optional, which is empty when there is no answer; value_or turns that into a
// null reference. Callers must test the result before using it.
Gulpa::CollectedCountsRef EventManager::DoFireGetCollectedDataEvent() {
    return OnGetCollectedData.Invoke().value_or(nullptr);
}
void EventManager::DoFireOnCollectableCollectedEvent(Gulpa::CollectableType type,
                                                     float collectableBaseScore) {
    OnCollectableCollected.Invoke(type, collectableBaseScore);
}
// The row arrives by value, so it can be moved into the channel. levelData must not be used after
// this call.
void EventManager::DoFireAddLevelDataEvent(Gulpa::GulpaLevelDataRef levelData) {
    OnAddLevelData.Invoke(std::move(levelData));
}
// Null can mean two things here: no answer came back, or the handler itself answered null. The
// caller can't tell them apart and must handle null either way.
Gulpa::GulpaLevelDataRef EventManager::DoFireGetLevelDataEvent(int levelIndex) {
    return OnGetLevelData.Invoke(levelIndex).value_or(nullptr);
}
void EventManager::DoFireReviveFromTimeUpEvent() {
    OnReviveFromTimeUp.Fire();
}
void EventManager::DoFireLevelTargetCompletedEvent() {
    OnLevelTargetCompleted.Fire();
}
void EventManager::DoFireStartMonsterSequenceEvent() {
    OnStartMonsterSequence.Fire();
}
void EventManager::DoFireCompletedMonsterSequenceEvent() {
    OnCompletedMonsterSequence.Fire();
}
// Both arguments are floats, so swapping them would compile. The score comes first, then the
// target.
void EventManager::DoFireGiveAttemptRewardEvent(float score, float target) {
    OnGiveAttemptRewardEvent.Invoke(score, target);
}
bool EventManager::DoFireGetLevelWinStatusEvent() {
    return OnGetLevelWinStatus.Fire();
}
float EventManager::DoFireGetCurrentAttemptScoreEvent() {
    return OnGetCurrentAttemptScore.Fire();
}
// A query like the two above it, although its name lacks the "Get": it returns the answer from
// OnGetTargetScore and changes nothing in the hub.
float EventManager::DoFireTargetScoreEvent() {
    return OnGetTargetScore.Fire();
}
void EventManager::DoFireApplyMagnetBoosterEvent() {
    OnMagnetBoosterApplied.Fire();
}
void EventManager::DoFireApplySizeBoosterEvent(float size, bool abs) {
    OnSizeBoosterApplied.Invoke(size, abs);
}
void EventManager::DoFireApplyTimeBoosterEvent(int rewardAmount) {
    OnTimeBoosterApplied.Fire(rewardAmount);
}
void EventManager::DoFireApplyPowerBoosterEvent(float rewardAmount) {
    OnPowerBoosterApplied.Fire(rewardAmount);
}
void EventManager::DoFireApplySpeedBoosterEvent(float speed, bool abs) {
    OnSpeedBoosterApplied.Invoke(speed, abs);
}
void EventManager::DoFireApplyTempMagnetBoosterEvent() {
    OnTempMagnetBoosterApplied.Fire();
}
// Uses TempSpeedBoosterEvent, not the SizeBoosterEvent of the ordinary speed booster, though both
// wrappers take a float and a flag.
void EventManager::DoFireApplyTempSpeedBoosterEvent(float speed, bool abs) {
    OnTempSpeedBoosterApplied.Invoke(speed, abs);
}
void EventManager::DoFireApplyTempTimeBoosterEvent(int rewardAmount) {
    OnTempTimeBoosterApplied.Fire(rewardAmount);
}
void EventManager::DoFireOnBoosterTapUpdateEvent() {
    OnBoosterTapUpdate.Fire();
}
// The booster scale comes first and the gameplay scale second; both are floats, so the compiler
// does not catch a swap.
void EventManager::DoFireAddCameraDataEvent(float boosterScale, float gameplayScale) {
    OnAddCameraDataEvent.Invoke(boosterScale, gameplayScale);
}
void EventManager::DoFireUpdateGameplayCamScaleEvent(int holeLevel, bool animate) {
    OnUpdateGameplayCamScale.Invoke(holeLevel, animate);
}
// Takes a booster level, while the gameplay version above takes a hole level. Both are plain ints,
// so pass each to its own wrapper.
void EventManager::DoFireUpdateBoosterCamScale(int boosterLv, bool animate) {
    OnUpdateBoosterCamScale.Invoke(boosterLv, animate);
}
Gulpa::GetClockViewEventData EventManager::DoFireGetClockViewEvent() {
    return GetClockView.Fire();
}
float EventManager::DoFireGetRemainingLevelTimerEvent() {
    return OnGetRemainingLevelTime.Fire();
}
// Raises OnApplyDamage; look for that name, not for "BossDamage", to find the receivers.
void EventManager::DoFireBossDamageEvent(int healthDamage) {
    OnApplyDamage.Fire(healthDamage);
}
void EventManager::DoFireOnShootAllBulletsEvent() {
    OnShootAllBullets.Fire();
}
void EventManager::DoFireOnFirstClickEvent() {
    OnFirstClick.Fire();
}
void EventManager::DoFireOnOnBossLandingEvent() {
    OnBossLanding.Fire();
}
void EventManager::DoFireOnBossReachedEvent() {
    OnBossReached.Fire();
}
void EventManager::DoFireAdmobAdClosed() {
    OnAdmobAdClosed.Invoke();
}
void EventManager::DoFireAdNotAvailableEvent() {
    OnAdNotAvailable.Invoke();
}
// The same channel reports both outcomes, so a handler must look at result before it acts on the
// placement.
void EventManager::DoFireRewardedVideoAdShownEvent(const std::string& placement, bool result,
                                                   Gulpa::AdNetwork addNetwork) {
    OnRewardedVideoAdShown.Invoke(placement, result, addNetwork);
}
void EventManager::DoFireInterstitialShownEvent(const std::string& placement,
                                                Gulpa::AdNetwork adNetwork) {
    OnInterstitialShown.Invoke(placement, adNetwork);
}
float EventManager::DoFireGetCurrentAttemptProgressEvent() {
    return OnGetCurrentAttemptProgress.Fire();
}
// Separate from the OnShowTempBoosters channel below: firing one does not fire the other.
void EventManager::DoFireOnShowAllTempBoostersEvent() {
    OnShowAllTempBoosters.Fire();
}
void EventManager::DoFireOnShowTempBoostersEvent() {
    OnShowTempBoosters.Fire();
}
void EventManager::DoFireGameLevelCompletedEvent(int level) {
    OnGameLevelCompleted.Invoke(level);
}
void EventManager::DoFireRewardedVideoViewOpenEvent(const std::string& placement) {
    OnRewardedVideoViewOpen.Invoke(placement);
}
void EventManager::DoFireShowRewardedAdUIEvent(const std::string& placement) {
    OnShowRewardedAdUI.Invoke(placement);
}

// Removes the handlers but keeps the channels, which are static objects and can be subscribed to
// again at once. Objects that still expect events must subscribe anew afterwards. A channel left
// out of this list would keep its old handlers, which could then be called after the objects they
// refer to are gone.
void EventManager::Reset() {
    OnCheckInternetConnectivity.Clear();
    OnStartConnectionUpdate.Clear();
    OnUpdateCurrency.Clear();
    OnGameLoadingComplete.Clear();
    OnGameCompleted.Clear();
    OnStartGame.Clear();
    OnRestartLevel.Clear();
    OnHoleSizeUpdate.Clear();
    OnAddHoleSizeThreshData.Clear();
    OnZoomCamera.Clear();
    OnShowHideDragTutorial.Clear();
    OnGetCollectedData.Clear();
    OnCollectableCollected.Clear();
    OnAddLevelData.Clear();
    OnGetLevelData.Clear();
    OnReviveFromTimeUp.Clear();
    OnLevelTargetCompleted.Clear();
    OnStartMonsterSequence.Clear();
    OnCompletedMonsterSequence.Clear();
    OnGiveAttemptRewardEvent.Clear();
    OnGetLevelWinStatus.Clear();
    OnGetCurrentAttemptScore.Clear();
    OnGetTargetScore.Clear();
    OnMagnetBoosterApplied.Clear();
    OnSizeBoosterApplied.Clear();
    OnTimeBoosterApplied.Clear();
    OnPowerBoosterApplied.Clear();
    OnSpeedBoosterApplied.Clear();
    OnTempMagnetBoosterApplied.Clear();
    OnTempSpeedBoosterApplied.Clear();
    OnTempTimeBoosterApplied.Clear();
    OnBoosterTapUpdate.Clear();
    OnAddCameraDataEvent.Clear();
    OnUpdateGameplayCamScale.Clear();
    OnUpdateBoosterCamScale.Clear();
    // The one channel without the "On" prefix, so a search for that prefix misses it.
    GetClockView.Clear();
    OnGetRemainingLevelTime.Clear();
    OnApplyDamage.Clear();
    OnShootAllBullets.Clear();
    OnFirstClick.Clear();
    OnBossLanding.Clear();
    OnBossReached.Clear();
    OnAdmobAdClosed.Clear();
    OnAdNotAvailable.Clear();
    OnRewardedVideoAdShown.Clear();
    OnInterstitialShown.Clear();
    OnGetCurrentAttemptProgress.Clear();
    OnShowAllTempBoosters.Clear();
    OnShowTempBoosters.Clear();
    OnGameLevelCompleted.Clear();
    OnRewardedVideoViewOpen.Clear();
    OnShowRewardedAdUI.Clear();
}

}  // namespace ZarnKit::Events
