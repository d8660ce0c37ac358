#pragma once
// Shared pieces of the level tests: a scratch assets folder per test, and a small track object
// that implements the stage-object contract with its own record.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonRecord.h"
#include "game/level/IStageObject.h"

namespace level_test {

namespace fs = std::filesystem;

/// A fresh, empty assets folder named after the running test.
inline fs::path ScratchAssets(const std::string& suite) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path root = fs::path(CROWDRUN_TEST_BINARY_DIR) / suite / info->name();
    fs::remove_all(root);
    fs::create_directories(root);
    return root;
}

inline void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

/// The record of the test marker: placement first, as every track object's record.
struct MarkerRecord {
    glm::vec3 Postion{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float Size = 2.0f;
    std::string Label = "default";

    template <class V>
    void Visit(V& v) {
        v("Postion", Postion);
        v("Rotation", Rotation);
        v("Size", Size);
        v("Label", Label);
    }
};

/// A track object for tests: reads its record, places itself, and notes whether the record
/// arrived before its first frame.
class Marker : public engine::Component, public game::IStageObject {
public:
    std::string objectID = "Marker";
    bool ignoreSave = false;
    MarkerRecord record;
    int importCount = 0;
    bool startedBeforeImport = false;
    bool started = false;

    void Start() override { started = true; }

    void ImportData(const std::string& data) override {
        ++importCount;
        startedBeforeImport = started;
        engine::ReadJsonText(data, record, "marker record");
        GetTransform().SetPosition(record.Postion);
        GetTransform().SetRotation(record.Rotation);
    }
    void ExportData(std::optional<std::string>& id, std::optional<std::string>& data) override {
        if (ignoreSave) {
            id.reset();
            data.reset();
            return;
        }
        record.Postion = GetTransform().Position();
        record.Rotation = GetTransform().Rotation();
        id = objectID;
        data = engine::WriteJsonText(record);
    }
};

} // namespace level_test
