/*
 * Turns parsed JSON values into engine values, checking the shape of each before reading it.
 * Callers pass `at`, the place of the value in its file, and a mismatch leaves through `fail` as a
 * thrown Fault carrying that place, so a reader that returns has succeeded. `readPlain` picks the
 * reader for a field's kind, and the vector, colour and rectangle readers check every element
 * before converting one. Nothing is kept between calls.
 */
#include "platform/scene/scene_file_values.h"

#include <climits>

namespace engine::scene_file {

[[noreturn]] void fail(std::string entry, std::string problem) { throw Fault{std::move(entry), std::move(problem)}; }

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

const char* kindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Bool: return "a bool";
    case ValueKind::Int: return "an int";
    case ValueKind::Float: return "a number";
    case ValueKind::String: return "a string";
    case ValueKind::Vector: return "a vector [x, y, z]";
    case ValueKind::Object: return "an object reference";
    case ValueKind::ComponentRef: return "a component reference";
    case ValueKind::List: return "a list";
    case ValueKind::Vector2: return "a 2-vector [x, y]";
    case ValueKind::Color: return "a colour [r, g, b, a]";
    case ValueKind::Rect: return "a rectangle [x, y, width, height]";
    case ValueKind::None: break;
  }
  // None ends up here, as would a value outside the enumerators.
  return "nothing";
}

void onlyKeys(const Json& j, const std::string& at, std::initializer_list<std::string_view> allowed) {
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || key == a;
    if (!known) fail(at + "/" + key, "unknown key " + inQuotes(key));
  }
}

// The reference points into `j`, so `j` must outlive it. The fault names the enclosing object,
// since a missing key has no place of its own.
const Json& need(const Json& j, const std::string& at, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) fail(at, std::string("missing \"") + key + "\"");
  return *it;
}

namespace {

const char* described(const Json& j) {
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_boolean()) return "a bool";
  if (j.is_array()) return "a list";
  if (j.is_object()) return "an object";
  return "null";
}

}  // namespace

void expect(bool ok, const Json& j, const std::string& at, const char* what) {
  if (!ok) fail(at, std::string("expected ") + what + ", got " + described(j));
}

std::string readString(const Json& j, const std::string& at) {
  expect(j.is_string(), j, at, "a string");
  return j.get<std::string>();
}

Vec3 readVector(const Json& j, const std::string& at) {
  bool ok = j.is_array() && j.size() == 3;
  // The size is settled first, and `ok` in the loop condition stops the indexing when `j` is no
  // list of three.
  for (size_t i = 0; ok && i < 3; ++i) ok = j[i].is_number();
  expect(ok, j, at, "a vector [x, y, z]");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

/// `n` numbers in a list, into `out`; fails as `what` otherwise.
void readNumbers(const Json& j, const std::string& at, size_t n, float* out, const char* what) {
  bool ok = j.is_array() && j.size() == n;
  for (size_t i = 0; ok && i < n; ++i) ok = j[i].is_number();
  expect(ok, j, at, what);
  for (size_t i = 0; i < n; ++i) out[i] = j[i].get<float>();
}

int readInt(const Json& j, const std::string& at) {
  bool ok = j.is_number_integer();
  // nlohmann stores non-negative parsed integers as unsigned. They are compared unsigned because
  // 18446744073709551615 read as int64_t would become -1 and pass for an int. A number written 3.0
  // is a float to the parser and is refused earlier.
  if (ok && j.is_number_unsigned()) ok = j.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX);
  if (ok && !j.is_number_unsigned()) ok = j.get<int64_t>() >= INT_MIN && j.get<int64_t>() <= INT_MAX;
  expect(ok, j, at, "an int");
  return static_cast<int>(j.get<int64_t>());
}

Value readPlain(ValueKind kind, const Json& j, const std::string& at) {
  switch (kind) {
    case ValueKind::Bool:
      expect(j.is_boolean(), j, at, "a bool");
      return j.get<bool>();
    case ValueKind::Int: return readInt(j, at);
    case ValueKind::Float:
      expect(j.is_number(), j, at, "a number");
      return j.get<float>();
    case ValueKind::String: return readString(j, at);
    case ValueKind::Vector: return readVector(j, at);
    case ValueKind::Vector2: {
      float v[2];
      readNumbers(j, at, 2, v, kindName(kind));
      return Vec2{v[0], v[1]};
    }
    case ValueKind::Color: {
      // An opaque colour may leave out its alpha.
      float c[4] = {0, 0, 0, 1};
      // With [1, 0, 0] three numbers are read and c[3] keeps its 1, giving {1, 0, 0, 1}. Any other
      // length, or a value that is no list, is held to four and fails with the colour message.
      readNumbers(j, at, j.is_array() && j.size() == 3 ? 3 : 4, c, kindName(kind));
      return Color{c[0], c[1], c[2], c[3]};
    }
    case ValueKind::Rect: {
      float r[4];
      readNumbers(j, at, 4, r, kindName(kind));
      return Rect{r[0], r[1], r[2], r[3]};
    }
    default: break;
  }
  // Object, ComponentRef, List and None arrive here. `fail` does not return, so no value is needed
  // after it.
  fail(at, "this field cannot be set from a scene file");
}

}  // namespace engine::scene_file
