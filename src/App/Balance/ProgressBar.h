#pragma once
// The progress of a balance run on standard error: a bar, the attempts done of all, attempts per
// second and the time left, redrawn in place at most ten times a second.
#include <chrono>
#include <string>

namespace Gulpa::App {

class ProgressBar {
public:
    // Draws only when shown (standard error is a terminal, or the user asked).
    ProgressBar(int total, bool shown);
    void Advance();
    // Ends the line.
    void Finish();

    // The line for done of total after seconds (no bar drawing state), e.g.
    // "[#####.....] 12/24 attempts  3.1/s  0:04 left".
    static std::string Line(int done, int total, double seconds);

private:
    void Draw(bool force);

    int _total;
    int _done = 0;
    bool _shown;
    std::chrono::steady_clock::time_point _start;
    std::chrono::steady_clock::time_point _lastDrawn;
};

// Whether standard error is a terminal.
bool StandardErrorIsTerminal();

}  // namespace Gulpa::App
