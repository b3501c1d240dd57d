#pragma once
// The figures of a balance report, per level: the first-attempt win rate with its 90 % Wilson
// interval, five-number summaries (minimum, quartiles, median, maximum) of the score over the
// target, the share of the clock used and the share of props swallowed, and the coins of the
// economy curve.
#include <optional>
#include <vector>

#include "App/Balance/AttemptFile.h"

namespace Gulpa::App {

struct Interval {
    double Low = 0.0;
    double High = 0.0;
};

// The Wilson score interval of wins out of n at the two-sided confidence of z (1.645: 90 %).
Interval WilsonInterval(int wins, int n, double z = 1.6448536269514722);

struct FiveNumbers {
    double Min = 0.0, Q1 = 0.0, Median = 0.0, Q3 = 0.0, Max = 0.0;
};

// Quartiles by linear interpolation between the sorted values; all zero for no values.
FiveNumbers Summarize(std::vector<double> values);

struct LevelSummary {
    int Level = 0;
    int Attempts = 0;
    int Wins = 0;
    double WinRate = 0.0;
    Interval WinInterval;
    FiveNumbers ScoreRatio, ClockUsed, PropsShare;
    double MeanNetCoins = 0.0;  // per attempt: earned less spent
    int StartCoins = 0;         // a first-attempt winner of every level before
    // A player who wins at the measured rates: the start coins of the first level played plus,
    // for each level before, its mean net coins over its win rate (the attempts such a player
    // needs on average). Unset past a level that was never won.
    std::optional<double> CoinsAtRate;
    // More than 20 points below the mean of its two neighbours.
    bool Spike = false;
};

// Every level of the file's range that has attempts, in order.
std::vector<LevelSummary> SummarizeLevels(const AttemptFile& file);

}  // namespace Gulpa::App
