/*
 * Keeps a count of finished attempts and redraws one line on standard error from it. The
 * constructor and the finish draw unconditionally, while the steps between are throttled by the
 * time of the last drawing. Once finished, the bar stays silent, though advancing still counts.
 */
#include "App/Balance/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace Gulpa::App {

namespace {

constexpr int kBarWidth = 30;

// Minutes are not split into hours: 75.4 seconds give "1:15" and 3700 give "61:40".
std::string Clock(double seconds) {
    const long long s = std::llround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

}  // namespace

ProgressBar::ProgressBar(int total, bool shown)
    : _total(total), _shown(shown), _start(std::chrono::steady_clock::now()), _lastDrawn(_start) {
    Draw(true);
}

std::string ProgressBar::Line(int done, int total, double seconds) {
    // Rounds down, so the bar is full only when done reaches total; an empty total shows a full
    // bar. Done must not exceed total, or the count of dots would turn negative.
    const int filled = total > 0 ? done * kBarWidth / total : kBarWidth;
    std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] " +
                       std::to_string(done) + "/" + std::to_string(total) + " attempts";
    const double rate = seconds > 0.0 ? done / seconds : 0.0;
    char perSecond[32];
    std::snprintf(perSecond, sizeof perSecond, "  %.1f/s", rate);
    line += perSecond;
    // The time left assumes the average rate so far: 12 of 24 done in 4 seconds is 3.0/s, leaving
    // 0:04.
    line += "  " + (rate > 0.0 ? Clock((total - done) / rate) : std::string("-:--")) + " left";
    return line;
}

void ProgressBar::Advance() {
    ++_done;
    Draw(false);
}

void ProgressBar::Finish() {
    if (!_shown)
        return;
    Draw(true);
    std::cerr << std::endl;
    _shown = false;
}

void ProgressBar::Draw(bool force) {
    if (!_shown)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - _lastDrawn < std::chrono::milliseconds(100))
        return;
    _lastDrawn = now;
    const double seconds = std::chrono::duration<double>(now - _start).count();
    // The two trailing spaces wipe the remains of a previous line up to two characters longer.
    std::cerr << "\r" << Line(_done, _total, seconds) << "  " << std::flush;
}

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

}  // namespace Gulpa::App
