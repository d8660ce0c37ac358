#pragma once
// The names of the level-wide broadcasts that change the music's mood, carried by
// ServicesDispatch as CallbackService channels.

namespace game {

/// A black gate raises HORROR_THEME after it sets the session's horror flag; every horror
/// listener reacts in registration order. The boss ending raises FINISH_STEP just before the
/// win, and every music gate fades out.
struct MusicBroadcasts {
    static constexpr const char* HORROR_THEME = "HorrorTheme";
    static constexpr const char* FINISH_STEP = "Finish";
};

} // namespace game
