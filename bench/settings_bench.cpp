// Cost of persistence at the moments the game saves: a settings Save (FULL against NORMAL sync),
// reads from the store, and writing / reading the player's records as JSON.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/settings/SqliteSettingsStore.h"

namespace {

struct Progress {
    std::string SaveName = "PlayerProgress";
    int UnlockedLevel = 17;
    int TimePlayedPerLevel = 2;
    // One Visit lists the record's fields for whichever visitor is passed in. The quoted text is
    // handed over separately from the member, so renaming a member alone leaves its name in the
    // record unchanged.
    template <class V>
    void Visit(V& v) {
        v("SaveName", SaveName);
        v("UnlockedLevel", UnlockedLevel);
        v("TimePlayedPerLevel", TimePlayedPerLevel);
    }
};

struct Inventory {
    std::string SaveName = "PlayerInventory";
    float Coin = 1234.5f;
    template <class V>
    void Visit(V& v) {
        v("SaveName", SaveName);
        v("Coin", Coin);
    }
};

// A level object's record: the largest JSON the game writes often (the level editor's export).
struct Gate {
    glm::vec3 Postion{1.5f, 0.0f, 120.25f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int Operation = 2;
    float Value = 1.5f;
    std::vector<int> Colors{1, 2, 3};
    template <class V>
    void Visit(V& v) {
        // Gate is both written and read in the benchmarks below, and both directions go through
        // this list. The key is spelled exactly like the member, so changing the string would stop
        // matching text written earlier.
        v("Postion", Postion);
        v("Rotation", Rotation);
        v("Operation", Operation);
        v("Value", Value);
        v("Colors", Colors);
    }
};

// Gives one benchmark run its own temporary directory and deletes it with everything inside when
// the run's scope ends. Declare it before the store: locals are destroyed in reverse order, so the
// store is gone before its directory is removed.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "crowdrun_settings_bench_XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so it needs the string's writable buffer;
        // path is set only if the directory was created.
        if (mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~BenchFolder() {
        // The error_code overload reports a failed removal without throwing, since an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// The end-of-level save: progress and inventory texts, then Save. Arg: 1 = FULL sync, 0 = NORMAL.
void BM_SettingsSaveAfterLevel(benchmark::State& state) {
    BenchFolder folder;
    engine::SqliteSettingsOptions options;
    options.fullSync = state.range(0) != 0;
    std::string error;
    auto store = engine::SqliteSettingsStore::Open(folder.path, error, options);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    Progress progress;
    Inventory inventory;
    for (auto _ : state) {
        // Both records change before each save, so no iteration repeats the previous text: the
        // first one writes level 18 and 1235 coins.
        ++progress.UnlockedLevel;
        inventory.Coin += 0.5f;
        store->SetString("PlayerProgress", engine::WriteJsonText(progress));
        store->SetString("PlayerInventory", engine::WriteJsonText(inventory));
        if (!store->Save())
            state.SkipWithError("save failed");
    }
    state.SetLabel(options.fullSync ? "synchronous=FULL" : "synchronous=NORMAL");
}
BENCHMARK(BM_SettingsSaveAfterLevel)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_SettingsOpen(benchmark::State& state) {
    BenchFolder folder;
    {
        std::string error;
        auto store = engine::SqliteSettingsStore::Open(folder.path, error);
        for (int i = 0; i < 20; ++i)
            store->SetInt("counter" + std::to_string(i), i);
        store->SetString("REMOTE_CONFIG_CACHE", std::string(4000, 'x'));
        store->Save();
    }
    for (auto _ : state) {
        std::string error;
        // The store dies at the end of each iteration, so the measured time covers closing as well
        // as opening.
        auto store = engine::SqliteSettingsStore::Open(folder.path, error);
        benchmark::DoNotOptimize(store.get());
    }
}
BENCHMARK(BM_SettingsOpen)->Unit(benchmark::kMicrosecond);

void BM_SettingsGetInt(benchmark::State& state) {
    BenchFolder folder;
    std::string error;
    auto store = engine::SqliteSettingsStore::Open(folder.path, error);
    for (int i = 0; i < 20; ++i)
        store->SetInt("counter" + std::to_string(i), i);
    // The store is opened and filled once, outside the timing; only the lookup of one key among 20
    // is measured.
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetInt("counter7"));
}
BENCHMARK(BM_SettingsGetInt);

void BM_JsonWriteGate(benchmark::State& state) {
    Gate gate;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::WriteJsonText(gate));
}
BENCHMARK(BM_JsonWriteGate);

void BM_JsonReadGate(benchmark::State& state) {
    // The text is produced once, before the loop, so only reading is timed, into the same Gate
    // each time.
    const std::string text = engine::WriteJsonText(Gate{});
    Gate gate;
    for (auto _ : state) {
        engine::ReadJsonText(text, gate, "Gate");
        benchmark::DoNotOptimize(gate.Value);
    }
}
BENCHMARK(BM_JsonReadGate);

} // namespace

BENCHMARK_MAIN();
