// Behaviour every settings store shares, run against the in-memory store and the file store.
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "SettingsTestFolder.h"
#include "engine/log/Log.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/settings/SqliteSettingsStore.h"

using namespace engine;

namespace {

enum class StoreKind { Memory, Sqlite };

// Runs the same tests on both kinds of store. A new store is made for each test, so tests can
// reuse key names without seeing one another's values.
class SettingsStoreBehaviour : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::Memory) {
            _store = std::make_unique<MemorySettingsStore>();
            return;
        }
        std::string error;
        _store = SqliteSettingsStore::Open(_folder.Path(), error);
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so Store() is not reached
        // with a null pointer.
        ASSERT_NE(_store, nullptr) << error;
    }

    ISettingsStore& Store() { return *_store; }

private:
    // Declared before the store so that it is destroyed after it: the store is gone before its
    // folder is removed.
    SettingsTestFolder _folder;
    std::unique_ptr<ISettingsStore> _store;
};

} // namespace

TEST_P(SettingsStoreBehaviour, MissingKeysReadAsTheDefault) {
    EXPECT_EQ(Store().GetInt("SESSION_COUNT"), 0);
    EXPECT_EQ(Store().GetInt("SESSION_COUNT", 7), 7);
    EXPECT_EQ(Store().GetString("REMOTE_CONFIG_CACHE"), "");
    EXPECT_EQ(Store().GetString("REMOTE_CONFIG_CACHE", "fallback"), "fallback");
    EXPECT_FALSE(Store().HasKey("SESSION_COUNT"));
}

TEST_P(SettingsStoreBehaviour, ValuesRoundTrip) {
    const struct {
        const char* key;
        int value;
    } ints[] = {
        {"AcceptPolicy", 1},
        {"zero", 0},
        {"negative", -42},
        {"max", std::numeric_limits<int>::max()},
        {"min", std::numeric_limits<int>::min()},
    };
    // The values are std::string and not C strings so that the last one can carry a zero byte; its
    // length of 3 is given because the literal alone would end at that byte.
    const struct {
        const char* key;
        std::string value;
    } texts[] = {
        {"PlayerProgress", R"({"SaveName":"PlayerProgress","UnlockedLevel":1,"TimePlayedPerLevel":1})"},
        {"empty", ""},
        {"chinese", "太棒了！"},
        {"quotes", "it's \"quoted\"; -- not SQL"},
        {"long", std::string(100000, 'x')},
        {"nul inside", std::string("a\0b", 3)},
    };
    // All values are written before any is read back, so a key that disturbed another would show
    // up.
    for (const auto& c : ints)
        Store().SetInt(c.key, c.value);
    for (const auto& c : texts)
        Store().SetString(c.key, c.value);
    for (const auto& c : ints) {
        // The default 5 is none of the stored numbers, so a lost value cannot pass for a stored
        // one. The texts below use "default" in the same way.
        EXPECT_EQ(Store().GetInt(c.key, 5), c.value) << c.key;
        EXPECT_TRUE(Store().HasKey(c.key));
    }
    for (const auto& c : texts) {
        EXPECT_EQ(Store().GetString(c.key, "default"), c.value) << c.key;
        EXPECT_TRUE(Store().HasKey(c.key));
    }
    Store().SetInt("AcceptPolicy", 2);
    EXPECT_EQ(Store().GetInt("AcceptPolicy"), 2) << "a second write replaces the first";
}

TEST_P(SettingsStoreBehaviour, TheLastWriteDecidesTheKeysType) {
    Store().SetInt("key", 5);
    Store().SetString("key", "text");
    // The key exists but holds the other type, so the caller's default comes back, as for a
    // missing key.
    EXPECT_EQ(Store().GetInt("key", -1), -1) << "a text does not read as an integer";
    EXPECT_EQ(Store().GetString("key", "d"), "text");
    EXPECT_TRUE(Store().HasKey("key"));

    // Even a text that looks like a number is replaced as a whole: after the integer is written,
    // no text is left under the key.
    Store().SetString("other", "12");
    Store().SetInt("other", 12);
    EXPECT_EQ(Store().GetString("other", "d"), "d") << "an integer does not read as a text";
    EXPECT_EQ(Store().GetInt("other", -1), 12);
}

TEST_P(SettingsStoreBehaviour, DeleteKeyAndDeleteAll) {
    Store().SetInt("a", 1);
    Store().SetString("b", "two");
    Store().SetInt("c", 3);
    Store().DeleteKey("a");
    // Deleting a key that was never set must do nothing and leave the others alone.
    Store().DeleteKey("never set");
    EXPECT_FALSE(Store().HasKey("a"));
    EXPECT_EQ(Store().GetInt("a", 9), 9);
    EXPECT_TRUE(Store().HasKey("b"));

    Store().DeleteAll();
    EXPECT_FALSE(Store().HasKey("b"));
    EXPECT_FALSE(Store().HasKey("c"));
    Store().SetInt("c", 4);
    EXPECT_EQ(Store().GetInt("c"), 4) << "the store is usable after DeleteAll";
}

TEST_P(SettingsStoreBehaviour, KeysAreDataNeverSql) {
    // The quote would end a string literal if the key were pasted into a statement. The key has to
    // be stored, found and deleted as plain text.
    const std::string hostile = "x'); DROP TABLE settings; --";
    Store().SetString(hostile, "value");
    Store().SetInt("kept", 1);
    EXPECT_TRUE(Store().Save());
    EXPECT_EQ(Store().GetString(hostile), "value");
    Store().DeleteKey(hostile);
    // Saved again after the deletion, so both the write and the removal of the key have to
    // succeed.
    EXPECT_TRUE(Store().Save());
    EXPECT_FALSE(Store().HasKey(hostile));
    // The other key is still readable, so the settings survived the odd key.
    EXPECT_EQ(Store().GetInt("kept"), 1);
}

TEST_P(SettingsStoreBehaviour, SaveSucceedsWithoutLogging) {
    // Starts after SetUp has opened the store, so the error count covers just the calls made here.
    LogCapture log;
    Store().SetInt("a", 1);
    EXPECT_TRUE(Store().Save());
    EXPECT_TRUE(Store().Save()) << "saving with nothing pending is fine";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // The file store alone reports that its values outlast the process.
    EXPECT_EQ(Store().IsPersistent(), GetParam() == StoreKind::Sqlite);
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsStoreBehaviour,
                         ::testing::Values(StoreKind::Memory, StoreKind::Sqlite), [](const auto& info) {
                             // Names the test runs after the store instead of a number. GoogleTest
                             // needs these names to be unique and made of letters, digits or
                             // underscores.
                             return info.param == StoreKind::Memory ? "Memory" : "Sqlite";
                         });
