#include "render/canvas_draw.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "platform/canvas.h"
#include "platform/sprite.h"

namespace render {

using engine::CanvasElement;
using engine::Color;
using engine::Vec2;

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Baked sizes in pixels; text is drawn from the nearest one at or above its size.
constexpr float kFaceSizes[] = {18, 30, 48, 80};

ImU32 toU32(Color c) {
  auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

// Polygons in the unit square of a control (u to the right, v up), counter-clockwise.
using Poly = std::vector<Vec2>;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

/// The part of `poly` where `keep(p)` is at least 0; `keep` is linear, so edges are cut where it
/// crosses 0.
template <class F>
Poly clip(const Poly& poly, F keep) {
  Poly out;
  for (size_t i = 0; i < poly.size(); ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    float ka = keep(a), kb = keep(b);
    if (ka >= 0) out.push_back(a);
    if ((ka >= 0) != (kb >= 0)) {
      float t = ka / (ka - kb);
      out.push_back(a + (b - a) * t);
    }
  }
  return out;
}

/// Convex regions whose union is the filled part of a control: a left or bottom fraction, or a
/// pie clockwise from twelve o'clock in pieces of at most a quarter turn.
std::vector<std::vector<std::function<float(Vec2)>>> fillRegions(engine::FillMethod method, float fill) {
  using Keep = std::function<float(Vec2)>;
  std::vector<std::vector<Keep>> regions;
  if (fill >= 1) return {{}};
  if (fill <= 0) return regions;
  switch (method) {
    case engine::FillMethod::Horizontal:
      regions.push_back({[fill](Vec2 p) { return fill - p.x; }});
      break;
    case engine::FillMethod::Vertical:
      regions.push_back({[fill](Vec2 p) { return fill - p.y; }});
      break;
    case engine::FillMethod::Radial: {
      float end = fill * 2 * engine::kPi;
      for (float a = 0; a < end - 1e-5f; a += engine::kPi / 2) {
        float b = std::min(a + engine::kPi / 2, end);
        Vec2 da{std::sin(a), std::cos(a)}, db{std::sin(b), std::cos(b)};
        Vec2 c{0.5f, 0.5f};
        // Clockwise of the start ray and anticlockwise of the end ray.
        regions.push_back({[da, c](Vec2 p) { return -cross(da, p - c); }, [db, c](Vec2 p) { return cross(db, p - c); }});
      }
      break;
    }
  }
  return regions;
}

Poly squareOutline() { return {{0, 0}, {1, 0}, {1, 1}, {0, 1}}; }

Poly ellipseOutline(int segments = 40) {
  Poly p;
  for (int i = 0; i < segments; ++i) {
    float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(segments);
    p.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  return p;
}

/// A rounded rectangle whose corner radius is `rx` of its width and `ry` of its height.
Poly roundedOutline(float rx, float ry) {
  rx = std::clamp(rx, 0.0f, 0.5f);
  ry = std::clamp(ry, 0.0f, 0.5f);
  if (rx <= 0 || ry <= 0) return squareOutline();
  Poly p;
  const Vec2 centres[4] = {{1 - rx, ry}, {1 - rx, 1 - ry}, {rx, 1 - ry}, {rx, ry}};
  constexpr int kSteps = 6;
  for (int corner = 0; corner < 4; ++corner) {
    float start = -engine::kPi / 2 + engine::kPi / 2 * static_cast<float>(corner);
    for (int s = 0; s <= kSteps; ++s) {
      float a = start + engine::kPi / 2 * static_cast<float>(s) / kSteps;
      p.push_back({centres[corner].x + rx * std::cos(a), centres[corner].y + ry * std::sin(a)});
    }
  }
  return p;
}

/// Where the unit square of a control lands on screen.
struct UnitMap {
  engine::Rect rect;
  engine::Affine2 toScreen;
  ImVec2 operator()(Vec2 u) const {
    Vec2 s = toScreen.apply({rect.x + u.x * rect.width, rect.y + u.y * rect.height});
    return {s.x, s.y};
  }
};

void fillPoly(ImDrawList& dl, const UnitMap& map, const Poly& poly, ImU32 color) {
  if (poly.size() < 3) return;
  std::vector<ImVec2> pts;
  pts.reserve(poly.size());
  for (Vec2 p : poly) pts.push_back(map(p));
  // Counter-clockwise with y up is clockwise on the y-down screen, as the anti-aliased fill wants,
  // unless the control is mirrored.
  if (map.toScreen.determinant() > 0) std::reverse(pts.begin(), pts.end());
  dl.AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), color);
}

}  // namespace

