/*
 * Checks how records become JSON text and are read back. A record lists its members once, in a
 * Visit method or a free VisitRecord, and that list serves both writing and reading. Reading
 * starts from the type's defaults: missing members or ones of the wrong kind keep them, the latter
 * with a warning, while unusable text fails with one error. Most round trips compare text as well
 * as values, because the same values must give the same bytes. LogCapture lets a test count the
 * messages a read or write produced.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

// The strings given to v are the JSON keys and the order of the calls is the order in the text, so
// renaming or moving one changes the stored form.
struct Progress {
    std::string SaveName = "PlayerProgress";
    int UnlockedLevel = 1;
    int TimePlayedPerLevel = 1;
    template <class V>
    void Visit(V& v) {
        v("SaveName", SaveName);
        v("UnlockedLevel", UnlockedLevel);
        v("TimePlayedPerLevel", TimePlayedPerLevel);
    }
};

struct Upgrades {
    std::string SaveName = "PlayerUpgrades";
    int UnitUpgradeLevel = 0;
    int IncomeUpgradeLevel = 0;
    int CurrentColor = 0;
    template <class V>
    void Visit(V& v) {
        v("SaveName", SaveName);
        v("UnitUpgradeLevel", UnitUpgradeLevel);
        v("IncomeUpgradeLevel", IncomeUpgradeLevel);
        v("CurrentColor", CurrentColor);
    }
};

struct FloatBox {
    float value = 0.0f;
    template <class V>
    void Visit(V& v) {
        v("value", value);
    }
};

// Every supported kind of member, with defaults that differ from T{} so a lost default shows.
enum class Kind : std::uint8_t { Gate = 0, Obstacle = 3, Enemy = 7 };

// The defaulted comparison lets whole vectors of items be compared after a round trip.
struct Item {
    std::string name = "none";
    int count = 1;
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("count", count);
    }
    bool operator==(const Item&) const = default;
};

struct Everything {
    int i = -5;
    std::int64_t big = 1;
    std::uint32_t u = 9;
    float f = 2.5f;
    double d = 0.25;
    bool flag = true;
    std::string text = "default";
    // Enums travel as their number: Obstacle is written as 3, and the name "Enemy" is refused when
    // read.
    Kind kind = Kind::Obstacle;
    Progress progress;
    std::vector<int> ints = {1, 2};
    std::vector<Item> items;
    // vector<bool> hands out proxy objects instead of bool references, so it tests a path that
    // other lists do not need.
    std::vector<bool> flags;
    std::vector<std::vector<float>> grid;
    std::map<std::string, int> counts;
    glm::vec3 position{1.0f, 2.0f, 3.0f};
    // glm's constructor takes w first, so this is the identity rotation.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    template <class V>
    void Visit(V& v) {
        v("i", i);
        v("big", big);
        v("u", u);
        v("f", f);
        v("d", d);
        v("flag", flag);
        v("text", text);
        v("kind", kind);
        v("progress", progress);
        v("ints", ints);
        v("items", items);
        v("flags", flags);
        v("grid", grid);
        v("counts", counts);
        v("position", position);
        v("rotation", rotation);
    }
};

// Members declared out of alphabetical order: the text must follow the declaration.
struct Unsorted {
    int zebra = 1;
    int apple = 2;
    int mango = 3;
    template <class V>
    void Visit(V& v) {
        v("zebra", zebra);
        v("apple", apple);
        v("mango", mango);
    }
};

// A type that cannot get a member function: described by a free VisitRecord.
struct Outside {
    int a = 0;
    std::string b;
};
// A free function found through the argument's namespace; it takes the place of the Visit member
// and follows the same rules on names and order.
template <class V>
void VisitRecord(V& v, Outside& o) {
    v("a", o.a);
    v("b", o.b);
}

struct D {
    double d = 0;
    template <class V>
    void Visit(V& v) {
        v("d", d);
    }
};

// Cuts the number out of the text. {"value": is 9 characters and the closing brace is 1, so
// {"value":12.5}, 14 long, gives the 4 characters from position 9.
std::string FloatText(float value) {
    FloatBox box{value};
    std::string text = WriteJsonText(box);
    // {"value":<number>}
    return text.substr(9, text.size() - 10);
}

} // namespace

TEST(JsonFloat, WritesShortestSinglePrecisionAndReadsBackTheSameBits) {
    struct Case {
        float value;
        const char* text;
    };
    // Whole numbers keep a ".0" so they still read as floating point. 16777216 is 2^24, beyond
    // which float can no longer hold every integer, and denorm_min is the smallest positive float.
    const Case cases[] = {
        {12.5f, "12.5"},
        {0.1f, "0.1"},
        {1e-7f, "1e-07"},
        {3.4e38f, "3.4e+38"},
        {-0.0f, "-0.0"},
        {0.0f, "0.0"},
        {1.0f, "1.0"},
        {-3.75f, "-3.75"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {16777216.0f, "16777216.0"},
    };
    for (const auto& c : cases) {
        std::string text = FloatText(c.value);
        EXPECT_EQ(text, c.text) << "for " << c.value;
        // Starts from a value that is in none of the cases, so a read that stores nothing cannot
        // pass.
        FloatBox back{123.0f};
        ASSERT_TRUE(ReadJsonText("{\"value\":" + text + "}", back));
        // Compares bits because -0.0 == 0.0 is true and would hide a lost sign.
        EXPECT_EQ(std::memcmp(&back.value, &c.value, sizeof(float)), 0)
            << text << " read back as " << back.value << " (sign of zero included)";
    }
}

TEST(JsonFloat, RandomFloatsUseExactlyTheShortestDigitsAndRoundTrip) {
    // A fixed seed repeats the same sequence on each run, so a reported failure can be reproduced.
    std::mt19937 rng(20261223);
    for (int n = 0; n < 200000; ++n) {
        // Random bits instead of random values reach all magnitudes, including denormals and both
        // signs. Patterns that are infinity or NaN are skipped, as they have no number text.
        std::uint32_t bits = rng();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            continue;
        std::string text = FloatText(value);
        char shortest[32];
        // Without a format, to_chars gives the shortest text that reads back to the same float; 32
        // characters are ample for that.
        auto end = std::to_chars(shortest, shortest + sizeof shortest, value).ptr;
        std::string expected(shortest, end);
        // A text such as "5" becomes "5.0", while "1e-07" already has an exponent and stays as it
        // is.
        if (expected.find_first_of(".e") == std::string::npos)
            expected += ".0";
        ASSERT_EQ(text, expected) << "bits " << bits;
        float back = 0.0f;
        std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
}

TEST(JsonFloat, NonFiniteIsWrittenAsNullAndReadsAsTheDefault) {
    FloatBox box{std::numeric_limits<float>::infinity()};
    EXPECT_EQ(WriteJsonText(box), "{\"value\":null}");
    FloatBox back{};
    // The 7 must not survive: null gives the member's default, 0, not the value held before the
    // read.
    back.value = 7.0f;
    EXPECT_TRUE(ReadJsonText(WriteJsonText(box), back));
    EXPECT_EQ(back.value, 0.0f);
}

TEST(JsonFloat, DoublesUseTheShortestDoubleForm) {
    EXPECT_EQ(WriteJsonText(D{0.1}), "{\"d\":0.1}");
    EXPECT_EQ(WriteJsonText(D{1.0 / 3.0}), "{\"d\":0.3333333333333333}");
    // Widening 0.1f to double keeps the float's rounding error, which the double form must then
    // show in full.
    EXPECT_EQ(WriteJsonText(D{static_cast<double>(0.1f)}), "{\"d\":0.10000000149011612}");
    D back;
    ASSERT_TRUE(ReadJsonText("{\"d\":0.3333333333333333}", back));
    EXPECT_EQ(back.d, 1.0 / 3.0);
}

TEST(JsonRecord, FreshProgressIsTheCompactTextInDeclarationOrder) {
    EXPECT_EQ(WriteJsonText(Progress{}),
              R"({"SaveName":"PlayerProgress","UnlockedLevel":1,"TimePlayedPerLevel":1})");
    EXPECT_EQ(WriteJsonText(Unsorted{}), R"({"zebra":1,"apple":2,"mango":3})");
}

TEST(JsonRecord, SameValuesAlwaysGiveTheSameText) {
    Everything e;
    // The items mix ASCII and multi-byte names, and the map is filled out of key order, to show
    // that neither changes the text between runs.
    e.items = {{"sword", 2}, {"剑", 3}};
    e.counts = {{"b", 2}, {"a", 1}};
    e.f = 0.1f;
    std::string first = WriteJsonText(e);
    EXPECT_EQ(WriteJsonText(e), first);
    Everything back;
    ASSERT_TRUE(ReadJsonText(first, back));
    EXPECT_EQ(WriteJsonText(back), first) << "a read-then-write must reproduce the text";
}

TEST(JsonRecord, MissingMembersKeepDefaultsAndUnknownMembersAreIgnored) {
    // Installed before the read so that the zero counts below cover it: neither a missing nor an
    // unknown member is worth a message.
    LogCapture log;
    Upgrades u;
    u.UnitUpgradeLevel = 99; // reading starts from the defaults, not from what was there
    // An older text: no CurrentColor, and a member this version no longer has.
    ASSERT_TRUE(ReadJsonText(R"({"SaveName":"PlayerUpgrades","UnitUpgradeLevel":4,"Retired":[1,2]})", u,
                             "PlayerUpgrades"));
    EXPECT_EQ(u.UnitUpgradeLevel, 4);
    EXPECT_EQ(u.IncomeUpgradeLevel, 0);
    EXPECT_EQ(u.CurrentColor, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST(JsonRecord, MembersOfTheWrongKindKeepTheirDefaultsWithOneWarning) {
    struct Case {
        const char* text;
        const char* member;
    };
    // Each text spoils one member. Some have the wrong type, others a value out of range:
    // 2147483648 is one above the int maximum, 300 does not fit the enum's 8 bits, and 1e39 is
    // above the largest float. The second string is the path the warning must name.
    const Case cases[] = {
        {R"({"i":"12"})", "i"},
        {R"({"i":3.5})", "i"},
        {R"({"i":2147483648})", "i"},
        {R"({"u":-1})", "u"},
        {R"({"big":1e300})", "big"},
        {R"({"f":"1.5"})", "f"},
        {R"({"f":1e39})", "f"},
        {R"({"d":true})", "d"},
        {R"({"flag":1})", "flag"},
        {R"({"text":5})", "text"},
        {R"({"kind":"Enemy"})", "kind"},
        {R"({"kind":300})", "kind"},
        {R"({"progress":[1]})", "progress"},
        {R"({"progress":{"UnlockedLevel":"x"}})", "progress.UnlockedLevel"},
        {R"({"ints":{"a":1}})", "ints"},
        {R"({"ints":[1,"two",3]})", "ints"},
        {R"({"items":[{"name":"a"},7]})", "items"},
        {R"({"items":[{"name":"a","count":"many"}]})", "items[0].count"},
        {R"({"counts":{"a":1,"b":"x"}})", "counts"},
        {R"({"position":{"x":"left"}})", "position.x"},
        {R"({"rotation":null})", "rotation"},
    };
    const Everything defaults;
    const std::string defaultText = WriteJsonText(defaults);
    for (const auto& c : cases) {
        LogCapture log;
        Everything e;
        EXPECT_TRUE(ReadJsonText(c.text, e, "Everything")) << c.text;
        // Here the list is kept with one element whose count falls back to 1. A list with an
        // element of the wrong kind, such as [1,"two",3], is dropped whole, so the default list
        // stays.
        if (std::string(c.member) == "items[0].count") {
            ASSERT_EQ(e.items.size(), 1u);
            EXPECT_EQ(e.items[0], (Item{"a", 1})) << "the rest of the element is still read";
        } else {
            EXPECT_EQ(WriteJsonText(e), defaultText) << c.text;
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << c.text;
        // Asserted, because log.Lines()[0] is read just below and needs a line to exist.
        ASSERT_EQ(log.Count(LogLevel::Warning), 1u) << c.text;
        EXPECT_TRUE(log.Contains(std::string("Everything"))) << c.text;
        EXPECT_TRUE(log.Contains(std::string(": ") + c.member)) << c.text << " -> " << log.Lines()[0].message;
    }
}

TEST(JsonRecord, NumbersConvertWhereNothingIsLost) {
    Everything e;
    ASSERT_TRUE(ReadJsonText(
        R"({"i":3.0,"big":-9223372036854775808,"u":4294967295,"f":12,"d":7,"kind":7,"ints":[1.0,-0.0]})", e));
    // 3.0 has no fraction and so fits an int, whereas 3.5 in the test above is refused.
    EXPECT_EQ(e.i, 3);
    EXPECT_EQ(e.big, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(e.u, 4294967295u);
    EXPECT_EQ(e.f, 12.0f);
    EXPECT_EQ(e.d, 7.0);
    EXPECT_EQ(e.kind, Kind::Enemy);
    // A negative zero becomes a plain 0 in an int list.
    EXPECT_EQ(e.ints, (std::vector<int>{1, 0}));

    // The largest float written by a double printer rounds to the float maximum, not infinity.
    FloatBox box;
    // As a double this number is slightly above the float maximum, so the range test must look at
    // the value after rounding to float; comparing the double with the maximum would refuse it.
    ASSERT_TRUE(ReadJsonText(R"({"value":3.4028235e38})", box));
    EXPECT_EQ(box.value, std::numeric_limits<float>::max());
    // An older writer that widened floats to double still reads back as the same float.
    ASSERT_TRUE(ReadJsonText(R"({"value":0.10000000149011612})", box));
    EXPECT_EQ(box.value, 0.1f);
}

TEST(JsonRecord, MalformedTextLeavesDefaultsAndLogsOneError) {
    // A parser that calls itself for each bracket could run out of stack on this depth; the read
    // must fail with an error instead.
    const std::string deep(100000, '[');
    // Covers broken syntax as well as valid JSON that is not an object, such as 42 or null. The
    // binary case passes its length, 10, because the zero byte would otherwise end the string
    // after two characters.
    const std::string cases[] = {
        "",
        "   ",
        "{",
        R"({"UnlockedLevel":})",
        R"({"UnlockedLevel":5,,})",
        R"({"UnlockedLevel":5} trailing)",
        R"({'UnlockedLevel':5})",
        R"({"SaveName":"unterminated)",
        "[1,2,3]",
        "42",
        "null",
        "\"text\"",
        std::string("\xff\xfe\x00garbage", 10),
        deep,
        "{\"SaveName\":\"" + std::string(100000, 'x'),
    };
    for (const auto& text : cases) {
        LogCapture log;
        Progress p;
        // Changed beforehand, so the comparison shows that a failed read resets the record to its
        // defaults and does not just leave it alone.
        p.UnlockedLevel = 40;
        p.SaveName = "changed";
        EXPECT_FALSE(ReadJsonText(text, p, "PlayerProgress")) << text.substr(0, 40);
        EXPECT_EQ(WriteJsonText(p), WriteJsonText(Progress{})) << text.substr(0, 40);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << text.substr(0, 40);
        // One line in all, so a failed read adds no warnings to its error.
        EXPECT_EQ(log.Lines().size(), 1u) << text.substr(0, 40);
        EXPECT_TRUE(log.Contains("JSON read of PlayerProgress failed")) << log.Lines()[0].message;
        // Two of the inputs are 100000 characters or longer, so the message cannot quote the whole
        // text.
        EXPECT_LT(log.Lines()[0].message.size(), 500u) << "the error line stays readable";
    }
}

TEST(JsonRecord, NestedRecordsListsMapsAndVectorsRoundTrip) {
    Everything e;
    e.i = -7;
    // 2^53 is the point past which a double skips integers, and 4000000000 below is too large for
    // a signed 32-bit int.
    e.big = 1LL << 53;
    e.u = 4000000000u;
    e.f = 1e-7f;
    e.d = 1e300;
    e.flag = false;
    e.text = "a \"quoted\"\\ line\nnext\ttab";
    e.kind = Kind::Gate;
    e.progress.UnlockedLevel = 41;
    // The default is {1, 2}, so an empty list has to be written out and not left out as if unset.
    e.ints = {};
    e.items = {{"x", 0}, {"y", -1}};
    e.flags = {true, false, true};
    e.grid = {{0.5f, 0.1f}, {}, {3.4e38f}};
    e.counts = {{"zz", 1}, {"aa", 2}};
    e.position = {0.1f, -0.0f, 12.5f};
    // The arguments are w, x, y, z, but the text checked below lists x, y, z, w.
    e.rotation = glm::quat(0.5f, 0.5f, -0.5f, 0.5f);
    std::string text = WriteJsonText(e);
    EXPECT_NE(
        text.find(R"("progress":{"SaveName":"PlayerProgress","UnlockedLevel":41,"TimePlayedPerLevel":1})"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("items":[{"name":"x","count":0},{"name":"y","count":-1}])"), std::string::npos);
    EXPECT_NE(text.find(R"("flags":[true,false,true],"grid":[[0.5,0.1],[],[3.4e+38]])"), std::string::npos);
    EXPECT_NE(text.find(R"("counts":{"aa":2,"zz":1})"), std::string::npos) << "maps are written in key order";
    EXPECT_NE(
        text.find(R"("position":{"x":0.1,"y":-0.0,"z":12.5},"rotation":{"x":0.5,"y":-0.5,"z":0.5,"w":0.5})"),
        std::string::npos)
        << text;
    // e.text holds two spaces, so the entire output must hold two as well; its newline and tab are
    // written as escapes.
    EXPECT_EQ(std::count(text.begin(), text.end(), ' '), std::count(e.text.begin(), e.text.end(), ' '))
        << "compact: the only spaces are those inside the text value";

    Everything back;
    // Old contents must be replaced, neither kept nor appended to.
    back.ints = {9, 9, 9};
    ASSERT_TRUE(ReadJsonText(text, back));
    EXPECT_EQ(back.i, e.i);
    EXPECT_EQ(back.big, e.big);
    EXPECT_EQ(back.u, e.u);
    EXPECT_EQ(back.f, e.f);
    EXPECT_EQ(back.d, e.d);
    EXPECT_EQ(back.flag, e.flag);
    EXPECT_EQ(back.text, e.text);
    EXPECT_EQ(back.kind, e.kind);
    EXPECT_EQ(back.progress.UnlockedLevel, 41);
    EXPECT_TRUE(back.ints.empty()) << "an empty stored list replaces the default list";
    EXPECT_EQ(back.items, e.items);
    EXPECT_EQ(back.flags, e.flags);
    EXPECT_EQ(back.grid, e.grid);
    EXPECT_EQ(back.counts, e.counts);
    EXPECT_EQ(back.position, e.position);
    // Needed besides the comparison above, which treats -0.0 and 0.0 as equal.
    EXPECT_TRUE(std::signbit(back.position.y));
    EXPECT_EQ(back.rotation, e.rotation);
}

TEST(JsonRecord, Utf8TextIsKeptByteForByte) {
    Progress p;
    p.SaveName = "太棒了！下一关 🎉";
    std::string text = WriteJsonText(p);
    EXPECT_NE(text.find("\"太棒了！下一关 🎉\""), std::string::npos) << "no \\u escapes: " << text;
    Progress back;
    ASSERT_TRUE(ReadJsonText(text, back));
    EXPECT_EQ(back.SaveName, p.SaveName);

    // Escaped input from another writer reads to the same UTF-8.
    ASSERT_TRUE(ReadJsonText(R"({"SaveName":"\u592a\u68d2"})", back));
    EXPECT_EQ(back.SaveName, "太棒");
}

TEST(JsonRecord, InvalidUtf8IsReplacedWithOneWarningNotAThrow) {
    LogCapture log;
    Progress p;
    // 0xFF and 0xFE cannot occur in UTF-8, so both bytes are invalid.
    p.SaveName = std::string("ok\xff\xfe", 4);
    std::string text;
    ASSERT_NO_THROW(text = WriteJsonText(p));
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character.
    EXPECT_NE(text.find("\"ok\xEF\xBF\xBD"), std::string::npos) << text;
    // Two bad bytes in one string still give a single warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    Progress back;
    EXPECT_TRUE(ReadJsonText(text, back));
}

TEST(JsonRecord, EmbeddedValuesReadFromEitherJsonType) {
    Progress p;
    p.UnlockedLevel = 7;
    Json value = WriteJson(p);
    ASSERT_TRUE(value.is_object());
    EXPECT_EQ(value.begin().key(), "SaveName") << "declaration order in the value too";

    Json outer = {{"save", value}, {"version", 3}};
    Progress fromOrdered;
    ASSERT_TRUE(ReadJson(outer["save"], fromOrdered));
    EXPECT_EQ(fromOrdered.UnlockedLevel, 7);

    // nlohmann::json keeps its keys sorted, so the members do not arrive in declaration order; the
    // read has to find them by name.
    nlohmann::json plain = nlohmann::json::parse(R"({"TimePlayedPerLevel":4,"UnlockedLevel":9})");
    Progress fromPlain;
    ASSERT_TRUE(ReadJson(plain, fromPlain));
    EXPECT_EQ(fromPlain.UnlockedLevel, 9);
    EXPECT_EQ(fromPlain.TimePlayedPerLevel, 4);

    LogCapture log;
    Progress wrong;
    // The value is well-formed but not an object, so the read fails with an error that names the
    // type found.
    EXPECT_FALSE(ReadJson(Json::array({1, 2}), wrong, "PlayerProgress"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("array"));
}

TEST(JsonRecord, FreeVisitRecordDescribesTypesWithoutAMember) {
    Outside o{5, "five"};
    EXPECT_EQ(WriteJsonText(o), R"({"a":5,"b":"five"})");
    Outside back;
    // The text has no a, so that member keeps its default of 0, just as with a Visit member.
    ASSERT_TRUE(ReadJsonText(R"({"b":"six"})", back));
    EXPECT_EQ(back.a, 0);
    EXPECT_EQ(back.b, "six");
}
