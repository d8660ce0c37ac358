#pragma once
// Lets the game load clips by resource path ("Sound/coin") through Resources.

#include <string>

namespace engine {

class Resources;

/// Registers the AudioClip loader for `<assets>/<path><extension>` files, so that
/// `resources.Load<AudioClip>("Sound/coin")` decodes the clip once and shares it. The clip is
/// named by its resource path. A missing or unreadable file gives null after one error.
void RegisterAudioClipLoader(Resources& resources, std::string extension = ".wav");

} // namespace engine
