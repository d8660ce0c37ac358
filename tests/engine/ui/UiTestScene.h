#pragma once
// Shared test scaffolding: a headless runtime with the UI system and helpers to build canvases.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;
/// The UI picture component (engine::Image is the CPU picture).
using UiImage = engine::ui::Image;

/// The default 540 x 960 screen with canvases designed at 1080 x 1920: one canvas unit is half
/// a pixel, which every test's pixel figures take into account.
class UiScene : public ::testing::Test {
protected:
    Runtime rt;
    UiSystem* ui = rt.AddSystem(std::make_unique<UiSystem>(rt));

    GameObject* MakeCanvas(const std::string& name, int sortOrder) {
        GameObject* go = rt.GetWorld().CreateGameObject(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->sortingOrder = sortOrder;
        return go;
    }
    /// A child rectangle anchored at the parent's centre.
    RectTransform* MakeRect(GameObject* parent, const std::string& name, glm::vec2 size,
                            glm::vec2 position = {0, 0}) {
        GameObject* go = rt.GetWorld().CreateGameObject(name);
        go->GetTransform().SetParent(&parent->GetTransform(), false);
        auto* r = go->AddComponent<RectTransform>();
        r->sizeDelta = size;
        r->SetAnchoredPosition(position);
        return r;
    }
    Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 size, glm::vec2 position,
                       int* clicks) {
        RectTransform* r = MakeRect(parent, name, size, position);
        r->Owner().AddComponent<UiImage>();
        auto* b = r->Owner().AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    DrawList Draw() {
        DrawList list;
        ui->BuildOverlay(list, rt.GetScreen().Width(), rt.GetScreen().Height());
        return list;
    }
};

/// Total area in pixels of a draw list's triangles.
inline float Area(const DrawList& list) {
    float area = 0;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const glm::vec3& a = list.vertices[list.indices[i]].position;
        const glm::vec3& b = list.vertices[list.indices[i + 1]].position;
        const glm::vec3& c = list.vertices[list.indices[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

} // namespace uitest
