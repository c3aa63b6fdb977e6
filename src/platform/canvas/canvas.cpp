/*
 * Works out canvas scale and rectangle placement, splits marked-up text into runs of one look, and
 * describes the canvas classes to the class registry. RectTransform keeps its anchored position in
 * the transform's local x and y, so the layout helpers and direct moves share one value.
 * richTextRuns starts from the caller's look and returns runs in text order, leaving markup it
 * does not accept as visible text.
 */
#include "platform/canvas/canvas.h"

#include <charconv>
#include <cmath>

#include "platform/canvas/canvas_fields.h"
#include "platform/core/float_chars.h"
#include "platform/core/class_info.h"
#include "platform/core/object.h"

namespace engine {

// Gives 1 when any size is zero or negative, which keeps the divisions and logarithms below
// defined.
float Canvas::scaleFactor(float screenWidth, float screenHeight) const {
  if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // Blend in log space, so a screen twice as wide and half as tall keeps scale 1 at 0.5.
  float w = std::log2(screenWidth / referenceResolution.x);
  float h = std::log2(screenHeight / referenceResolution.y);
  // 0 follows the width alone, 1 the height alone. At twice the reference width and equal height,
  // 0.5 gives 2^0.5, about 1.41.
  float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(w + (h - w) * t);
}

Vec2 RectTransform::anchoredPosition() const {
  Vec3 p = transform().localPosition();
  return {p.x, p.y};
}

// Reads the position first so that z survives the move.
void RectTransform::setAnchoredPosition(Vec2 position) {
  Vec3 p = transform().localPosition();
  p.x = position.x;
  p.y = position.y;
  transform().setLocalPosition(p);
}

void RectTransform::place(Vec2 anchor, Vec2 offset, Vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = size;
  setAnchoredPosition(offset);
}

void RectTransform::stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  // One inset for each of two opposite edges: an inset of 10 stores -20 on both axes.
  sizeDelta = {-2 * inset, -2 * inset};
  setAnchoredPosition({0, 0});
}

namespace {

// Takes #RRGGBB or #RRGGBBAA, with alpha 1 when left out: "#ff8000" gives 1, about 0.5, 0, 1.
// `out` is written only after every pair has parsed.
bool parseHexColor(std::string_view hex, Color& out) {
  if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return false;
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
    unsigned v = 0;
    auto [end, ec] = std::from_chars(hex.data() + 1 + i * 2, hex.data() + 3 + i * 2, v, 16);
    // The end check rejects a pair such as "1g", where from_chars stops after one digit without an
    // error.
    if (ec != std::errc{} || end != hex.data() + 3 + i * 2) return false;
    channels[i] = v / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace

// Keeps a stack of looks: an accepted opening tag pushes one, its closing tag pops it, and text
// takes the look on top. A tag left open lasts to the end of the text.
std::vector<TextRun> richTextRuns(std::string_view text, float fontSize, bool bold, Color color) {
  struct Look {
    std::string_view tag;
    TextRun run;
  };
  std::vector<Look> stack{{{}, {{}, fontSize, bold, color}}};
  std::vector<TextRun> runs;
  auto emit = [&](std::string_view s) {
    if (s.empty()) return;
    const TextRun& look = stack.back().run;
    // Neighbouring pieces with the same look join, so "a<b></b>c" gives a single run "ac".
    if (!runs.empty() && runs.back().fontSize == look.fontSize && runs.back().bold == look.bold &&
        runs.back().color == look.color) {
      runs.back().text += s;
    } else {
      runs.push_back({std::string(s), look.fontSize, look.bold, look.color});
    }
  };
  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find('<', i);
    if (open == std::string_view::npos) {
      emit(text.substr(i));
      break;
    }
    emit(text.substr(i, open - i));
    size_t close = text.find('>', open);
    if (close == std::string_view::npos) {
      emit(text.substr(open));
      break;
    }
    std::string_view tag = text.substr(open + 1, close - open - 1);
    bool understood = false;
    if (!tag.empty() && tag[0] == '/') {
      std::string_view name = tag.substr(1);
      // Only the innermost open tag can be closed. The size check protects the base look, whose
      // empty tag would otherwise match "</>".
      if (stack.size() > 1 && stack.back().tag == name) {
        stack.pop_back();
        understood = true;
      }
    } else {
      // Starts from a copy of the current look, so nested tags add to it and a rejected tag
      // changes nothing.
      TextRun look = stack.back().run;
      std::string_view name = tag.substr(0, tag.find('='));
      std::string_view arg = name.size() < tag.size() ? tag.substr(name.size() + 1) : std::string_view{};
      if (name == "b" && arg.empty()) {
        look.bold = true;
        understood = true;
      } else if (name == "size" && !arg.empty()) {
        float size = 0;
        auto [end, ec] = floatFromChars(arg.data(), arg.data() + arg.size(), size);
        // The whole argument must be a positive number, so "20px" and "0" are refused.
        understood = ec == std::errc{} && end == arg.data() + arg.size() && size > 0;
        look.fontSize = size;
      } else if (name == "color") {
        understood = parseHexColor(arg, look.color);
      }
      if (understood) stack.push_back({name, look});
    }
    if (!understood) emit(text.substr(open, close - open + 1));
    i = close + 1;
  }
  return runs;
}

namespace {

const Registration<Canvas> kCanvas([] {
  return ClassBuilder<Canvas>("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortOrder", &Canvas::sortOrder)
      .field("keyFocus", &Canvas::keyFocus)
      .build();
});
const Registration<RectTransform> kRectTransform([] {
  return ClassBuilder<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .build();
});
const Registration<Image> kImage([] {
  ClassInfo info = ClassBuilder<Image>("Image")
                       .field("color", &Image::color)
                       .field("sprite", &Image::sprite)
                       .field("raycastTarget", &Image::raycastTarget)
                       .field("preserveAspect", &Image::preserveAspect)
                       .build();
  addEnumField(info, "fillMethod", &Image::fillMethod,
               {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial", FillMethod::Radial}});
  // Goes through the getter and setter, so a value written by field name gets the same treatment
  // as one set from code.
  addAccessorField<Image, float>(info, "fillAmount", &Image::fillAmount, &Image::setFillAmount);
  return info;
});
const Registration<Text> kText([] {
  ClassInfo info = ClassBuilder<Text>("Text")
                       .field("text", &Text::text)
                       .field("fontSize", &Text::fontSize)
                       .field("color", &Text::color)
                       .field("bold", &Text::bold)
                       .field("wrap", &Text::wrap)
                       .field("raycastTarget", &Text::raycastTarget)
                       .build();
  addEnumField(info, "alignment", &Text::alignment,
               {{"TopLeft", TextAlign::TopLeft}, {"Top", TextAlign::Top}, {"TopRight", TextAlign::TopRight},
                {"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right},
                {"BottomLeft", TextAlign::BottomLeft}, {"Bottom", TextAlign::Bottom}, {"BottomRight", TextAlign::BottomRight}});
  return info;
});

}  // namespace

}  // namespace engine
