/*
 * Collects an SVG plot with one vertical band per level. Drawing calls append markup to two
 * strings, one for the grid and one for the marks, and Svg joins them with the level labels
 * between, so the grid lies beneath the data whatever the order of calls. Among the marks, later
 * calls paint over earlier ones. Bands are addressed by index, values in the units of the y axis.
 */
#include "App/Balance/SvgPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "App/Balance/BalanceStats.h"

namespace Gulpa::App {

namespace {

// The left margin holds the y labels, which end 6 units before the plot, and the bottom one holds
// the level numbers and the axis name.
constexpr double kLeft = 56.0, kRight = 16.0, kTop = 14.0, kBottom = 34.0;

// Browsers show a title element as the tooltip of the element that contains it.
std::string Title(const std::string& tip) {
    return "<title>" + Escaped(tip) + "</title>";
}

}  // namespace

// Values that would round to zero are set to zero first: with one decimal the limit is 0.05, so
// -0.04 prints "0.0".
std::string Fixed(double value, int decimals) {
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0.0;  // no "-0.0"
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text)
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    return out;
}

// An empty or reversed range is widened to one unit, since Y divides by its length.
SvgPlot::SvgPlot(std::vector<int> levels, double yMin, double yMax,
                 std::function<std::string(double)> yLabel)
    : _levels(std::move(levels)),
      _yMin(yMin),
      _yMax(yMax > yMin ? yMax : yMin + 1.0),
      _yLabel(std::move(yLabel)) {}

// Counts at least one band, so a plot without levels does not divide by zero.
double SvgPlot::BandWidth() const {
    return (kWidth - kLeft - kRight) /
           static_cast<double>(std::max<std::size_t>(1, _levels.size()));
}

double SvgPlot::X(std::size_t band) const {
    return kLeft + (static_cast<double>(band) + 0.5) * BandWidth();
}

// SVG's y grows downwards, hence the reversal: _yMax lands at kTop and _yMin at kHeight - kBottom.
// Values outside the range are drawn on the nearest edge.
double SvgPlot::Y(double value) const {
    const double clamped = std::clamp(value, _yMin, _yMax);
    return kTop + (1.0 - (clamped - _yMin) / (_yMax - _yMin)) * (kHeight - kTop - kBottom);
}

void SvgPlot::Grid(const std::vector<double>& ys) {
    for (const double y : ys) {
        const std::string at = Fixed(Y(y), 1);
        _grid += "<line class=\"grid\" x1=\"" + Fixed(kLeft, 1) + "\" x2=\"" +
                 Fixed(kWidth - kRight, 1) + "\" y1=\"" + at + "\" y2=\"" + at + "\"/>";
        _grid += "<text class=\"axis\" x=\"" + Fixed(kLeft - 6, 1) + "\" y=\"" + at +
                 "\" text-anchor=\"end\" dominant-baseline=\"middle\">" + Escaped(_yLabel(y)) +
                 "</text>";
    }
}

// The group makes interval, caps and dot share one tooltip and count as one mark in the page's
// check. Caps and dot shrink with the band, so that many levels do not overlap.
void SvgPlot::Point(std::size_t band, double y, double low, double high, const std::string& tip) {
    const std::string x = Fixed(X(band), 1);
    const double cap = std::min(4.0, BandWidth() / 3);
    _marks += "<g class=\"mark\">" + Title(tip) + "<line class=\"bar\" x1=\"" + x + "\" x2=\"" + x +
              "\" y1=\"" + Fixed(Y(low), 1) + "\" y2=\"" + Fixed(Y(high), 1) + "\"/>";
    for (const double end : {low, high})
        _marks += "<line class=\"bar\" x1=\"" + Fixed(X(band) - cap, 1) + "\" x2=\"" +
                  Fixed(X(band) + cap, 1) + "\" y1=\"" + Fixed(Y(end), 1) + "\" y2=\"" +
                  Fixed(Y(end), 1) + "\"/>";
    _marks += "<circle class=\"dot\" cx=\"" + x + "\" cy=\"" + Fixed(Y(y), 1) + "\" r=\"" +
              Fixed(std::clamp(BandWidth() / 4, 1.5, 4.0), 1) + "\"/></g>";
}

