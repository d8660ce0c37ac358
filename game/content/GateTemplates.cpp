/*
 * Builds the gates that stand across the road. Registration makes one set of meshes and materials,
 * and the template lambdas hold it by shared_ptr, so gates from different templates draw with the
 * same art. A builder creates the root and its gate component, then BuildGateFrame adds the
 * trigger, posts, panel and label and points the visual controller at them. The character gates
 * come from one function template, used for both the music and the black gate.
 */
#include "game/content/GateTemplates.h"

#include <algorithm>
#include <cmath>
#include <iterator>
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
#include "game/track/BlackGate.h"
#include "game/track/MultiplierGate.h"
#include "game/track/MusicGate.h"
#include "game/track/ScaleGate.h"

namespace game {

namespace {

// The post positions (x = -3 and 3), the panel mesh and the controller's _defaultGateSize all take
// this one value, so they stay in step when it changes.
constexpr float DEFAULT_GATE_WIDTH = 6.0f;
constexpr float POST_HEIGHT = 4.2f;
constexpr float POST_THICKNESS = 0.3f;
constexpr float PANEL_HEIGHT = 3.6f;
// Measured from the road: the panel spans 0 to 3.6 with its middle at 1.8, so the label sits in
// its upper half.
constexpr float LABEL_HEIGHT = 2.4f;
constexpr float LABEL_SIZE = 1.8f;

// The meshes are made by the member initialisers, but the materials stay null until BuildGateArt
// sets them, so gates need a GateArt that came from there.
struct GateArt {
    std::shared_ptr<engine::Mesh> post = engine::shapes::Box({POST_THICKNESS, POST_HEIGHT, POST_THICKNESS});
    std::shared_ptr<engine::Mesh> panel = engine::shapes::Box({DEFAULT_GATE_WIDTH, PANEL_HEIGHT, 0.05f});
    std::shared_ptr<engine::Material> frame;
    std::shared_ptr<engine::Material> glass;
    std::shared_ptr<engine::Material> shrink;
    std::shared_ptr<engine::Material> black;
};

// Declared ahead of its definition because BuildGateArt, just below, already calls it.
std::shared_ptr<engine::Material> PanelOf(const char* name, const engine::Color& color);

std::shared_ptr<GateArt> BuildGateArt() {
    auto art = std::make_shared<GateArt>();
    art->frame = std::make_shared<engine::Material>("GateFrame");
    art->frame->SetColor(engine::ColorProperty::Main, engine::Color(0.85f, 0.9f, 1.0f));
    // The panels are unlit and alpha-blended, while the frame keeps the Material constructor's
    // default shader kind.
    art->glass = std::make_shared<engine::Material>("GatePanel", engine::ShaderKind::Unlit);
    art->glass->blend = engine::BlendMode::Alpha;
    art->glass->doubleSided = true;
    art->glass->SetColor(engine::ColorProperty::Main, engine::Color(0.2f, 0.55f, 1.0f, 0.45f));
    art->shrink = PanelOf("ScaleGatePanel", engine::Color(0.65f, 0.2f, 0.95f, 0.5f));
    art->black = PanelOf("BlackGatePanel", engine::Color(0.02f, 0.02f, 0.03f, 0.85f));
    return art;
}

// Sets the parent before the local position, so the offset is read in the parent's space. The
// world creates the object, and the caller gets a plain pointer to it.
engine::GameObject* Child(engine::World& world, engine::GameObject& parent, const char* name,
                          const glm::vec3& localPosition) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->GetTransform().SetParent(&parent.GetTransform(), false);
    go->GetTransform().SetLocalPosition(localPosition);
    return go;
}

// Posts, panel, label and the root's trigger box of any gate; returns the visual controller.
GateVisualController* BuildGateFrame(engine::World& world, engine::GameObject& root, const GateArt& art,
                                     const std::shared_ptr<engine::Material>& panel, const std::string& label,
                                     const engine::Color& labelColor) {
    // What is seen hangs under this child, while the gate component and the trigger stay on the
    // root.
    engine::GameObject* visualObject = Child(world, root, "GateVisual", glm::vec3(0.0f));
    auto* visual = visualObject->AddComponent<GateVisualController>();
    visual->_defaultGateSize = DEFAULT_GATE_WIDTH;
    // The trigger sits on the root, next to the gate that answers its contacts.
    auto* trigger = root.AddComponent<engine::BoxCollider>();
    // The centre is half of TRIGGER_HEIGHT up, so a box of that height stands with its base at the
    // root's y = 0.
    trigger->SetCenter({0.0f, 0.5f * GateVisualController::TRIGGER_HEIGHT, 0.0f});
    trigger->SetTrigger(true);
    visual->_mainGateCollider = trigger;

    // Posts stand on the road: their pivot is at the foot, the mesh half its height above.
    auto post = [&](const char* name, float x) {
        engine::GameObject* column = Child(world, *visualObject, name, {x, 0.0f, 0.0f});
        engine::GameObject* mesh = Child(world, *column, "Mesh", {0.0f, 0.5f * POST_HEIGHT, 0.0f});
        mesh->AddComponent<engine::MeshRenderer>(art.post, art.frame);
        // The foot pivot is returned, not the mesh, so the controller's fields hold objects whose
        // origin is on the road. The mesh centre is 2.1 above it, which makes the post span 0 to
        // 4.2.
        return column;
    };
    visual->_leftColum = post("LeftColumn", -0.5f * DEFAULT_GATE_WIDTH);
    visual->_rightColum = post("RightColumn", 0.5f * DEFAULT_GATE_WIDTH);
    engine::GameObject* face = Child(world, *visualObject, "MiddleFace", {0.0f, 0.5f * PANEL_HEIGHT, 0.0f});
    face->AddComponent<engine::MeshRenderer>(art.panel, panel);
    visual->_middleFace = face;

    // The panel is 0.05 thick, so its face lies at z = -0.025; at -0.1 the text stands clear in
    // front of it instead of sinking into the glass.
    engine::GameObject* labelObject = Child(world, *visualObject, "ValueText", {0.0f, LABEL_HEIGHT, -0.1f});
    auto* text = labelObject->AddComponent<engine::ui::WorldText>();
    text->size = LABEL_SIZE;
    text->color = labelColor;
    text->text = label;
    // Comes last because the size concerns the collider, posts and face assigned above; a field
    // set after this call would miss it.
    visual->SetGateSize(1.0f);
    return visual;
}

// The label starts empty because the operation, the value and the width come from the level's
// record, not from the template.
engine::GameObject* BuildMultiplierGate(engine::Runtime& rt, const GateArt& art) {
    engine::World& world = rt.GetWorld();
    engine::GameObject* root = world.CreateGameObject(GateTemplateIds::MULTIPLIER_GATE);
    auto* gate = root->AddComponent<MultiplierGate>();
    gate->_objectID = GateTemplateIds::MULTIPLIER_GATE;
    BuildGateFrame(world, *root, art, art.glass, std::string(), engine::Color::White());
    return root;
}

// Makes a new material on each call, so callers that want gates to share one must keep the result
// and pass it on.
std::shared_ptr<engine::Material> PanelOf(const char* name, const engine::Color& color) {
    auto panel = std::make_shared<engine::Material>(name, engine::ShaderKind::Unlit);
    panel->blend = engine::BlendMode::Alpha;
    panel->doubleSided = true;
    panel->SetColor(engine::ColorProperty::Main, color);
    return panel;
}

// Each character's gate has its own hue, so a gate reads as that character's from afar.
engine::Color CharacterHue(size_t index) {
    // Stepping by the golden ratio's fraction spreads the hues, so neighbouring indices land far
    // apart on the colour wheel. The result is scaled to 0-6, one unit per sector: index 0 gives
    // 0.78, index 1 about 4.49.
    const float h = std::fmod(0.13f + 0.618034f * static_cast<float>(index), 1.0f) * 6.0f;
    // Strength of the channel that rises or falls within a sector. For h = 0.78 it is 1 - |0.78 -
    // 1| = 0.78, so sector 0 gives {1, 0.78, 0}.
    const float x = 1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f);
    const int sector = static_cast<int>(h);
    const float rgb[6][3] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
    // The clamp keeps the row inside the six-entry table whatever rounding does to h.
    const float* c = rgb[std::clamp(sector, 0, 5)];
    // Lifts each channel into 0.25-1, so no hue is fully dark in any channel: {1, 0.78, 0} becomes
    // (1, 0.835, 0.25). The alpha of 0.5 leaves the panel translucent.
    return engine::Color(0.25f + 0.75f * c[0], 0.25f + 0.75f * c[1], 0.25f + 0.75f * c[2], 0.5f);
}

