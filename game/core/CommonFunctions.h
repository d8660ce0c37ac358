#pragma once
// Small shared helpers: clamped list and map access with error lines, shuffles, colour and
// vector component edits, a full-circle angle, layer-mask tests, rich-text highlighting,
// keeping an object across scene changes and the short "k" numbers of the screens.

#include <algorithm>
#include <array>
#include <chrono>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"

namespace engine {
class GameObject;
}

namespace game {

/// All static. "Log an error" means one error line in the engine's debug log; the helpers
/// then return a safe value and the caller carries on.
class CommonFunctions {
public:
    /// The element at `index` if it lies in [0, count). Otherwise (logging
    /// "Error: array out of bound, index {index}" when `showError`): `defaultValue` for an
    /// empty list, the first element for a negative index, the last one for a too-large index.
    template <class T>
    static T GetIndexOrHighest(const std::vector<T>& list, int index, bool showError, T defaultValue) {
        return IndexOrHighest(std::span<const T>(list.data(), list.size()), index, showError,
                              std::move(defaultValue));
    }
    template <class T, size_t N>
    static T GetIndexOrHighest(const std::array<T, N>& array, int index, bool showError, T defaultValue) {
        return IndexOrHighest(std::span<const T>(array.data(), N), index, showError, std::move(defaultValue));
    }
    template <class T>
    static T GetIndexOrHighest(std::span<const T> array, int index, bool showError, T defaultValue) {
        return IndexOrHighest(array, index, showError, std::move(defaultValue));
    }

    /// 1-based access with clamping: GetIndexOrHighest(list, id - 1, true, T{}).
    template <class T>
    static T GetArrayStartAtOne(const std::vector<T>& list, int id) {
        return GetIndexOrHighest(list, id - 1, true, T{});
    }

    /// The value under `key`; when missing (logging "Error: dictionary does not contain index "
    /// + the key's text when `showError`), the value type's empty value.
    template <class Map>
    static typename Map::mapped_type GetDict(const Map& dict, const typename Map::key_type& key,
                                             bool showError) {
        auto it = dict.find(key);
        if (it != dict.end())
            return it->second;
        if (showError)
            engine::Log::Error("Error: dictionary does not contain index " + ToText(key));
        return typename Map::mapped_type{};
    }

    /// An element at a uniformly drawn index, from the runtime's shared generator. An empty
    /// list logs an error and gives T's empty value; with no engine running, the first element.
    template <class T>
    static T GetRandom(const std::vector<T>& list) {
        if (list.empty()) {
            engine::Log::Error("GetRandom called on an empty list");
            return T{};
        }
        engine::Random* shared = SharedRandom();
        if (shared == nullptr)
            return list.front();
        return list[static_cast<size_t>(shared->Range(0, static_cast<int>(list.size())))];
    }

    /// Forward Fisher-Yates shuffle in place: for i in [0, count - 1) swap i with a j drawn in
    /// [i, count). Without a generator, one is seeded from the shared generator (a value in
    /// [0, 1] times 1 000 000, truncated). Lists of fewer than two elements are unchanged.
    template <class T>
    static void Shuffle(std::vector<T>& list, engine::Random* random = nullptr) {
        if (list.size() < 2)
            return;
        engine::Random seeded(0);
        if (random == nullptr) {
            engine::Random* shared = SharedRandom();
            float value = shared != nullptr ? shared->Value() : 0.0f;
            seeded.Seed(static_cast<uint64_t>(static_cast<int64_t>(value * 1000000.0f)));
            random = &seeded;
        }
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count - 1; ++i) {
            int j = random->Range(i, count);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }

