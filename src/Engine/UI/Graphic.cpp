/*
 * Limits an image's fill amount and cuts a text into runs of plain characters and inline sprites.
 * ParseRuns goes through the string once and tries ReadSpriteTag at each '<'; what is not a
 * complete tag stays in the text as characters.
 */
#include "Engine/UI/Graphic.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Engine {

void Image::SetFillAmount(float amount) {
    // NaN is tested first because std::clamp would hand it back unchanged.
    _fillAmount = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f);
}

namespace {

// Reads "<sprite=N>" or "<sprite index=N>" at text[at]; the index and the tag's length, or -1.
int ReadSpriteTag(const std::string& text, std::size_t at, std::size_t& length) {
    static constexpr std::string_view kForms[] = {"<sprite=", "<sprite index="};
    for (std::string_view form : kForms) {
        if (text.compare(at, form.size(), form) != 0)
            continue;
        std::size_t i = at + form.size();
        const std::size_t digits = i;
        int value = 0;
        // Six digits at most keep value within int; a seventh would stand where '>' is expected,
        // so the tag is refused.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) &&
               i - digits < 6)
            value = value * 10 + (text[i++] - '0');
        if (i == digits || i >= text.size() || text[i] != '>')
            continue;
        length = i + 1 - at;
        return value;
    }
    return -1;
}

}  // namespace

std::vector<TextRun> Text::ParseRuns(const std::string& text) {
    std::vector<TextRun> runs;
    std::string plain;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const int sprite = text[i] == '<' ? ReadSpriteTag(text, i, length) : -1;
        if (sprite < 0) {
            plain += text[i++];
            continue;
        }
        if (!plain.empty())
            runs.push_back({std::move(plain), -1});
        // A moved-from string has unspecified contents, so it is emptied before it collects the
        // next run.
        plain.clear();
        runs.push_back({{}, sprite});
        i += length;
    }
    if (!plain.empty())
        runs.push_back({std::move(plain), -1});
    return runs;
}

}  // namespace Engine