CanvasDrawer::CanvasDrawer() = default;
CanvasDrawer::~CanvasDrawer() = default;

bool CanvasDrawer::init(GlslDialect dialect, std::string& error) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;

  // Latin-1 plus a few symbols the interface uses.
  static ImVector<ImWchar> ranges;
  if (ranges.empty()) {
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
    for (ImWchar c : {0x2026, 0x2022, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2713, 0x2715, 0x00D7}) builder.AddChar(c);
    builder.BuildRanges(&ranges);
  }
  bool haveFonts = std::filesystem::exists(kRegularFont) && std::filesystem::exists(kBoldFont);
  for (float size : kFaceSizes) {
    if (!haveFonts) break;
    ImFontConfig cfg;
    cfg.OversampleH = size < 40 ? 2 : 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = false;
    ImFont* regular = io.Fonts->AddFontFromFileTTF(kRegularFont, size, &cfg, ranges.Data);
    ImFont* bold = io.Fonts->AddFontFromFileTTF(kBoldFont, size, &cfg, ranges.Data);
    if (!regular || !bold) {
      haveFonts = false;
      break;
    }
    faces_.push_back({size, regular, bold});
  }
  if (!haveFonts) {
    // Readable, if plain: the built-in font stands in for both weights.
    faces_.clear();
    io.Fonts->Clear();
    ImFont* builtin = io.Fonts->AddFontDefault();
    faces_.push_back({13, builtin, builtin});
  }
  std::string glsl = dialect == GlslDialect::Desktop330 ? "#version 330 core" : "#version 300 es";
  if (!ImGui_ImplOpenGL3_Init(glsl.c_str())) {
    error = "the interface drawer could not set up its OpenGL objects";
    ImGui::DestroyContext();
    return false;
  }
  if (!haveFonts) error = std::string("fonts not found (") + kRegularFont + "); using the built-in font";
  ready_ = true;
  return true;
}

void CanvasDrawer::shutdown() {
  if (!ready_) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
  faces_.clear();
  ready_ = false;
}

ImFont* CanvasDrawer::font(float pixels, bool bold) const {
  for (const Face& f : faces_)
    if (f.size >= pixels * 0.85f) return bold ? f.bold : f.regular;
  return bold ? faces_.back().bold : faces_.back().regular;
}

