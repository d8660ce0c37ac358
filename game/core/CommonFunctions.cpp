#include "game/core/CommonFunctions.h"

#include <bit>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

namespace {
constexpr float RAD_TO_DEG = 57.29578f;
}

std::string CommonFunctions::HighlightText(std::string_view str, std::string_view color) {
    const std::string open = "<color=" + std::string(color) + ">";
    std::string withOpen;
    for (char c : str) {
        if (c == '[')
            withOpen += open;
        else
            withOpen += c;
    }
    // The closing pass runs after the opening one, as the colour name could itself hold "]".
    std::string out;
    for (char c : withOpen) {
        if (c == ']')
            out += "</color>";
        else
            out += c;
    }
    return out;
}

void CommonFunctions::SetRootThenDontDestroy(engine::GameObject* object) {
    if (object == nullptr || object->IsDestroyed()) {
        engine::Log::Error("SetRootThenDontDestroy called without a live object");
        return;
    }
    object->GetTransform().SetParent(nullptr, true);
    object->GetWorld().GetRuntime().Scenes().DontDestroyOnLoad(object);
}

float CommonFunctions::Angle(glm::vec3 from, glm::vec3 to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f)
        return 0.0f;
    float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * RAD_TO_DEG;
}

float CommonFunctions::GetAngle360(glm::vec3 from, glm::vec3 to) {
    float angle = Angle(from, to);
    return Angle(to, glm::vec3(1.0f, 0.0f, 0.0f)) > 90.0f ? 360.0f - angle : angle;
}

bool CommonFunctions::IsInLayerMask(int layer, int32_t layerMask) {
    if (layer < 0 || layer > 31)
        return false;
    uint32_t bits = static_cast<uint32_t>(layerMask) & (1u << static_cast<unsigned>(layer));
    return static_cast<int32_t>(bits) > 0;
}

bool CommonFunctions::IsInLayerMask(const engine::GameObject& object, int32_t layerMask) {
    return IsInLayerMask(object.Layer(), layerMask);
}

int CommonFunctions::LayerMaskToLayer(int32_t layerMask) {
    uint32_t bits = static_cast<uint32_t>(layerMask);
    if (bits == 0) {
        engine::Log::Error("Invalid LayerMask.");
        return 0;
    }
    return std::countr_zero(bits);
}

engine::Random* CommonFunctions::SharedRandom() {
    if (engine::Runtime* runtime = engine::Runtime::Current())
        return &runtime->GetRandom();
    engine::Log::Error("CommonFunctions: no running engine for the shared random generator");
    return nullptr;
}

} // namespace game
