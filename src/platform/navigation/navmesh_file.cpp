// Baked tiles on disk: the tile cache's layers of each navmesh, so that a scene build skips the
// rasterizing. A file names the geometry and settings it was baked from by a hash; one baked
// from anything else is stale and is not used.
//
// Layout (little-endian, as the machines we build for): "STNAVTL1", the hash (8 bytes), the
// number of navmeshes (4); per navmesh the number of layers (4), then per layer its size (4)
// and its bytes, run-length coded: a count byte n, then n + 1 literal bytes when n < 128, or
// one byte repeated n - 125 times (3 to 130) when n >= 128.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/navigation/nav_native.h"

namespace engine::detail {

namespace {

constexpr char kMagic[8] = {'S', 'T', 'N', 'A', 'V', 'T', 'L', '1'};
constexpr uint32_t kMaxLayerBytes = 1 << 20;  // far more than a layer of 255 by 255 cells holds

void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

void put64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

void packRuns(const unsigned char* data, size_t size, std::string& out) {
  size_t i = 0;
  std::string literal;
  auto flush = [&] {
    for (size_t k = 0; k < literal.size(); k += 128) {
      size_t n = std::min<size_t>(128, literal.size() - k);
      out.push_back(static_cast<char>(n - 1));
      out.append(literal, k, n);
    }
    literal.clear();
  };
  while (i < size) {
    size_t run = 1;
    while (i + run < size && run < 130 && data[i + run] == data[i]) ++run;
    if (run >= 3) {
      flush();
      out.push_back(static_cast<char>(run + 125));
      out.push_back(static_cast<char>(data[i]));
    } else {
      literal.append(reinterpret_cast<const char*>(data + i), run);
    }
    i += run;
  }
  flush();
}

// Reads the file front to back; every read is checked against what is left.
struct Reader {
  const std::string& bytes;
  size_t at = 0;
  std::string error;

  bool fail(const std::string& what) {
    if (error.empty()) error = what + " at byte " + std::to_string(at);
    return false;
  }
  bool get32(uint32_t& v) {
    if (bytes.size() - at < 4) return fail("the file ends early");
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 4;
    return true;
  }
  bool get64(uint64_t& v) {
    if (bytes.size() - at < 8) return fail("the file ends early");
    v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 8;
    return true;
  }
  bool unpack(std::vector<unsigned char>& out, uint32_t size) {
    out.clear();
    out.reserve(size);
    while (out.size() < size) {
      if (at >= bytes.size()) return fail("the file ends early");
      unsigned n = static_cast<unsigned char>(bytes[at++]);
      size_t count = n < 128 ? n + 1 : n - 125;
      if (count > size - out.size()) return fail("a run overflows its layer");
      if (n < 128) {
        if (bytes.size() - at < count) return fail("the file ends early");
        out.insert(out.end(), bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + count));
        at += count;
      } else {
        if (at >= bytes.size()) return fail("the file ends early");
        out.insert(out.end(), count, static_cast<unsigned char>(bytes[at++]));
      }
    }
    return true;
  }
};

}  // namespace

BakedFile readBakedFile(const std::string& path, uint64_t hash, size_t navmeshes) {
  BakedFile result;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.state = BakedFile::State::Missing;
    return result;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Reader r{bytes, 0, {}};
  result.state = BakedFile::State::Bad;
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    result.error = "not a baked navmesh file";
    return result;
  }
  r.at = sizeof kMagic;
  uint64_t fileHash = 0;
  uint32_t count = 0;
  if (!r.get64(fileHash) || !r.get32(count)) return result.error = r.error, result;
  if (fileHash != hash) {
    result.state = BakedFile::State::Stale;
    return result;
  }
  if (count != navmeshes) {
    result.error = "holds " + std::to_string(count) + " navmeshes, not " + std::to_string(navmeshes);
    return result;
  }
  result.layers.resize(count);
  for (auto& layers : result.layers) {
    uint32_t n = 0;
    if (!r.get32(n)) return result.error = r.error, result;
    if (n > (bytes.size() - r.at) / 6) return result.error = "a layer count of " + std::to_string(n) + " is more than the file holds at byte " + std::to_string(r.at), result;
    layers.resize(n);
    for (auto& layer : layers) {
      uint32_t size = 0;
      if (!r.get32(size)) return result.error = r.error, result;
      if (size < sizeof(dtTileCacheLayerHeader) || size > kMaxLayerBytes) {
        r.fail("a layer of " + std::to_string(size) + " bytes");
        return result.error = r.error, result;
      }
      if (!r.unpack(layer, size)) return result.error = r.error, result;
      dtTileCacheLayerHeader header;
      std::memcpy(&header, layer.data(), sizeof header);
      // A plain layer holds its header, then heights, areas and connections, a byte a cell each.
      const size_t cells = static_cast<size_t>(header.width) * header.height;
      const size_t headerSize = (sizeof header + 3) & ~size_t{3};
      if (header.magic != DT_TILECACHE_MAGIC || header.version != DT_TILECACHE_VERSION ||
          size != headerSize + cells * 3 || header.minx > header.maxx || header.maxx >= header.width ||
          header.miny > header.maxy || header.maxy >= header.height || header.tx < 0 || header.ty < 0 ||
          header.tlayer < 0) {
        r.fail("a layer that is not a whole tile layer");
        return result.error = r.error, result;
      }
    }
  }
  if (r.at != bytes.size()) {
    r.fail("bytes after the last layer");
    return result.error = r.error, result;
  }
  result.state = BakedFile::State::Fresh;
  return result;
}

bool writeBakedFile(const std::string& path, uint64_t hash, const std::vector<const NavState*>& states,
                    std::string& error) {
  std::string out(kMagic, sizeof kMagic);
  put64(out, hash);
  put32(out, static_cast<uint32_t>(states.size()));
  for (const NavState* s : states) {
    std::vector<const dtCompressedTile*> tiles;
    if (s->cache)
      for (int i = 0; i < s->cache->getTileCount(); ++i)
        if (const dtCompressedTile* t = s->cache->getTile(i); t->header) tiles.push_back(t);
    put32(out, static_cast<uint32_t>(tiles.size()));
    for (const dtCompressedTile* t : tiles) {
      put32(out, static_cast<uint32_t>(t->dataSize));
      packRuns(t->data, static_cast<size_t>(t->dataSize), out);
    }
  }
  // Written beside and moved over, so that a run cut short leaves the old file whole.
  const std::string temporary = path + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file.flush()) {
      error = temporary + ": could not be written";
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = path + ": could not be replaced";
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace engine::detail