void SvgPlot::Box(std::size_t band, const FiveNumbers& f, const std::string& tip) {
    const double x = X(band);
    const double half = std::clamp(BandWidth() * 0.3, 1.0, 14.0);
    const std::string cx = Fixed(x, 1);
    _marks += "<g class=\"mark\">" + Title(tip);
    _marks += "<line class=\"whisker\" x1=\"" + cx + "\" x2=\"" + cx + "\" y1=\"" +
              Fixed(Y(f.Min), 1) + "\" y2=\"" + Fixed(Y(f.Max), 1) + "\"/>";
    // The third quartile is the upper edge, as larger values have smaller y. Equal quartiles would
    // give a box without height, so at least one unit is drawn.
    const double top = Y(f.Q3), bottom = Y(f.Q1);
    _marks += "<rect class=\"box\" x=\"" + Fixed(x - half, 1) + "\" y=\"" + Fixed(top, 1) +
              "\" width=\"" + Fixed(2 * half, 1) + "\" height=\"" +
              Fixed(std::max(1.0, bottom - top), 1) + "\"/>";
    _marks += "<line class=\"median\" x1=\"" + Fixed(x - half, 1) + "\" x2=\"" +
              Fixed(x + half, 1) + "\" y1=\"" + Fixed(Y(f.Median), 1) + "\" y2=\"" +
              Fixed(Y(f.Median), 1) + "\"/></g>";
}

// A NaN ends the current polyline and the next number starts another: 1, 2, NaN, 4, 5 becomes two
// lines with the same class and tip.
void SvgPlot::Line(const std::vector<double>& ys, const std::string& cssClass,
                   const std::string& tip) {
    std::string points;
    const auto flush = [&] {
        if (!points.empty())
            _marks += "<polyline class=\"mark " + cssClass + "\" points=\"" + points + "\">" +
                      Title(tip) + "</polyline>";
        points.clear();
    };
    for (std::size_t i = 0; i < ys.size() && i < _levels.size(); ++i) {
        if (std::isnan(ys[i])) {
            flush();
            continue;
        }
        points += (points.empty() ? "" : " ") + Fixed(X(i), 1) + "," + Fixed(Y(ys[i]), 1);
    }
    flush();
}

// A value off the axis is skipped, because Y would clamp it and draw the rule at a false height.
// The line does not have the class "mark", so a plot with rules alone still fails the page's
// check.
void SvgPlot::Rule(double y, const std::string& cssClass, const std::string& label) {
    if (y < _yMin || y > _yMax)
        return;
    const std::string at = Fixed(Y(y), 1);
    _marks += "<line class=\"" + cssClass + "\" x1=\"" + Fixed(kLeft, 1) + "\" x2=\"" +
              Fixed(kWidth - kRight, 1) + "\" y1=\"" + at + "\" y2=\"" + at + "\"/>";
    // A label too close above the previous one would be unreadable: the line stays, unlabelled.
    const bool roomy = _lastRuleLabelY < 0.0 || std::abs(Y(y) - _lastRuleLabelY) >= 11.0;
    // The distance is measured from the last label written, not the last line drawn. With lines at
    // 100, 95 and 88, the second stays bare and the third is labelled, being 12 away from the
    // first.
    if (!label.empty() && roomy) {
        _lastRuleLabelY = Y(y);
        _marks += "<text class=\"rule-label\" x=\"" + Fixed(kWidth - kRight - 2, 1) + "\" y=\"" +
                  Fixed(Y(y) - 3, 1) + "\" text-anchor=\"end\">" + Escaped(label) + "</text>";
    }
}

std::string SvgPlot::Svg(const std::string& title) const {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                      std::to_string(kWidth) + " " + std::to_string(kHeight) +
                      "\" role=\"img\" aria-label=\"" + Escaped(title) + "\">";
    svg += _grid;
    // Level labels: every one when there is room, else every fifth.
    const std::size_t every = _levels.size() > 30 ? 5 : (_levels.size() > 15 ? 2 : 1);
    // The choice goes by level number, not position: above 30 levels the multiples of five are
    // labelled, from 16 to 30 the even ones. Levels 3 to 22 thus show 4, 6 and so on up to 22.
    for (std::size_t i = 0; i < _levels.size(); ++i)
        if (_levels[i] % static_cast<int>(every) == 0 || _levels.size() <= 15)
            svg += "<text class=\"axis\" x=\"" + Fixed(X(i), 1) + "\" y=\"" +
                   Fixed(kHeight - kBottom + 16, 1) + "\" text-anchor=\"middle\">" +
                   std::to_string(_levels[i]) + "</text>";
    svg += "<text class=\"axis\" x=\"" + Fixed((kLeft + kWidth - kRight) / 2, 1) + "\" y=\"" +
           Fixed(kHeight - 4, 1) + "\" text-anchor=\"middle\">level</text>";
    svg += _marks + "</svg>";
    return svg;
}

}  // namespace Gulpa::App
