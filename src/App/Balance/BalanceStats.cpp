/*
 * Turns the attempts of a file into one summary per level. SummarizeLevels groups the attempts by
 * level and fills each summary from its own group; MarkSpikes and CountCoinsAtRate then run over
 * the finished list, because they need the win rates and coins of the levels beside or before each
 * one.
 */
#include "App/Balance/BalanceStats.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Gulpa::App {

namespace {

constexpr double kSpikePoints = 0.20;

// Needs sorted, non-empty values; Summarize sees to both. For 1, 2, 4, 8 and q 0.25 the position
// is 0.75, which gives 1 + 0.75 * (2 - 1) = 1.75.
double Quantile(const std::vector<double>& sorted, double q) {
    const double at = q * static_cast<double>(sorted.size() - 1);
    const std::size_t below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (at - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

void MarkSpikes(std::vector<LevelSummary>& levels) {
    // The first and last levels lack a neighbour and stay unmarked. Neighbours at 0.8 and 0.6 have
    // a mean of 0.7, so a rate below 0.5 is a spike; the 1e-9 keeps rounding from marking exactly
    // 0.5.
    for (std::size_t i = 1; i + 1 < levels.size(); ++i) {
        const double neighbours = (levels[i - 1].WinRate + levels[i + 1].WinRate) / 2.0;
        levels[i].Spike = levels[i].WinRate < neighbours - kSpikePoints - 1e-9;
    }
}

void CountCoinsAtRate(std::vector<LevelSummary>& levels) {
    std::optional<double> coins;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (i == 0)
            coins = levels[0].StartCoins;
        else if (coins && levels[i - 1].Wins > 0)
            *coins += levels[i - 1].MeanNetCoins / levels[i - 1].WinRate;
        else
            coins.reset();
        levels[i].CoinsAtRate = coins;
    }
}

}  // namespace

Interval WilsonInterval(int wins, int n, double z) {
    // No attempts say nothing about the rate, so the interval is the whole range.
    if (n <= 0)
        return {0.0, 1.0};
    const double p = static_cast<double>(wins) / n;
    const double z2 = z * z;
    // Unlike a plain error margin it keeps a width at the extremes: 10 wins of 10 give about 0.79
    // to 1.
    const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
    const double half = z * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / (1.0 + z2 / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

FiveNumbers Summarize(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.front(), Quantile(values, 0.25), Quantile(values, 0.5), Quantile(values, 0.75),
            values.back()};
}

std::vector<LevelSummary> SummarizeLevels(const AttemptFile& file) {
    // The map sorts by level and leaves out levels without attempts, so neighbours in the list may
    // be further apart in number.
    std::map<int, std::vector<const BalanceAttempt*>> byLevel;
    for (const BalanceAttempt& a : file.Attempts)
        byLevel[a.Level].push_back(&a);
    std::vector<LevelSummary> levels;
    for (const auto& [level, attempts] : byLevel) {
        LevelSummary s;
        s.Level = level;
        s.Attempts = static_cast<int>(attempts.size());
        std::vector<double> ratio, clock, props;
        double net = 0.0;
        for (const BalanceAttempt* a : attempts) {
            s.Wins += a->Won ? 1 : 0;
            ratio.push_back(a->ScoreRatio());
            clock.push_back(a->ClockUsed());
            props.push_back(a->PropsShare());
            net += a->NetCoins();
        }
        s.WinRate = static_cast<double>(s.Wins) / s.Attempts;
        s.WinInterval = WilsonInterval(s.Wins, s.Attempts);
        s.ScoreRatio = Summarize(ratio);
        s.ClockUsed = Summarize(clock);
        s.PropsShare = Summarize(props);
        s.MeanNetCoins = net / s.Attempts;
        if (const LevelFacts* facts = file.Meta.Find(level))
            s.StartCoins = facts->StartCoins;
        levels.push_back(s);
    }
    MarkSpikes(levels);
    CountCoinsAtRate(levels);
    return levels;
}

}  // namespace Gulpa::App
