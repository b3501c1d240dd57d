#pragma once
// Turns UI draw items into coloured, textured triangles in screen pixels (origin bottom-left),
// ready for one draw call: images as their filled polygon (plain, disc or ring sprite), texts as
// glyph quads with a soft shadow, videos as their clip's frame (see TutorialClip).
#include <vector>

#include "App/Desktop/GlyphSource.h"
#include "Engine/Render/UiDrawList.h"

namespace Gulpa::App {

struct Vertex2D {
    float X = 0.f, Y = 0.f;
    float U = 0.f, V = 0.f;
    float R = 1.f, G = 1.f, B = 1.f, A = 1.f;
};

void AppendUiItem(const Engine::UiItem& item, GlyphSource& glyphs, std::vector<Vertex2D>& out);
void AppendUiItems(const std::vector<Engine::UiItem>& items, GlyphSource& glyphs,
                   std::vector<Vertex2D>& out);

}  // namespace Gulpa::App
