// Any bytes as a stage data file, read the way the level loader reads one: JSON text, then the
// record, with the reader's exceptions caught as the loader catches them.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "engine/json/JsonCodec.h"
#include "engine/json/JsonReadReport.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "game/level/StageData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    engine::Json json;
    std::string error;
    if (!engine::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), json, error))
        return 0;
    game::StageData stage;
    engine::JsonReadReport report;
    try {
        engine::JsonCodec<game::StageData>::Read(json, stage, report);
    } catch (const std::exception&) {
        return 0;
    }
    // What was read writes back as text that parses again.
    engine::Json again;
    if (!engine::ParseJsonText(engine::WriteJsonText(stage), again, error))
        __builtin_trap();
    return 0;
}