void CanvasDrawer::drawImage(ImDrawList& dl, const CanvasElement& e) {
  const engine::Image& image = *e.image;
  Color color = image.color * e.tint;
  if (color.a <= 0.001f) return;
  std::shared_ptr<const engine::Sprite> sprite =
      image.sprite.empty() ? nullptr : engine::SpriteLibrary::global().get(image.sprite);

  UnitMap map{e.rect, e.toScreen};
  if (sprite && image.preserveAspect && sprite->aspect > 0 && e.rect.width > 0 && e.rect.height > 0) {
    float w = e.rect.width, h = e.rect.height;
    if (w / h > sprite->aspect) w = h * sprite->aspect;
    else h = w / sprite->aspect;
    map.rect = {e.rect.x + (e.rect.width - w) * 0.5f, e.rect.y + (e.rect.height - h) * 0.5f, w, h};
  }
  float widthPx = map.rect.width * e.scale(), heightPx = map.rect.height * e.scale();
  if (widthPx < 0.5f || heightPx < 0.5f) return;
  float fill = image.fillAmount();
  auto regions = fillRegions(image.fillMethod, fill);
  if (regions.empty()) return;
  bool whole = fill >= 1;
  ImU32 col = toU32(color);

  auto fillClipped = [&](const Poly& outline, ImU32 c) {
    for (const auto& region : regions) {
      Poly piece = outline;
      for (const auto& keep : region) piece = clip(piece, keep);
      fillPoly(dl, map, piece, c);
    }
  };

  if (!sprite || sprite->kind == engine::SpriteKind::RoundedRect) {
    float rounding = sprite ? sprite->rounding * std::min(widthPx, heightPx) : 0;
    if (whole && !e.rotated()) {
      engine::Rect b = e.bounds();
      if (map.rect.width != e.rect.width || map.rect.height != e.rect.height) {
        ImVec2 p0 = map({0, 1}), p1 = map({1, 0});
        b = {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
      }
      dl.AddRectFilled({b.x, b.y}, {b.x + b.width, b.y + b.height}, col, rounding);
    } else {
      fillClipped(roundedOutline(rounding / widthPx, rounding / heightPx), col);
    }
    return;
  }
  switch (sprite->kind) {
    case engine::SpriteKind::Ellipse:
      if (whole && !e.rotated() && std::fabs(widthPx - heightPx) < 0.5f) {
        ImVec2 c = map({0.5f, 0.5f});
        dl.AddCircleFilled(c, widthPx * 0.5f, col, 48);
      } else {
        fillClipped(ellipseOutline(48), col);
      }
      break;
    case engine::SpriteKind::Ring: {
      // The outline of the inscribed ellipse; a radial fill draws only the arc up to the fill.
      float thickness = std::max(1.0f, sprite->thickness * std::min(widthPx, heightPx) * 0.5f);
      float inset = thickness * 0.5f;
      float rx = 0.5f - inset / widthPx, ry = 0.5f - inset / heightPx;
      float sweep = image.fillMethod == engine::FillMethod::Radial ? fill : 1;
      constexpr int kSegments = 64;
      int steps = std::max(2, static_cast<int>(std::ceil(kSegments * sweep)));
      std::vector<ImVec2> pts;
      for (int i = 0; i <= steps; ++i) {
        float a = 2 * engine::kPi * sweep * static_cast<float>(i) / static_cast<float>(steps);
        pts.push_back(map({0.5f + rx * std::sin(a), 0.5f + ry * std::cos(a)}));
      }
      bool closed = sweep >= 1;
      if (closed) pts.pop_back();
      dl.AddPolyline(pts.data(), static_cast<int>(pts.size()), col, closed ? ImDrawFlags_Closed : ImDrawFlags_None, thickness);
      break;
    }
    case engine::SpriteKind::Mesh: {
      // Shared edges of the sprite's triangles must not show, so no anti-aliased fringes here.
      ImDrawListFlags saved = dl.Flags;
      dl.Flags &= ~ImDrawListFlags_AntiAliasedFill;
      for (const engine::SpriteTriangle& t : sprite->triangles) {
        Poly tri = {t.a, t.b, t.c};
        if (cross(t.b - t.a, t.c - t.a) < 0) std::swap(tri[1], tri[2]);
        Color shaded{std::clamp(color.r * t.shade, 0.0f, 1.0f), std::clamp(color.g * t.shade, 0.0f, 1.0f),
                     std::clamp(color.b * t.shade, 0.0f, 1.0f), color.a};
        fillClipped(tri, toU32(shaded));
      }
      dl.Flags = saved;
      break;
    }
    case engine::SpriteKind::RoundedRect:
      break;
  }
}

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

int CanvasDrawer::draw(engine::World& world, int width, int height, float dt, const std::string& overlay) {
  if (!ready_ || width <= 0 || height <= 0) return 0;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  io.DeltaTime = std::max(dt, 1e-4f);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList& dl = *ImGui::GetBackgroundDrawList();

  const std::vector<CanvasElement>* elements = nullptr;
  if (auto* canvas = world.system<engine::CanvasSystem>()) {
    canvas->setScreenSize(static_cast<float>(width), static_cast<float>(height));
    elements = &canvas->layout();
  } else {
    engine::layoutCanvases(world, static_cast<float>(width), static_cast<float>(height), fallbackLayout_);
    elements = &fallbackLayout_;
  }
  for (const CanvasElement& e : *elements) {
    if (e.image) drawImage(dl, e);
    if (e.text) drawText(dl, e);
  }

  if (!overlay.empty()) {
    ImFont* f = font(18, false);
    ImVec2 size = f->CalcTextSizeA(18, FLT_MAX, 0, overlay.c_str());
    dl.AddRectFilled({4, 4}, {12 + size.x, 10 + size.y}, IM_COL32(0, 0, 0, 150), 4);
    dl.AddText(f, 18, {8, 7}, IM_COL32(255, 255, 255, 255), overlay.c_str());
  }

  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  int calls = 0;
  for (int i = 0; i < data->CmdListsCount; ++i)
    for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer)
      if (cmd.ElemCount > 0 && !cmd.UserCallback) ++calls;
  ImGui_ImplOpenGL3_RenderDrawData(data);
  return calls;
}

}  // namespace render
