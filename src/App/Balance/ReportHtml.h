#pragma once
// The balance report as one self-contained HTML page: inline style, SVG plots drawn here, the
// levels' pictures as data URIs and a small inline check that reports a plot or picture that
// did not render on the browser's console. Nothing in it depends on when or where it was made,
// so the same attempts give the same page.
#include <map>
#include <string>
#include <vector>

#include "App/Balance/AttemptFile.h"
#include "App/Balance/BalanceStats.h"
#include "App/Balance/LevelPictures.h"

namespace Gulpa::App {

// The plots of the page, by their data-plot names.
extern const std::vector<std::string> kReportPlots;

std::string ReportHtml(const AttemptFile& file, const std::vector<LevelSummary>& levels,
                       const std::map<int, LevelPicture>& pictures,
                       const std::string& picturesNote);

}  // namespace Gulpa::App
