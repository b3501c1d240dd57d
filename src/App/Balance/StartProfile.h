#pragma once
// The profile a player reaching a level would have: the level index and the coins in hand; the
// boosters stay at their first level. Written to the preferences of a run that keeps them in
// memory (the balance report's workers and its pictures of the levels).
namespace Gulpa::App {

void ApplyStartProfile(int level, int coins);
// A level's picture shows the level: the rate-us prompt, which would cover it, is put off.
void PutOffRateUsPrompt(int level);

}  // namespace Gulpa::App
