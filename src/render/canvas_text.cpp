#include "render/canvas_draw.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "platform/canvas/canvas.h"
#include "render/canvas_color.h"

// Text on the canvas: runs of the markup broken into words, wrapped at the rectangle's width and
// aligned in it.
namespace render {

using engine::CanvasElement;
using engine::Vec2;

void CanvasDrawer::drawText(ImDrawList& dl, const CanvasElement& e) {
  const engine::Text& text = *e.text;
  if (text.text.empty() || text.color.a <= 0.001f) return;
  float scale = e.scale();
  std::vector<engine::TextRun> runs = engine::richTextRuns(text.text, text.fontSize, text.bold, text.color);

  // Words and spaces with their own look, then lines broken at the rectangle's width.
  struct Piece {
    std::string text;
    ImFont* font;
    float size;  // pixels
    ImU32 color;
    float width;
    bool space, newline;
  };
  std::vector<Piece> pieces;
  for (const engine::TextRun& run : runs) {
    float px = std::max(1.0f, run.fontSize * scale);
    ImFont* f = font(px, run.bold);
    ImU32 c = toU32(run.color);
    size_t i = 0;
    while (i < run.text.size()) {
      char ch = run.text[i];
      size_t j = i + 1;
      if (ch == '\n') {
        pieces.push_back({"", f, px, c, 0, false, true});
      } else {
        bool space = ch == ' ' || ch == '\t';
        while (j < run.text.size() && run.text[j] != '\n' && ((run.text[j] == ' ' || run.text[j] == '\t') == space)) ++j;
        std::string word = run.text.substr(i, j - i);
        float w = f->CalcTextSizeA(px, FLT_MAX, 0, word.c_str()).x;
        pieces.push_back({std::move(word), f, px, c, w, space, false});
      }
      i = j;
    }
  }

  engine::Rect box = e.bounds();
  if (e.rotated()) {
    // Text is drawn upright: centred where the rotated rectangle is, at its unrotated size.
    Vec2 c = box.center();
    float w = e.rect.width * scale, h = e.rect.height * scale;
    box = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  }
  struct Line {
    size_t from = 0, to = 0;
    float width = 0, height = 0;
  };
  std::vector<Line> lines(1);
  float maxWidth = box.width + 0.5f;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    Line& line = lines.back();
    if (p.newline) {
      line.to = i;
      line.height = std::max(line.height, p.size);
      lines.push_back({i + 1, i + 1, 0, 0});
      continue;
    }
    bool empty = line.to == line.from;
    if (text.wrap && !empty && !p.space && line.width + p.width > maxWidth) {
      lines.push_back({i, i, 0, 0});
    }
    Line& at = lines.back();
    if (p.space && at.to == at.from && lines.size() > 1) {
      at.from = at.to = i + 1;  // a wrapped line does not start with spaces
      continue;
    }
    at.to = i + 1;
    at.width += p.width;
    at.height = std::max(at.height, p.size);
  }
  float total = 0;
  for (Line& l : lines) {
    // Trailing spaces take no room when aligning.
    while (l.to > l.from && pieces[l.to - 1].space) l.width -= pieces[--l.to].width;
    if (l.height <= 0) l.height = std::max(1.0f, text.fontSize * scale);
    total += l.height * 1.15f;
  }

  int column = 1, row = 1;  // 0 left/top, 1 centre, 2 right/bottom
  switch (text.alignment) {
    case engine::TextAlign::TopLeft: column = 0, row = 0; break;
    case engine::TextAlign::Top: column = 1, row = 0; break;
    case engine::TextAlign::TopRight: column = 2, row = 0; break;
    case engine::TextAlign::Left: column = 0, row = 1; break;
    case engine::TextAlign::Center: column = 1, row = 1; break;
    case engine::TextAlign::Right: column = 2, row = 1; break;
    case engine::TextAlign::BottomLeft: column = 0, row = 2; break;
    case engine::TextAlign::Bottom: column = 1, row = 2; break;
    case engine::TextAlign::BottomRight: column = 2, row = 2; break;
  }
  float y = box.y + (box.height - total) * 0.5f * static_cast<float>(row);
  for (const Line& l : lines) {
    float x = box.x + (box.width - l.width) * 0.5f * static_cast<float>(column);
    float lineHeight = l.height * 1.15f;
    for (size_t i = l.from; i < l.to; ++i) {
      const Piece& p = pieces[i];
      if (!p.space && !p.newline) {
        // Pieces of a smaller size sit on the line's baseline.
        float top = y + (lineHeight - p.size * 1.15f) + p.size * 0.075f;
        ImU32 alpha = (p.color >> IM_COL32_A_SHIFT) & 0xFF;
        float luminance = ((p.color & 0xFF) * 0.3f + ((p.color >> 8) & 0xFF) * 0.59f + ((p.color >> 16) & 0xFF) * 0.11f) / 255;
        if (luminance > 0.6f) {
          // A soft shadow keeps light text readable over the bright 3D view.
          float off = std::max(1.0f, p.size * 0.05f);
          dl.AddText(p.font, p.size, {x + off, top + off}, IM_COL32(0, 0, 0, alpha * 90 / 255), p.text.c_str());
        }
        dl.AddText(p.font, p.size, {x, top}, p.color, p.text.c_str());
      }
      x += p.width;
    }
    y += lineHeight;
  }
}

}  // namespace render
