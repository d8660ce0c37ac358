/*
 * Stateless helpers for display text, object lifetime, angles, layer masks and random numbers. The
 * text, angle and mask helpers work on their arguments alone, while the other two reach the engine
 * through an object's world or the current runtime. Unusable input is mostly logged and answered
 * with a fallback ("0", layer 0, a null pointer or no action) rather than an exception.
 */
#include "game/core/CommonFunctions.h"

#include <bit>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

namespace {
constexpr float RAD_TO_DEG = 57.29578f;

// `value` with `decimals` digits after the point, half away from zero, without the binary
// surprises of printf rounding (1.005 stays what the float holds).
std::string FixedPoint(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    long long scaled = std::llround(value * scale);
    bool negative = scaled < 0;
    unsigned long long magnitude =
        negative ? static_cast<unsigned long long>(-scaled) : static_cast<unsigned long long>(scaled);
    unsigned long long unit = static_cast<unsigned long long>(scale);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / unit);
    if (decimals > 0) {
        std::string fraction = std::to_string(magnitude % unit);
        text += "." + std::string(static_cast<size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}
} // namespace

// The range is chosen before rounding: 1234 gives "1.23k", but 9999 still takes two decimals and
// gives "10.00k". Negative values of any size fall in the first branch and get no suffix.
std::string CommonFunctions::GetConvertedNumberToString(float value) {
    if (!std::isfinite(value)) {
        engine::Log::Error("GetConvertedNumberToString: the value is not a number; showing 0");
        return "0";
    }
    if (value < 1000.0f)
        return FixedPoint(value, 0);
    float thousands = value / 1000.0f;
    if (value < 10000.0f)
        return FixedPoint(thousands, 2) + "k";
    if (value < 100000.0f)
        return FixedPoint(thousands, 1) + "k";
    return FixedPoint(thousands, 0) + "k";
}

// "[5] coins" with "red" becomes "<color=red>5</color> coins". Brackets are replaced singly,
// without checking that they pair up.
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
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * RAD_TO_DEG;
}

// Angle only spans 0 to 180, so a `to` with negative x is mirrored: from +Y, +X gives 90 and -X
// gives 270.
float CommonFunctions::GetAngle360(glm::vec3 from, glm::vec3 to) {
    float angle = Angle(from, to);
    return Angle(to, glm::vec3(1.0f, 0.0f, 0.0f)) > 90.0f ? 360.0f - angle : angle;
}

bool CommonFunctions::IsInLayerMask(int layer, int32_t layerMask) {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined.
    if (layer < 0 || layer > 31)
        return false;
    uint32_t bits = static_cast<uint32_t>(layerMask) & (1u << static_cast<unsigned>(layer));
    return static_cast<int32_t>(bits) > 0;
}

bool CommonFunctions::IsInLayerMask(const engine::GameObject& object, int32_t layerMask) {
    return IsInLayerMask(object.Layer(), layerMask);
}

// With several bits set the lowest wins: mask 12 gives layer 2. An empty mask returns 0, the same
// result as mask 1.
int CommonFunctions::LayerMaskToLayer(int32_t layerMask) {
    uint32_t bits = static_cast<uint32_t>(layerMask);
    if (bits == 0) {
        engine::Log::Error("Invalid LayerMask.");
        return 0;
    }
    return std::countr_zero(bits);
}

// Callers must check for null, which is returned when no runtime is current.
engine::Random* CommonFunctions::SharedRandom() {
    if (engine::Runtime* runtime = engine::Runtime::Current())
        return &runtime->GetRandom();
    engine::Log::Error("CommonFunctions: no running engine for the shared random generator");
    return nullptr;
}

} // namespace game
