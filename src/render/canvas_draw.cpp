/*
 * Draws a world's canvas elements through Dear ImGui's background draw list and its OpenGL 3
 * backend. init sets up the ImGui context, the font faces and the backend; each draw then runs one
 * whole ImGui frame: layout, images and text, the focus frame, the optional overlay, then
 * rendering. ready_ is set at the end of a successful init; without it, draw and shutdown return
 * at once.
 */
#include "render/canvas_draw.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "platform/canvas/canvas.h"
#include "render/gl_clock.h"
#include "render/overlay_place.h"

namespace render {

using engine::CanvasElement;

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Baked sizes in pixels; text is drawn from the nearest one at or above its size.
constexpr float kFaceSizes[] = {18, 30, 48, 80};

}  // namespace

CanvasDrawer::CanvasDrawer() = default;
CanvasDrawer::~CanvasDrawer() = default;

bool CanvasDrawer::init(GlslDialect dialect, std::string& error) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;

  // Latin-1 plus a few symbols the interface uses.
  static ImVector<ImWchar> ranges;
  // The font atlas keeps a pointer to these ranges until it is built, so they are static, and
  // filled once even if init runs again.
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
  // Set although init succeeds: with a true result, the text is a warning.
  if (!haveFonts) error = std::string("fonts not found (") + kRegularFont + "); using the built-in font";
  ready_ = true;
  return true;
}

void CanvasDrawer::shutdown() {
  if (!ready_) return;
  // The backend goes first, since it keeps its state in the ImGui context.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
  faces_.clear();
  ready_ = false;
}

void CanvasDrawer::drawFocus(ImDrawList& dl, engine::World& world, const std::vector<CanvasElement>& elements) {
  auto* canvas = world.system<engine::CanvasSystem>();
  if (!canvas || !canvas->focus().shown(world)) return;
  for (const CanvasElement& e : elements) {
    if (e.object != canvas->focus().focused()) continue;
    // A bright cyan frame a little outside the control, over everything drawn before it: no
    // other part of the menus uses that colour.
    constexpr float kOut = 6;
    engine::Rect r = e.bounds();
    ImVec2 lo{r.x - kOut, r.y - kOut}, hi{r.x + r.width + kOut, r.y + r.height + kOut};
    float round = std::min(r.width, r.height) * 0.25f;
    // Both strokes follow the same outline, so the 9-pixel dark one shows 2 pixels on either side
    // of the 5-pixel cyan one.
    dl.AddRect(lo, hi, IM_COL32(0, 0, 0, 160), round, 0, 9);
    dl.AddRect(lo, hi, IM_COL32(64, 224, 255, 255), round, 0, 5);
    return;
  }
}

// Relies on faces_ being non-empty and in ascending size. A face may be enlarged slightly: 20
// pixels needs at least 17, so the 18 face serves, while 22 needs 18.7 and takes the 30. Past the
// largest face, the last one is scaled up.
ImFont* CanvasDrawer::font(float pixels, bool bold) const {
  for (const Face& f : faces_)
    if (f.size >= pixels * 0.85f) return bold ? f.bold : f.regular;
  return bold ? faces_.back().bold : faces_.back().regular;
}

int CanvasDrawer::draw(engine::World& world, int width, int height, float dt, const std::string& overlay) {
  if (!ready_ || width <= 0 || height <= 0) return 0;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  // ImGui requires a time step above zero, so a paused or zero-length frame still passes a tiny
  // one.
  io.DeltaTime = std::max(dt, 1e-4f);
  glTimed(ImGui_ImplOpenGL3_NewFrame);  // the backend's GL work counts as the driver's
  ImGui::NewFrame();
  ImDrawList& dl = *ImGui::GetBackgroundDrawList();

  const std::vector<CanvasElement>* elements = nullptr;
  if (auto* canvas = world.system<engine::CanvasSystem>()) {
    // The size must be set before layout() is asked for the elements.
    canvas->setScreenSize(static_cast<float>(width), static_cast<float>(height));
    elements = &canvas->layout();
  } else {
    engine::layoutCanvases(world, static_cast<float>(width), static_cast<float>(height), fallbackLayout_);
    elements = &fallbackLayout_;
  }
  // Later commands cover earlier ones, so an element's text lies over its own image, and the focus
  // frame and overlay over all elements.
  for (const CanvasElement& e : *elements) {
    if (e.image) drawImage(dl, e);
    if (e.text) drawText(dl, e);
  }
  drawFocus(dl, world, *elements);

  if (!overlay.empty()) {
    ImFont* f = font(18, false);
    ImVec2 text = f->CalcTextSizeA(18, FLT_MAX, 0, overlay.c_str());
    // Kept off the HUD's own controls, so that the statistics never hide the coins or a button.
    engine::Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    // The padding is split evenly below: text 100 by 18 gets a box of 108 by 24, with the text 4
    // in and 3 down.
    engine::Rect box = overlayPlace(screen, {text.x + 8, text.y + 6}, shownRects(*elements, screen));
    dl.AddRectFilled({box.x, box.y}, {box.x + box.width, box.y + box.height}, IM_COL32(0, 0, 0, 150), 4);
    dl.AddText(f, 18, {box.x + 4, box.y + 3}, IM_COL32(255, 255, 255, 255), overlay.c_str());
  }

  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  int calls = 0;
  for (int i = 0; i < data->CmdListsCount; ++i)
    for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer)
      if (cmd.ElemCount > 0 && !cmd.UserCallback) ++calls;
  glTimed(ImGui_ImplOpenGL3_RenderDrawData, data);
  return calls;
}

}  // namespace render
