#include "game/content/GateTemplates.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/ui/WorldText.h"
#include "game/core/GameConstants.h"
#include "game/track/GateVisualController.h"
#include "game/track/MultiplierGate.h"

namespace game {

namespace {

constexpr float DEFAULT_GATE_WIDTH = 6.0f;
constexpr float POST_HEIGHT = 4.2f;
constexpr float POST_THICKNESS = 0.3f;
constexpr float PANEL_HEIGHT = 3.6f;
constexpr float LABEL_HEIGHT = 2.4f;
constexpr float LABEL_SIZE = 1.8f;

struct GateArt {
    std::shared_ptr<engine::Mesh> post = engine::shapes::Box({POST_THICKNESS, POST_HEIGHT, POST_THICKNESS});
    std::shared_ptr<engine::Mesh> panel = engine::shapes::Box({DEFAULT_GATE_WIDTH, PANEL_HEIGHT, 0.05f});
    std::shared_ptr<engine::Material> frame;
    std::shared_ptr<engine::Material> glass;
};

std::shared_ptr<GateArt> BuildGateArt() {
    auto art = std::make_shared<GateArt>();
    art->frame = std::make_shared<engine::Material>("GateFrame");
    art->frame->SetColor(engine::ColorProperty::Main, engine::Color(0.85f, 0.9f, 1.0f));
    art->glass = std::make_shared<engine::Material>("GatePanel", engine::ShaderKind::Unlit);
    art->glass->blend = engine::BlendMode::Alpha;
    art->glass->doubleSided = true;
    art->glass->SetColor(engine::ColorProperty::Main, engine::Color(0.2f, 0.55f, 1.0f, 0.45f));
    return art;
}

engine::GameObject* Child(engine::World& world, engine::GameObject& parent, const char* name,
                          const glm::vec3& localPosition) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->GetTransform().SetParent(&parent.GetTransform(), false);
    go->GetTransform().SetLocalPosition(localPosition);
    return go;
}

engine::GameObject* BuildMultiplierGate(engine::Runtime& rt, const GateArt& art) {
    engine::World& world = rt.GetWorld();
    engine::GameObject* root = world.CreateGameObject(GateTemplateIds::MULTIPLIER_GATE);
    auto* gate = root->AddComponent<MultiplierGate>();
    gate->_objectID = GateTemplateIds::MULTIPLIER_GATE;

    engine::GameObject* visualObject = Child(world, *root, "GateVisual", glm::vec3(0.0f));
    auto* visual = visualObject->AddComponent<GateVisualController>();
    visual->_defaultGateSize = DEFAULT_GATE_WIDTH;
    // The trigger sits on the root, next to the gate that answers its contacts.
    auto* trigger = root->AddComponent<engine::BoxCollider>();
    trigger->SetCenter({0.0f, 0.5f * GateVisualController::TRIGGER_HEIGHT, 0.0f});
    trigger->SetTrigger(true);
    visual->_mainGateCollider = trigger;

    // Posts stand on the road: their pivot is at the foot, the mesh half its height above.
    auto post = [&](const char* name, float x) {
        engine::GameObject* column = Child(world, *visualObject, name, {x, 0.0f, 0.0f});
        engine::GameObject* mesh = Child(world, *column, "Mesh", {0.0f, 0.5f * POST_HEIGHT, 0.0f});
        mesh->AddComponent<engine::MeshRenderer>(art.post, art.frame);
        return column;
    };
    visual->_leftColum = post("LeftColumn", -0.5f * DEFAULT_GATE_WIDTH);
    visual->_rightColum = post("RightColumn", 0.5f * DEFAULT_GATE_WIDTH);
    engine::GameObject* face = Child(world, *visualObject, "MiddleFace", {0.0f, 0.5f * PANEL_HEIGHT, 0.0f});
    face->AddComponent<engine::MeshRenderer>(art.panel, art.glass);
    visual->_middleFace = face;

    engine::GameObject* label = Child(world, *visualObject, "ValueText", {0.0f, LABEL_HEIGHT, -0.1f});
    auto* text = label->AddComponent<engine::ui::WorldText>();
    text->size = LABEL_SIZE;
    text->color = engine::Color::White();
    visual->SetGateSize(1.0f);
    return root;
}

} // namespace

void RegisterGateTemplates(engine::Resources& resources) {
    std::shared_ptr<GateArt> art = BuildGateArt();
    resources.RegisterTemplate(std::string(GameConstants::STAGEOBJECT_PATH) +
                                   GateTemplateIds::MULTIPLIER_GATE,
                               [art](engine::Runtime& rt) { return BuildMultiplierGate(rt, *art); });
}

} // namespace game
