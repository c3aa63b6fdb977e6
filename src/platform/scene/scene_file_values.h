#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/class_info.h"

// Reading the values of a scene file, each checked against what it should be (scene_file*.cpp only).
namespace engine::scene_file {

using Json = nlohmann::json;

/// Thrown inside the checker only; check() turns it into the returned error.
struct Fault {
  std::string entry;
  std::string problem;
};

[[noreturn]] void fail(std::string entry, std::string problem);
std::string inQuotes(std::string_view s);
/// "a bool", "a vector [x, y, z]", ...: what a field of `kind` takes.
const char* kindName(ValueKind kind);
/// Fails on a key of `j` that `allowed` does not name.
void onlyKeys(const Json& j, const std::string& at, std::initializer_list<std::string_view> allowed);
const Json& need(const Json& j, const std::string& at, const char* key);
/// Fails with "expected WHAT, got ..." unless `ok`.
void expect(bool ok, const Json& j, const std::string& at, const char* what);
std::string readString(const Json& j, const std::string& at);
Vec3 readVector(const Json& j, const std::string& at);
int readInt(const Json& j, const std::string& at);
/// A plain value of `kind` (not a reference); the caller has ruled out references.
Value readPlain(ValueKind kind, const Json& j, const std::string& at);

}  // namespace engine::scene_file
