#pragma once
// Frame times of a run, for --bench-frames: the median and the 99th percentile; and the process's
// page faults.
#include <vector>

namespace Gulpa::App {

struct FrameFigures {
    double MedianMs = 0.0;
    double P99Ms = 0.0;
    double MaxMs = 0.0;
};

// Nearest-rank percentiles of the samples (milliseconds); zeros for none.
FrameFigures SummariseFrames(std::vector<double> samplesMs);

// Minor page faults of the process so far (memory first touched, mapped anew or reclaimed).
long MinorPageFaults();

}  // namespace Gulpa::App
