#pragma once
// The numbers of the bot that plays like a person: how fast it reacts, how well it steers, what
// it goes for and how readily it pays for help. Read from the settings "Bot.Player.*"
// (docs/balance.md describes the model and each setting).
namespace Gulpa::App {

struct PlayerBotModel {
    // Each look at the screen turns into a finger movement after a reaction drawn from a normal
    // distribution of this mean and spread, kept within [ReactionMinMs, ReactionMaxMs].
    double ReactionMs = 250.0;
    double ReactionSpreadMs = 60.0;
    double ReactionMinMs = 120.0;
    double ReactionMaxMs = 600.0;
    // The direction dragged misses the intended one by a normal error of this spread: a base in
    // degrees plus degrees per world unit per second of the speed the hole is seen moving at.
    double AimErrorDegrees = 5.0;
    double AimErrorDegreesPerSpeed = 3.0;
    // Props closer than this (world units) to each other form one cluster; a cluster is worth
    // going for with at least ClusterMinProps props that fit through the hole.
    double ClusterRadius = 1.5;
    int ClusterMinProps = 3;
    // Chance, each time it picks a new prop, of holding still for about HesitateMs first.
    double HesitateChance = 0.1;
    double HesitateMs = 700.0;
    // Seconds over a prop that does not fall before it is left for others.
    double PatienceSeconds = 3.0;
    // Chances of paying for help when it is offered: a permanent booster before the first touch,
    // each temporary booster, the revive at time-up, the multiplier on the reward panel.
    double BuyBoosterChance = 0.6;
    double TempBoosterChance = 0.3;
    double ReviveChance = 0.5;
    double MultiplierAdChance = 0.4;

    // The built-in values with the settings laid over them; a value out of its range is brought
    // to the nearest bound, with a warning naming the setting.
    static PlayerBotModel FromSettings();
};

}  // namespace Gulpa::App
