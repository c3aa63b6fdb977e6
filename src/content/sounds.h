#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/audio.h"

class AudioHandler;

namespace content {

/// Names of every clip the game makes: the sound catalogue's clips ("DinosaurSound", "bgMusic",
/// "buttonClick", "MetalFenceClip", ...), in the catalogue's order.
const std::vector<std::string_view>& soundNames();

/// The clip called `name`, kept for the run; null for a name that is not in soundNames(). Its
/// length is known at once; its samples are synthesised the first time they are read (a voice
/// on a real device reads them; a silent one never does). Safe from any thread.
engine::ClipRef sound(std::string_view name);

/// A fresh clip, without the cache (for measuring and tests), not made until its samples are
/// read; null for an unknown name.
engine::ClipRef synthesise(std::string_view name);

/// A scene's sound catalogue: an object "AudioHandler" under `parent` carrying the catalogue
/// component with every clip set. Call it while the scene is being built.
AudioHandler& makeSoundCatalogue(engine::World& world, engine::GameObject* parent = nullptr);

}  // namespace content