    /// The pairs of `map` in a random order: one random number per pair, then a stable sort by
    /// those numbers. Ordered and hashed maps in C++ enumerate by key or hash, never by
    /// insertion, so the shuffled "map" is returned as its pairs in enumeration order. Without
    /// a generator, a new one is seeded from the clock.
    template <class Map>
    static std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>>
    Shuffle(const Map& map, engine::Random* random = nullptr) {
        engine::Random clockSeeded(
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        if (random == nullptr)
            random = &clockSeeded;
        std::vector<std::pair<int, std::pair<typename Map::key_type, typename Map::mapped_type>>> drawn;
        drawn.reserve(map.size());
        for (const auto& [key, value] : map)
            drawn.push_back({random->Range(0, INT32_MAX), {key, value}});
        std::stable_sort(drawn.begin(), drawn.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> out;
        out.reserve(drawn.size());
        for (auto& d : drawn)
            out.push_back(std::move(d.second));
        return out;
    }

    /// Exchanges the elements at `i` and `j`; an index out of range logs an error and changes
    /// nothing.
    template <class T>
    static void Swap(std::vector<T>& list, int i, int j) {
        const int count = static_cast<int>(list.size());
        for (int index : {i, j}) {
            if (index < 0 || index >= count) {
                engine::Log::Error("Error: array out of bound, index " + std::to_string(index));
                return;
            }
        }
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }

    /// Debug line "Begin List", then one debug line per element with its text form.
    template <class T>
    static void LogElements(const std::vector<T>& list) {
        engine::Log::Info("Begin List");
        for (const T& e : list)
            engine::Log::Info(ToText(e));
    }

    /// Every "[" becomes "<color={color}>", then every "]" becomes "</color>".
    static std::string HighlightText(std::string_view str, std::string_view color);

    /// Coins, prices and rewards as screens show them: below 1000 a whole number ("999"), then
    /// thousands with two decimals below 10 000 ("1.23k"), one below 100 000 ("12.3k") and none
    /// above ("250k"; a million is "1000k"). Rounds half away from zero. A value that is not a
    /// number logs an error and shows "0".
    static std::string GetConvertedNumberToString(float value);

    /// Makes `object` a root object (keeping its world pose) and keeps it across scene changes.
    static void SetRootThenDontDestroy(engine::GameObject* object);

    static engine::Color SetAlpha(engine::Color color, float alpha) {
        color.a = alpha;
        return color;
    }
    /// `newCol`'s red, green and blue with `col`'s alpha.
    static engine::Color SetColorKeepAlpha(engine::Color col, engine::Color newCol) {
        return {newCol.r, newCol.g, newCol.b, col.a};
    }
    static glm::vec3 SetX(glm::vec3 v, float value) { return {value, v.y, v.z}; }
    static glm::vec3 SetY(glm::vec3 v, float value) { return {v.x, value, v.z}; }
    static glm::vec3 SetZ(glm::vec3 v, float value) { return {v.x, v.y, value}; }
    /// (v.x, 0, v.y): a screen or plane point laid onto the ground plane.
    static glm::vec3 YToZ(glm::vec2 v) { return {v.x, 0.0f, v.y}; }

    /// Unsigned angle in degrees between two vectors; 0 when either is nearly zero.
    static float Angle(glm::vec3 from, glm::vec3 to);
    /// Angle from `from` to `to` over the full circle, in degrees in [0, 360]: the unsigned
    /// angle, or 360 minus it when `to` points more than 90 degrees away from +x.
    static float GetAngle360(glm::vec3 from, glm::vec3 to);

    /// Whether bit `layer` of the 32-bit mask is set and the masked value is positive as a
    /// signed integer (so layer 31 never counts as inside). Layers outside 0..31 are outside.
    static bool IsInLayerMask(int layer, int32_t layerMask);
    static bool IsInLayerMask(const engine::GameObject& object, int32_t layerMask);
    /// Number (0..31) of the lowest set bit; an empty mask logs "Invalid LayerMask." and gives 0.
    static int LayerMaskToLayer(int32_t layerMask);

private:
    template <class T>
    static T IndexOrHighest(std::span<const T> items, int index, bool showError, T defaultValue) {
        const int count = static_cast<int>(items.size());
        if (index >= 0 && index < count)
            return items[static_cast<size_t>(index)];
        if (showError)
            engine::Log::Error("Error: array out of bound, index " + std::to_string(index));
        if (count == 0)
            return defaultValue;
        return index < 0 ? items.front() : items.back();
    }

    template <class T>
    static std::string ToText(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (requires(std::ostream & os) { os << value; }) {
            std::ostringstream os;
            os << value;
            return os.str();
        } else {
            return typeid(T).name();
        }
    }

    /// The running engine's shared generator; null (and an error logged) with no engine.
    static engine::Random* SharedRandom();
};

} // namespace game
