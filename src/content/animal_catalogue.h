#pragma once

#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "state/saved_keys.h"

// The animals the player can own, per kind, in the order of the selection screens' model lists.
// The selection scene takes names and prices from here; the renderer takes the colours for the
// meshes it puts on the stands.
namespace content {

struct AnimalEntry {
  int index = 0;              // position in the kind's model list
  std::string_view name;      // shown on the selection screen; also the stand object's name
  int price = 0;              // coins; 0 for the free animal of the kind
  engine::Color body;         // main colour of the mesh
  engine::Color accent;       // belly, stripes, crest
};

/// The animals of one kind, index 0 first (free), dearer ones later.
const std::vector<AnimalEntry>& animalsOf(keys::Kind kind);

}  // namespace content