// Works for a gate component that has an _objectID field. The same id names the root and fills
// that field, while the character's name is used only as the label.
template <class Gate>
engine::GameObject* BuildCharacterGate(engine::Runtime& rt, const GateArt& art, const std::string& id,
                                       const std::string& character,
                                       const std::shared_ptr<engine::Material>& panel, const engine::Color& labelColor) {
    engine::World& world = rt.GetWorld();
    engine::GameObject* root = world.CreateGameObject(id);
    auto* gate = root->AddComponent<Gate>();
    gate->_objectID = id;
    BuildGateFrame(world, *root, art, panel, character, labelColor);
    return root;
}

// Unlike the multiplier gate, its label is fixed here, since the template has a single effect.
engine::GameObject* BuildScaleGate(engine::Runtime& rt, const GateArt& art) {
    engine::World& world = rt.GetWorld();
    engine::GameObject* root = world.CreateGameObject(GateTemplateIds::SCALE_GATE);
    auto* gate = root->AddComponent<ScaleGate>();
    gate->_objectID = GateTemplateIds::SCALE_GATE;
    BuildGateFrame(world, *root, art, art.shrink, "SMALL", engine::Color(1.0f, 0.95f, 0.4f));
    return root;
}

} // namespace

// Each lambda copies the shared_ptr, so the art outlives this function for as long as a registered
// template still holds it.
void RegisterGateTemplates(engine::Resources& resources) {
    std::shared_ptr<GateArt> art = BuildGateArt();
    const std::string folder = GameConstants::STAGEOBJECT_PATH;
    resources.RegisterTemplate(folder + GateTemplateIds::MULTIPLIER_GATE,
                               [art](engine::Runtime& rt) { return BuildMultiplierGate(rt, *art); });
    resources.RegisterTemplate(folder + GateTemplateIds::SCALE_GATE,
                               [art](engine::Runtime& rt) { return BuildScaleGate(rt, *art); });
    // Registers two templates for each character; index 0 gives the ids "MusicGate_Bopper" and
    // "BlackGate_Bopper". The hue follows the index, so reordering CHARACTERS recolours the music
    // gates.
    for (size_t i = 0; i < std::size(GateTemplateIds::CHARACTERS); ++i) {
        const std::string character = GateTemplateIds::CHARACTERS[i];
        const std::string music = std::string(GateTemplateIds::MUSIC_GATE_PREFIX) + character;
        const std::string black = std::string(GateTemplateIds::BLACK_GATE_PREFIX) + character;
        // Made once here and captured, not made in the lambda, so every copy of this character's
        // music gate shares one material.
        auto panel = PanelOf("MusicGatePanel", CharacterHue(i));
        resources.RegisterTemplate(folder + music, [art, music, character, panel](engine::Runtime& rt) {
            return BuildCharacterGate<MusicGate>(rt, *art, music, character, panel, engine::Color::White());
        });
        // The black gates share one panel material from the art, so only the label tells one
        // character's from another's.
        resources.RegisterTemplate(folder + black, [art, black, character](engine::Runtime& rt) {
            return BuildCharacterGate<BlackGate>(rt, *art, black, character, art->black,
                                                 engine::Color(0.9f, 0.1f, 0.1f));
        });
    }
}

} // namespace game
