/*
 * Turns a level's stage data into a list of findings a level designer can read. CheckLevel
 * resolves and reads the file, returning a single finding when that fails, and otherwise passes
 * the parsed data to CheckData, which can also be called directly. CheckData walks the road
 * segments first, because the total length and the gaps collected there decide whether an object
 * stands on the road. The objects then mark the gaps they carry the crowd over, and the gaps left
 * unmarked are reported last.
 */
#include "game/checker/LevelLint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Resources.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "game/core/GameConstants.h"
#include "game/level/StageData.h"
#include "game/level/StageDataLoader.h"

namespace game {

namespace {

// Objects that carry the crowd over a gap in the road, and how far before the gap they may start.
bool CrossesGaps(const std::string& id) {
    return id == "Bridge" || id == "OpenableBridge" || id == "JumpPad";
}

// Rounds to one decimal and trims what carries no information: 12.34 becomes "12.300000" and then
// "12.3". The decimal point stops the trimming of zeros, so 120 goes through "120." and comes out
// as "120", not "12".
std::string Number(float value) {
    std::string text = std::to_string(std::lround(value * 10.0f) / 10.0);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// World z span of one gap. Gaps are appended in road order, so the last entry is the one farthest
// along.
struct Gap {
    float zFrom, zTo;
};

} // namespace

std::vector<LevelProblem> LevelLint::CheckLevel(const engine::Resources& resources, int stageID) {
    const std::string path = StageDataPath(stageID);
    // When nothing resolves, the plain path with ".json" stands in, so the finding still names a
    // file.
    std::optional<std::filesystem::path> resolved = resources.Resolve(path, ".json");
    const std::string file = resolved ? resolved->string() : path + ".json";
    if (!resources.HasJson(path))
        return {{file, "", "no stage data: the game would build level 0 instead"}};
    StageData data;
    // The capture has to exist before the read: the result only tells that loading failed, and the
    // reason is taken from the logged errors.
    engine::LogCapture log;
    const StageDataReadResult result = ReadStageData(resources, path, data);
    if (result != StageDataReadResult::Loaded) {
        std::string reason = "the file cannot be read";
        for (const auto& line : log.Lines())
            if (line.level == engine::LogLevel::Error) {
                // The first error decides the reason. The 14 skipped characters are the length of
                // the searched phrase, so "a.json is malformed: bad token" shortens to "malformed:
                // bad token"; change both together.
                const size_t at = line.message.find("is malformed: ");
                reason = at == std::string::npos ? line.message : "malformed: " + line.message.substr(at + 14);
                break;
            }
        return {{file, "", reason + " (the game would build level 0 instead)"}};
    }
    return CheckData(resources, data, file);
}

// An object yields at most one finding, since each failed check moves on to the next object. One
// rejected before the gap test marks no gap as crossed, so a misplaced bridge can also bring up a
// finding for the gap it was meant to span.
std::vector<LevelProblem> LevelLint::CheckData(const engine::Resources& resources, const StageData& data,
                                               const std::string& file) {
    std::vector<LevelProblem> out;
    auto report = [&](std::string object, std::string reason) { out.push_back({file, std::move(object), std::move(reason)}); };

    // The road, and the gaps in it (no segment, or a segment nobody can lay).
    std::vector<Gap> gaps;
    float length = 0.0f;
    const auto& segments = data.GetRoadSegments();
    // A gap still adds its length, which keeps later z positions right: lengths 10, 5 and 20 with
    // an unnamed middle segment give a gap from 10 to 15 and a road of 35.
    for (size_t i = 0; i < segments.size(); ++i) {
        const float l = static_cast<float>(segments[i].Length);
        const std::string name = "road segment " + std::to_string(i);
        // An empty name is an intended gap and passes without a finding here; only a name that has
        // no template is reported.
        if (!segments[i].Segment.empty() && !resources.HasTemplate(segments[i].Segment))
            report(name, "unknown segment '" + segments[i].Segment + "': it is laid as a gap");
        if (segments[i].Segment.empty() || !resources.HasTemplate(segments[i].Segment))
            gaps.push_back({length, length + l});
        length += l;
    }
    if (length <= 0.0f)
        report("", "ending unreachable: the road has no length");
    if (data.EndSegment.Segment.empty())
        report("ending", "ending unreachable: the level names no ending");
    else if (!resources.HasTemplate(data.EndSegment.Segment))
        report("ending", "ending unreachable: unknown ending '" + data.EndSegment.Segment + "'");
    // Catches a road whose last stretch is a gap. The closing loop leaves such a gap out, so it is
    // not reported twice.
    if (!gaps.empty() && gaps.back().zTo >= length && length > 0.0f)
        report("road segment " + std::to_string(segments.size() - 1),
               "ending unreachable: the road ends in a gap before the ending");

    // Runs parallel to the gaps: entry g belongs to gap g.
    std::vector<bool> crossed(gaps.size(), false);
    const auto& objects = data.GetStageObjectsData();
    for (size_t i = 0; i < objects.size(); ++i) {
        const StageObjectData& entry = objects[i];
        const std::string name = "object " + std::to_string(i) + " (" + entry.ObjectID + ")";
        if (!resources.HasTemplate(GameConstants::STAGEOBJECT_PATH + entry.ObjectID)) {
            report(name, "unknown identifier '" + entry.ObjectID + "': the object is left out");
            continue;
        }
        engine::Json record;
        std::string error;
        // Text that parses to something else, such as an array, is refused too, because the
        // lookups below need an object.
        if (!engine::ParseJsonText(entry.ObjectData, record, error) || !record.is_object()) {
            report(name, "record is not a JSON object" + (error.empty() ? std::string() : ": " + error));
            continue;
        }
        // Gates spell the placement "Position", the other records "Postion".
        const engine::Json* place = nullptr;
        // If a record has both spellings, the later key in this list wins. The pointer refers into
        // the record and is valid only as long as it lives.
        for (const char* key : {"Position", "Postion"})
            if (auto it = record.find(key); it != record.end() && it->is_object())
                place = &*it;
        const float x = place != nullptr ? place->value("x", 0.0f) : 0.0f;
        const float z = place != nullptr ? place->value("z", 0.0f) : 0.0f;
        if (place == nullptr) {
            report(name, "no placement: it would stand at the start of the road");
            continue;
        }
        // The finite test is needed because NaN compares false against each limit and would pass
        // as on the road. The edges themselves, such as x 6 or z 0, are accepted.
        if (!std::isfinite(x) || !std::isfinite(z) || std::fabs(x) > ROAD_HALF_WIDTH || z < 0.0f || z > length) {
            report(name, "off the road at x " + Number(x) + ", z " + Number(z) + " (the road is x -6 to 6, z 0 to " +
                             Number(length) + ")");
            continue;
        }
        if (entry.ObjectID == "OpenableBridge") {
            // The button must stand on the road before the drawbridge, or nobody lowers it.
            float bx = 0.0f, bz = -10.0f;
            // The button's place is relative to the bridge, 10 units before it if the record gives
            // none. A bridge at z 40 then has its button at z 30, while one at z 5 would put it at
            // -5 and is reported.
            if (auto it = record.find("ButtonLocalPostion"); it != record.end() && it->is_object()) {
                bx = it->value("x", 0.0f);
                bz = it->value("z", 0.0f);
            }
            if (std::fabs(x + bx) > ROAD_HALF_WIDTH || bz >= 0.0f || z + bz < 0.0f)
                report(name, "ending unreachable: its button at x " + Number(x + bx) + ", z " + Number(z + bz) +
                                 " is not on the road before the bridge");
        }
        bool overGap = false;
        for (size_t g = 0; g < gaps.size(); ++g) {
            // For a gap from 10 to 15, a carrier from z 7 to 15 counts, so one object can serve
            // several close gaps. The test for standing over the gap is strict: an object exactly
            // at 10 or 15 is still on the road.
            if (CrossesGaps(entry.ObjectID) && z >= gaps[g].zFrom - 3.0f && z <= gaps[g].zTo)
                crossed[g] = true;
            if (z > gaps[g].zFrom && z < gaps[g].zTo)
                overGap = true;
        }
        if (overGap && !CrossesGaps(entry.ObjectID))
            report(name, "off the road: it stands over the gap at z " + Number(z));
    }
    for (size_t g = 0; g < gaps.size(); ++g)
        if (!crossed[g] && gaps[g].zTo < length)
            report("road from z " + Number(gaps[g].zFrom) + " to " + Number(gaps[g].zTo),
                   "ending unreachable: a gap across the road with no bridge or jump pad");
    return out;
}

} // namespace game
