#include "game/level/StageDataLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/core/Resources.h"
#include "game/core/GameConstants.h"

namespace game {

namespace fs = std::filesystem;

namespace {

void LogMalformed(std::string_view path, const fs::path& file, std::string_view reason) {
    engine::Log::Error("Stage data '" + std::string(path) + "' (" + file.string() +
                       ") is malformed: " + std::string(reason));
}

std::string JoinPaths(const std::vector<std::string>& paths) {
    std::string out;
    for (const std::string& p : paths) {
        if (!out.empty())
            out += ", ";
        out += p;
    }
    return out;
}

// The first content rule a well-formed text can still break; empty when there is none.
std::string CheckContent(const StageData& data) {
    const auto& segments = data.GetRoadSegments();
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i].Length < 0)
            return "road segment " + std::to_string(i) + " has the negative length " +
                   std::to_string(segments[i].Length);
    return {};
}

// Hand-written levels may give an object's record as a JSON object on the entry's line rather
// than as escaped text; the objects still receive the compact text they always import.
void InlineObjectRecords(engine::Json& json) {
    if (!json.is_object())
        return;
    auto list = json.find("stageObjectsDataList");
    if (list == json.end() || !list->is_array())
        return;
    for (engine::Json& entry : *list) {
        if (!entry.is_object())
            continue;
        auto record = entry.find("ObjectData");
        if (record != entry.end() && record->is_object())
            *record = engine::DumpJsonCompact(*record);
    }
}

} // namespace

StageDataReadResult ReadStageData(const engine::Resources& resources, std::string_view path, StageData& out) {
    out = StageData{};
    std::optional<fs::path> file = resources.Resolve(path, ".json");
    if (!file)
        return StageDataReadResult::Missing;
    // Something under the level's name that is not a file (a folder, a pipe) is a broken level,
    // not a missing one: say so rather than quietly playing another.
    std::error_code ec;
    const fs::file_status status = fs::status(*file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        LogMalformed(path, *file, fs::is_directory(status) ? "it is a folder, not a file" : "it is not a regular file");
        return StageDataReadResult::Malformed;
    }
    if (!resources.HasJson(path))
        return StageDataReadResult::Missing;

    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        LogMalformed(path, *file, "the file cannot be opened");
        return StageDataReadResult::Malformed;
    }
    std::stringstream text;
    text << in.rdbuf();

    engine::Json json;
    std::string error;
    if (!engine::ParseJsonText(text.str(), json, error)) {
        LogMalformed(path, *file, error);
        return StageDataReadResult::Malformed;
    }
    InlineObjectRecords(json);
    StageData data;
    engine::JsonReadReport report;
    bool fits = false;
    try {
        fits = engine::JsonCodec<StageData>::Read(json, data, report);
    } catch (const std::exception& ex) {
        LogMalformed(path, *file, ex.what());
        return StageDataReadResult::Malformed;
    }
    if (!fits) {
        LogMalformed(path, *file, std::string("the text is a JSON ") + json.type_name() + ", not an object");
        return StageDataReadResult::Malformed;
    }
    // A half-read level would play as a different level: wrong kinds are not skipped here.
    if (!report.Ignored().empty()) {
        LogMalformed(path, *file, "wrong kind of value at " + JoinPaths(report.Ignored()));
        return StageDataReadResult::Malformed;
    }
    if (std::string problem = CheckContent(data); !problem.empty()) {
        LogMalformed(path, *file, problem);
        return StageDataReadResult::Malformed;
    }
    out = std::move(data);
    return StageDataReadResult::Loaded;
}

std::string StageDataPath(int stageID) {
    return GameConstants::STAGEDATA_PATH() + std::to_string(stageID);
}

StageData LoadStageData(const engine::Resources& resources, int stageID, int* builtStageID) {
    auto report = [builtStageID](int id) {
        if (builtStageID != nullptr)
            *builtStageID = id;
    };
    StageData data;
    StageDataReadResult asked = ReadStageData(resources, StageDataPath(stageID), data);
    if (asked == StageDataReadResult::Loaded) {
        report(stageID);
        return data;
    }
    // A malformed level has logged its own error; a missing one stays silent by design.
    StageDataReadResult zero = stageID == 0 ? asked : ReadStageData(resources, StageDataPath(0), data);
    if (zero == StageDataReadResult::Loaded) {
        report(0);
        return data;
    }
    if (zero == StageDataReadResult::Missing)
        engine::Log::Error("Stage data '" + StageDataPath(0) +
                           "' not found: the level is built without road, ending or objects");
    report(-1);
    return StageData{};
}

} // namespace game
