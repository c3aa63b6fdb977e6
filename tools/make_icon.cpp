// Draws the game's icon, a dinosaur's three-toed footprint stamped on a warm tile, and writes it
// as a 256 x 256 PNG: make_icon OUT.png. The PNG is written by hand (stored, uncompressed
// deflate blocks), so the tool needs nothing but the standard library.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 256;
constexpr int kSamples = 4;  // per axis, for smooth edges

struct Rgba {
  float r, g, b, a;
};

Rgba over(Rgba top, Rgba under) {
  float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto mixc = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mixc(top.r, under.r), mixc(top.g, under.g), mixc(top.b, under.b), a};
}

/// Inside a rounded square of half-size `h` and corner radius `r`, centred on the tile.
bool inTile(float x, float y, float h, float r) {
  float dx = std::max(std::fabs(x) - (h - r), 0.0f), dy = std::max(std::fabs(y) - (h - r), 0.0f);
  return dx * dx + dy * dy <= r * r;
}

/// Inside an ellipse at (cx, cy) with radii (rx, ry), turned by `angle` radians.
bool inEllipse(float x, float y, float cx, float cy, float rx, float ry, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  float u = (x - cx) * c + (y - cy) * s, v = -(x - cx) * s + (y - cy) * c;
  return (u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1;
}

/// The footprint, `grow` wider all round (for its outline). Coordinates from -1 to 1, y down.
bool inFoot(float x, float y, float grow) {
  if (inEllipse(x, y, 0, 0.32f, 0.36f + grow, 0.3f + grow, 0)) return true;  // the pad
  constexpr float kToes[3][3] = {{-0.34f, -0.1f, -0.55f}, {0, -0.28f, 0}, {0.34f, -0.1f, 0.55f}};
  for (const auto& t : kToes)
    if (inEllipse(x, y, t[0], t[1], 0.13f + grow, 0.34f + grow, t[2])) return true;
  return false;
}

Rgba shade(float x, float y) {
  Rgba out{0, 0, 0, 0};
  if (!inTile(x, y, 0.96f, 0.28f)) return out;
  float t = (y + 1) / 2;  // the tile darkens towards the bottom
  out = {1.0f - 0.1f * t, 0.62f - 0.18f * t, 0.2f - 0.08f * t, 1};
  if (inFoot(x, y, 0.05f)) out = over({0.12f, 0.22f, 0.1f, 1}, out);
  if (inFoot(x, y, 0)) out = over({0.36f, 0.7f, 0.28f, 1}, out);
  return out;
}

uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  put32(png, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  put32(png, crc32(body.data(), body.size()));
}

std::vector<uint8_t> encodePng(const std::vector<uint8_t>& rgba, int w, int h) {
  std::vector<uint8_t> raw;  // each row starts with filter type 0
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgba.begin() + y * w * 4, rgba.begin() + (y + 1) * w * 4);
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  for (size_t at = 0; at < raw.size(); at += 65535) {
    size_t n = std::min<size_t>(65535, raw.size() - at);
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
  }
  put32(z, (b << 16) | a);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  put32(header, static_cast<uint32_t>(w));
  put32(header, static_cast<uint32_t>(h));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  return png;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon OUT.png\n");
    return 2;
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(kSize * kSize * 4));
  for (int py = 0; py < kSize; ++py)
    for (int px = 0; px < kSize; ++px) {
      Rgba sum{0, 0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          float x = ((static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / kSize) * 2 - 1;
          float y = ((static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / kSize) * 2 - 1;
          Rgba c = shade(x, y);
          sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
        }
      size_t at = static_cast<size_t>((py * kSize + px) * 4);
      float a = sum.a / (kSamples * kSamples);
      auto channel = [&](float premultiplied) {
        float v = sum.a > 0 ? premultiplied / sum.a : 0;
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
      };
      rgba[at] = channel(sum.r);
      rgba[at + 1] = channel(sum.g);
      rgba[at + 2] = channel(sum.b);
      rgba[at + 3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  std::vector<uint8_t> png = encodePng(rgba, kSize, kSize);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) {
    std::fprintf(stderr, "make_icon: %s: cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}
