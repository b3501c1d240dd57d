#pragma once
// A plot over the levels as SVG text: one band per level along x, a linear y axis with grid
// lines, and marks (points with error bars, box plots, lines) added in data units. Every mark
// carries the class "mark", which the report's own check counts.
#include <functional>
#include <string>
#include <vector>

namespace Gulpa::App {

struct FiveNumbers;

class SvgPlot {
public:
    SvgPlot(std::vector<int> levels, double yMin, double yMax,
            std::function<std::string(double)> yLabel);

    void Point(std::size_t band, double y, double low, double high, const std::string& tip);
    void Box(std::size_t band, const FiveNumbers& five, const std::string& tip);
    // A polyline through (band, y) pairs; a gap where a value is missing (NaN).
    void Line(const std::vector<double>& ys, const std::string& cssClass, const std::string& tip);
    // A horizontal line across the plot; labels that would overlap the one before are left off
    // (add rules from the lowest value up).
    void Rule(double y, const std::string& cssClass, const std::string& label);
    // Grid lines at these y values, with labels.
    void Grid(const std::vector<double>& ys);

    std::string Svg(const std::string& title) const;

    static constexpr int kWidth = 960;
    static constexpr int kHeight = 280;

private:
    double X(std::size_t band) const;
    double Y(double value) const;
    double BandWidth() const;

    std::vector<int> _levels;
    double _yMin, _yMax;
    std::function<std::string(double)> _yLabel;
    std::string _grid;
    std::string _marks;
    double _lastRuleLabelY = -1.0;
};

// A number with the given decimals, in the C locale.
std::string Fixed(double value, int decimals);
// Text made safe inside HTML and SVG.
std::string Escaped(const std::string& text);

}  // namespace Gulpa::App
