/*
 * Builds the report page as one string, from the level summaries, the attempt file's details and
 * the pictures. Each plot is drawn by an SvgPlot, wrapped in a figure and placed under its
 * heading; the table of levels follows, then the checking script. The parts are tied together by
 * names in the markup: the style sheet and the script find elements by the classes and data
 * attributes that the plots and the table write. Free text from outside, such as the bot's name
 * and the notes, is escaped where it enters the page.
 */
#include "App/Balance/ReportHtml.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "App/Balance/SvgPlot.h"

namespace Gulpa::App {

// These are in page order and must match the names given to Figure below; nothing ties the two
// together, so a renamed or added plot has to be changed in both places.
const std::vector<std::string> kReportPlots = {"win-rate", "score-ratio", "clock-used",
                                               "props-swallowed", "economy"};

namespace {

// The class names are those written by SvgPlot and by the table. The colours of .arrival, .at-rate
// and .price are repeated in the economy plot's key, so a change here must be made there too.
const char* const kStyle = R"(
body{font-family:sans-serif;margin:24px;color:#1d2430;background:#fbfbfd;max-width:1000px}
h1{font-size:22px}h2{font-size:17px;margin-top:28px}
p.note{color:#5a6270;font-size:13px}
figure{margin:8px 0 20px 0}figcaption{font-size:13px;color:#5a6270}
svg{width:100%;height:auto;background:#fff;border:1px solid #dde1e8}
.grid{stroke:#e6e9ef;stroke-width:1}.axis{font-size:11px;fill:#5a6270}
.bar{stroke:#4a5a78;stroke-width:1.2}.dot{fill:#2b6cb0}
.whisker{stroke:#4a5a78;stroke-width:1}.box{fill:#bcd4f0;stroke:#2b6cb0;stroke-width:1}
.median{stroke:#c0392b;stroke-width:2}
.target{stroke:#c0392b;stroke-width:1;stroke-dasharray:5 4}
.price{stroke:#9a6b1d;stroke-width:1;stroke-dasharray:3 4}.rule-label{font-size:10px;fill:#9a6b1d}
polyline{fill:none;stroke-width:2}.arrival{stroke:#2b6cb0}.at-rate{stroke:#2f855a}
table{border-collapse:collapse;font-size:13px}th,td{border:1px solid #dde1e8;padding:3px 6px;text-align:right}
th{background:#eef1f6}td.picture{text-align:center}
tr.spike td{background:#fde8e6}
.key span{display:inline-block;margin-right:14px}.swatch{display:inline-block;width:18px;height:3px;vertical-align:middle;margin-right:4px}
)";

// Checks, once the page has loaded, that every plot drew marks and every picture decoded; each
// problem goes to the console as an error, and the body's data-check says "ok" or "failed".
const char* const kCheck = R"(
window.addEventListener('load', function () {
  var problems = [];
  document.querySelectorAll('figure.plot').forEach(function (f) {
    var svg = f.querySelector('svg');
    if (!svg) { problems.push(f.dataset.plot + ': no SVG'); return; }
    var box = svg.getBoundingClientRect();
    if (!(box.width > 0 && box.height > 0)) problems.push(f.dataset.plot + ': not drawn');
    if (svg.querySelectorAll('.mark').length === 0) problems.push(f.dataset.plot + ': no marks');
  });
  document.querySelectorAll('img.level-picture').forEach(function (img) {
    if (!img.complete || img.naturalWidth === 0)
      problems.push('the picture of level ' + img.dataset.level + ' did not decode');
  });
  problems.forEach(function (p) { console.error('report check: ' + p); });
  document.body.setAttribute('data-check', problems.length ? 'failed' : 'ok');
});
)";

// A step of 1, 2 or 5 times a power of ten that divides 0..top into at most eight parts.
double NiceStep(double top) {
    // The top must be above zero for the logarithm. For 950 the power is 100: a step of 100 would
    // give 9.5 parts, too many, so 200 is chosen with 4.75. For 1 the step is 0.2, giving five
    // parts.
    const double power = std::pow(10.0, std::floor(std::log10(top)));
    for (const double f : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0})
        if (top / (f * power) <= 8.0)
            return f * power;
    return 10.0 * power;
}

std::string Percent(double share) {
    return Fixed(share * 100.0, 0) + " %";
}

// Keeps the order of the summaries, so that an index into them is also the band number in the
// plot.
std::vector<int> Levels(const std::vector<LevelSummary>& levels) {
    std::vector<int> out;
    for (const LevelSummary& s : levels)
        out.push_back(s.Level);
    return out;
}

// The caption and the SVG go in as markup, without escaping, because the economy plot passes HTML
// as its caption. The name becomes the data-plot value that the page's check uses in its messages.
std::string Figure(const std::string& name, const std::string& svg, const std::string& caption) {
    return "<figure class=\"plot\" data-plot=\"" + name + "\">" + svg + "<figcaption>" + caption +
           "</figcaption></figure>\n";
}

// The axis is fixed at 0 to 1 whatever the rates are, so plots from different runs can be compared
// by eye. The tip gives the counts behind the rate, because the same rate from few attempts has a
// much wider interval.
std::string WinRatePlot(const std::vector<LevelSummary>& levels) {
    SvgPlot plot(Levels(levels), 0.0, 1.0, [](double y) { return Percent(y); });
    plot.Grid({0.0, 0.25, 0.5, 0.75, 1.0});
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelSummary& s = levels[i];
        plot.Point(i, s.WinRate, s.WinInterval.Low, s.WinInterval.High,
                   "level " + std::to_string(s.Level) + ": " + std::to_string(s.Wins) + " of " +
                       std::to_string(s.Attempts) + " won (" + Percent(s.WinRate) + ", 90 % " +
                       Percent(s.WinInterval.Low) + "–" + Percent(s.WinInterval.High) + ")");
    }
    return Figure("win-rate", plot.Svg("First-attempt win rate per level"),
                  "First-attempt win rate per level, with its 90 % Wilson interval.");
}

// Box plots of one share per level; yMax of at least the values' maximum.
std::string BoxPlot(const std::string& name, const std::vector<LevelSummary>& levels,
                    FiveNumbers LevelSummary::*field, double yMax, bool targetRule,
                    const std::string& caption) {
    // SvgPlot clamps values to its axis, so the top is first raised to the highest maximum;
    // otherwise a whisker would be cut off at the edge without any sign. The caller's yMax is thus
    // a minimum for the axis.
    for (const LevelSummary& s : levels)
        yMax = std::max(yMax, (s.*field).Max);
    // Rounds up to the next quarter, so a maximum of 1.3 gives an axis to 1.5. Up to 2 the grid
    // lines are a quarter apart and the last one lies on the top edge. Above 2 they are half
    // apart, so with a top of 2.25 the last line is at 2.
    yMax = std::ceil(yMax * 4.0) / 4.0;
    SvgPlot plot(Levels(levels), 0.0, yMax, [](double y) { return Fixed(y, 2); });
    std::vector<double> grid;
    const double step = yMax > 2.0 ? 0.5 : 0.25;
    for (double y = 0.0; y <= yMax + 1e-9; y += step)
        grid.push_back(y);
    plot.Grid(grid);
    // Marks the value 1, where the score equals the target. It is always inside the axis here, as
    // the score plot asks for a top of at least 1.25.
    if (targetRule)
        plot.Rule(1.0, "target", "target");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const FiveNumbers& f = levels[i].*field;
        plot.Box(i, f,
                 "level " + std::to_string(levels[i].Level) + ": median " + Fixed(f.Median, 2) +
                     ", quartiles " + Fixed(f.Q1, 2) + "–" + Fixed(f.Q3, 2) + ", range " +
                     Fixed(f.Min, 2) + "–" + Fixed(f.Max, 2));
    }
    return Figure(name, plot.Svg(caption), caption);
}

// Draws two coin curves over the prices of the boosters. The axis has to cover all three, because
// a rule above the top is left out altogether and a curve above it would be flattened to the edge.
std::string EconomyPlot(const AttemptFile& file, const std::vector<LevelSummary>& levels) {
    std::vector<double> arrival, atRate;
    // Starting at 1 keeps the top positive for NiceStep even when there are no coins, prices or
    // levels.
    double yMax = 1.0;
    for (const LevelSummary& s : levels) {
        arrival.push_back(s.StartCoins);
        // A level without this value becomes NaN, which SvgPlot's Line takes as a gap; a zero
        // would draw a false drop to no coins.
        atRate.push_back(s.CoinsAtRate.value_or(std::numeric_limits<double>::quiet_NaN()));
        yMax = std::max({yMax, static_cast<double>(s.StartCoins), s.CoinsAtRate.value_or(0.0)});
    }
    for (const BoosterPrice& p : file.Meta.Prices)
        yMax = std::max(yMax, static_cast<double>(p.Coins));
    const double step = NiceStep(yMax);
    // The top becomes a whole number of steps, so that the highest grid line meets the edge: 950
    // with a step of 200 gives 1000.
    yMax = std::ceil(yMax / step) * step;
    SvgPlot plot(Levels(levels), 0.0, yMax, [](double y) { return Fixed(y, 0); });
    std::vector<double> grid;
    // The small allowance keeps the top line when the added-up steps overshoot yMax by a rounding
    // error.
    for (double y = 0.0; y <= yMax + 1e-9; y += step)
        grid.push_back(y);
    plot.Grid(grid);
    std::vector<BoosterPrice> prices = file.Meta.Prices;
    // Rule drops a label that is too close to the last one written, so the order decides which
    // labels survive. With ascending prices the cheapest is labelled first, and boosters of equal
    // price keep the file's order, the first of them having the better claim to the label.
    std::stable_sort(
        prices.begin(), prices.end(),
        [](const BoosterPrice& a, const BoosterPrice& b) { return a.Coins < b.Coins; });
    for (const BoosterPrice& p : prices)
        plot.Rule(p.Coins, "price",
                  p.Booster + " level " + std::to_string(p.Level) + ": " + std::to_string(p.Coins));
    plot.Line(arrival, "arrival", "coins on arrival: a first-attempt winner of every level");
    plot.Line(atRate, "at-rate", "coins of a player winning at the measured rates");
    const std::string key =
        "<span><i class=\"swatch\" style=\"background:#2b6cb0\"></i>coins on arrival (a "
        "first-attempt winner of every level before, claiming without the multiplier; the "
        "attempts started with these)</span><span><i class=\"swatch\" "
        "style=\"background:#2f855a\"></i>coins of a player winning at the measured rates "
        "(each level's mean net coins over its win rate)</span><span><i class=\"swatch\" "
        "style=\"background:#9a6b1d\"></i>prices of the boosters' levels (coins)</span>";
    return Figure("economy", plot.Svg("The economy curve"),
                  "<span class=\"key\">" + key + "</span>");
}

// The text goes in unescaped; the callers pass numbers and dashes. Anything that may hold free
// text needs Escaped first.
std::string Cell(const std::string& text) {
    return "<td>" + text + "</td>";
}

// Writes one row per level, in the order of the summaries. The cells must follow the order of the
// twelve headings: eleven go through Cell, and the picture's cell is written by itself because it
// needs a class.
std::string Table(const std::vector<LevelSummary>& levels,
                  const std::map<int, LevelPicture>& pictures) {
    std::string html =
        "<table><thead><tr><th>level</th><th>attempts</th><th>won</th><th>win rate</th><th>90 "
        "% interval</th><th>score / target<br>median (quartiles)</th><th>clock used<br>median"
        "</th><th>props swallowed<br>median</th><th>coins on arrival</th><th>coins at the "
        "rates</th><th>net coins<br>per attempt</th><th>start</th></tr></thead><tbody>\n";
    for (const LevelSummary& s : levels) {
        html += s.Spike ? "<tr class=\"spike\" title=\"more than 20 points below its neighbours\">"
                        : "<tr>";
        html += Cell(std::to_string(s.Level)) + Cell(std::to_string(s.Attempts)) +
                Cell(std::to_string(s.Wins)) + Cell(Percent(s.WinRate)) +
                Cell(Percent(s.WinInterval.Low) + "–" + Percent(s.WinInterval.High)) +
                Cell(Fixed(s.ScoreRatio.Median, 2) + " (" + Fixed(s.ScoreRatio.Q1, 2) + "–" +
                     Fixed(s.ScoreRatio.Q3, 2) + ")") +
                Cell(Percent(s.ClockUsed.Median)) + Cell(Percent(s.PropsShare.Median)) +
                Cell(std::to_string(s.StartCoins)) +
                Cell(s.CoinsAtRate ? Fixed(*s.CoinsAtRate, 0) : "–") +
                Cell(Fixed(s.MeanNetCoins, 1));
        // A level can lack an entry in the map or have one without a picture. The first case gets
        // the fixed words, the second its own note.
        const auto picture = pictures.find(s.Level);
        html += "<td class=\"picture\">";
        if (picture != pictures.end() && !picture->second.DataUri.empty())
            html += "<img class=\"level-picture\" data-level=\"" + std::to_string(s.Level) +
                    "\" width=\"135\" height=\"240\" alt=\"level " + std::to_string(s.Level) +
                    " at its start\" src=\"" + picture->second.DataUri + "\">";
        else
            html += "<span class=\"note\">" +
                    Escaped(picture != pictures.end() ? picture->second.Note : "no picture") +
                    "</span>";
        html += "</td></tr>\n";
    }
    return html + "</tbody></table>\n";
}

}  // namespace

std::string ReportHtml(const AttemptFile& file, const std::vector<LevelSummary>& levels,
                       const std::map<int, LevelPicture>& pictures,
                       const std::string& picturesNote) {
    // The totals are added up from the summaries, so the heading agrees with the table below even
    // if some levels have fewer attempts than the runs asked for.
    int attempts = 0, wins = 0;
    for (const LevelSummary& s : levels) {
        attempts += s.Attempts;
        wins += s.Wins;
    }
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>Gulpa balance report</title><style>" +
        std::string(kStyle) + "</style></head>\n<body>\n";
    html += "<h1>Gulpa balance report</h1>\n<p>Bot <b>" + Escaped(file.Bot) + "</b>, levels " +
            std::to_string(file.First) + "–" + std::to_string(file.Last) + ", " +
            std::to_string(file.Runs) + " runs per level (seeds 1–" + std::to_string(file.Runs) +
            "): " + std::to_string(attempts) + " attempts, " + std::to_string(wins) + " won.</p>\n";
    html +=
        "<p class=\"note\">Every attempt is a first attempt at its level, from the profile of "
        "a player reaching it: boosters at their first level (unless the bot buys) and the "
        "coins of a player who won every level before on its first attempt and claimed the "
        "reward without the advertisement's multiplier.</p>\n";
    // An empty note leaves out the whole paragraph.
    if (!picturesNote.empty())
        html += "<p class=\"note\">" + Escaped(picturesNote) + "</p>\n";
    html += "<h2>Win rate</h2>\n" + WinRatePlot(levels);
    html += "<h2>Score over target</h2>\n" +
            BoxPlot("score-ratio", levels, &LevelSummary::ScoreRatio, 1.25, true,
                    "Score over target per level: box from the first to the third quartile, the "
                    "median in red, whiskers from the lowest to the highest attempt.");
    html += "<h2>Share of the clock used</h2>\n" +
            BoxPlot("clock-used", levels, &LevelSummary::ClockUsed, 1.0, false,
                    "Share of the level's clock used when play ended (below 1: the level was "
                    "cleared early).");
    html += "<h2>Share of props swallowed</h2>\n" +
            BoxPlot("props-swallowed", levels, &LevelSummary::PropsShare, 1.0, false,
                    "Share of the level's props swallowed per attempt.");
    html += "<h2>Economy</h2>\n" + EconomyPlot(file, levels);
    html += "<h2>Levels</h2>\n" + Table(levels, pictures);
    // The script waits for the load event, by which time the pictures in the page have been loaded
    // or have failed. A report with no levels ends as "failed", since its plots hold no marks.
    html += "<script>" + std::string(kCheck) + "</script>\n</body></html>\n";
    return html;
}

}  // namespace Gulpa::App
