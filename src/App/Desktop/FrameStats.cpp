/*
 * Reduces a run's frame times to a few figures by sorting them and picking ranks, and reads the
 * process's page fault counter.
 */
#include "App/Desktop/FrameStats.h"

#include <algorithm>
#include <cmath>

#include <sys/resource.h>

namespace Gulpa::App {

namespace {

double Rank(const std::vector<double>& sorted, double percentile) {
    const auto n = static_cast<double>(sorted.size());
    // For five samples the median has rank ceil(2.5) = 3, index 2. The list must not be empty.
    const auto rank = static_cast<std::size_t>(std::ceil(percentile / 100.0 * n));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

FrameFigures SummariseFrames(std::vector<double> samplesMs) {
    if (samplesMs.empty())
        return {};
    // The samples arrive by value, so sorting leaves the caller's order alone.
    std::sort(samplesMs.begin(), samplesMs.end());
    return {Rank(samplesMs, 50.0), Rank(samplesMs, 99.0), samplesMs.back()};
}

}  // namespace Gulpa::App

namespace Gulpa::App {

long MinorPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

}  // namespace Gulpa::App
