/*
 * Builds the error lines with which the record import reports a member or a whole record it could
 * not use.
 */
#include "game/track/TrackRecord.h"

#include "game/level/PlaySceneController.h"

namespace game {

std::string TrackRecordLevelName() {
    // Looked up at each call, so the line names the level built at that moment; without a play
    // session it begins "Level ?:".
    if (PlaySceneController* session = PlaySceneController::Instance())
        return std::to_string(session->BuiltLevel());
    return "?";
}

void LogTrackRecordMember(std::string_view objectID, std::string_view member, std::string_view why) {
    engine::Log::Error("Level " + TrackRecordLevelName() + ": object '" + std::string(objectID) +
                       "' member " + std::string(member) + ": " + std::string(why) +
                       "; kept its value");
}

void LogTrackRecordUnreadable(std::string_view objectID, std::string_view why) {
    engine::Log::Error("Level " + TrackRecordLevelName() + ": object '" + std::string(objectID) +
                       "' has an unreadable record (" + std::string(why) + "); kept its values");
}

} // namespace game
