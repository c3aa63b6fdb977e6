#pragma once

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/canvas/canvas.h"

namespace render {

/// A canvas colour as ImGui packs it, each channel clamped to 0..1.
inline ImU32 toU32(engine::Color c) {
  auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

}  // namespace render
