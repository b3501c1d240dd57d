// The balance report opened in a real browser (headless Chromium): no console message at all (a
// script error or the page's own check of its plots and pictures), every plot drawn, the page
// self-contained. The page's screenshot is kept in build/<preset>/balance-report/ for a person
// to look at. The report is made under a virtual display when none is set, so that the levels'
// pictures are in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(BalanceReportBrowserTest, ReportOpensInChromiumWithoutConsoleMessagesAndShowsEveryPlot) {
    ASSERT_TRUE(OnPath("chromium")) << "Chromium is missing: run scripts/install-deps";
    const std::filesystem::path out = GULPA_BALANCE_DIR;
    std::filesystem::create_directories(out);
    const std::filesystem::path html = out / "report.html";
    std::filesystem::remove(html);
    const bool display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    const std::string virtualDisplay =
        !display && OnPath("xvfb-run") ? "xvfb-run -a -s '-screen 0 1280x1024x24' " : "";
    const std::string make =
        virtualDisplay + "'" + GULPA_BINARY + "' --headless --balance-report '" + html.string() +
        "' --levels 0-2 --runs 2 --jobs 2 2>'" + (out / "gulpa-stderr.txt").string() + "'";
    ASSERT_EQ(std::system(make.c_str()), 0) << Read(out / "gulpa-stderr.txt");
    const std::string page = Read(html);

    // Self-contained: no address is fetched (the SVG namespace is a name, not a request).
    std::string stripped = page;
    const std::string svgNamespace = "xmlns=\"http://www.w3.org/2000/svg\"";
    for (std::size_t at; (at = stripped.find(svgNamespace)) != std::string::npos;)
        stripped.erase(at, svgNamespace.size());
    EXPECT_EQ(stripped.find("http://"), std::string::npos);
    EXPECT_EQ(stripped.find("https://"), std::string::npos);
    EXPECT_EQ(Count(page, "<img class=\"level-picture\""),
              virtualDisplay.empty() && !display ? 0u : 3u);

    const std::string browser =
        "chromium --headless --no-sandbox --disable-gpu --enable-logging=stderr --v=0 "
        "--user-data-dir='" +
        (out / "chromium-profile").string() + "' ";
    const std::string dom = (out / "dom.html").string(), log = (out / "chromium-log.txt").string();
    ASSERT_EQ(std::system((browser + "--dump-dom 'file://" + html.string() + "' >'" + dom +
                           "' 2>'" + log + "'")
                              .c_str()),
              0)
        << Read(log);
    const std::string rendered = Read(dom), messages = Read(log);
    EXPECT_EQ(messages.find("CONSOLE"), std::string::npos) << messages;
    EXPECT_NE(rendered.find("data-check=\"ok\""), std::string::npos)
        << "the page's check did not pass";
    for (const char* plot :
         {"win-rate", "score-ratio", "clock-used", "props-swallowed", "economy"}) {
        const std::string figure =
            "<figure class=\"plot\" data-plot=\"" + std::string(plot) + "\">";
        const std::size_t at = rendered.find(figure);
        ASSERT_NE(at, std::string::npos) << plot;
        EXPECT_EQ(rendered.compare(at + figure.size(), 4, "<svg"), 0) << plot;
    }
    const std::string shot = (out / "report.png").string();
    std::filesystem::remove(shot);
    ASSERT_EQ(std::system((browser + "--hide-scrollbars --window-size=1040,3000 --screenshot='" +
                           shot + "' 'file://" + html.string() + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    EXPECT_GT(std::filesystem::file_size(shot), 10000u);
    std::filesystem::remove_all(out / "chromium-profile");
}

}  // namespace
