/*
 * Maps JSON texts onto records whose JsonInfo ties each key to a member, and writes records back
 * to text. Tests read into local records and compare the members with their defaults, so that a
 * member left alone differs from one that was set. A read reports in two ways: status.issues lists
 * members that were passed over while the record still comes back, and status.error explains why
 * no record came back. The write tests compare the output of Serialize literally or read it back.
 */
#include "platform/codec/JsonMapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace ludo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The nested record, used alone, as an optional member and as a list element. An id of -1 and the
// label "none" mark a record, or a part of one, that the text did not fill.
struct Inner {
    std::int32_t id = -1;
    std::string label = "none";

    static const JsonRecordInfo& JsonInfo() {
        // The table sits inside a member function because the class is complete there, so its
        // member pointers can be named. Both statics live until the program ends, which keeps the
        // returned reference valid.
        static constexpr JsonField fields[] = {
            JsonField::Of<&Inner::id>("id"),
            JsonField::Of<&Inner::label>("label"),
        };
        static const JsonRecordInfo info = JsonRecordInfo::Of<Inner>("Inner", fields);
        return info;
    }
};

// One member of every kind the mapper knows, with defaults that differ from the zero values.
struct Sample {
    std::int32_t small = 7;
    std::int64_t big = std::numeric_limits<std::int64_t>::min();
    float ratio = 0.5f;
    double amount = 1.25;
    bool flag = true;
    std::string text = "default";
    // One record is present by default and the next is null by default, so tests can tell "null
    // keeps the default" from "null clears the member".
    std::shared_ptr<Inner> inner = std::make_shared<Inner>();
    std::shared_ptr<Inner> maybe;
    // Two default elements let the tests see a list shrink, grow and be refilled.
    std::vector<std::shared_ptr<Inner>> items{std::make_shared<Inner>(), std::make_shared<Inner>()};
    std::vector<std::int32_t> numbers{1, 2};
    std::vector<float> shares;
    // Unlike a plain list this one can be missing altogether: without a value it is written as
    // null, while an empty vector is written as [].
    std::optional<std::vector<std::int32_t>> moves;

    static const JsonRecordInfo& JsonInfo() {
        // The entries follow the order of the members, and the write tests expect the output in
        // that order.
        static constexpr JsonField fields[] = {
            JsonField::Of<&Sample::small>("small"),   JsonField::Of<&Sample::big>("big"),
            JsonField::Of<&Sample::ratio>("ratio"),   JsonField::Of<&Sample::amount>("amount"),
            JsonField::Of<&Sample::flag>("flag"),     JsonField::Of<&Sample::text>("text"),
            JsonField::Of<&Sample::inner>("inner"),   JsonField::Of<&Sample::maybe>("maybe"),
            JsonField::Of<&Sample::items>("items"),   JsonField::Of<&Sample::numbers>("numbers"),
            JsonField::Of<&Sample::shares>("shares"), JsonField::Of<&Sample::moves>("moves"),
        };
        static const JsonRecordInfo info = JsonRecordInfo::Of<Sample>("Sample", fields);
        return info;
    }
};

// Names on both sides of the eight- and sixteen-byte steps in which the reader compares keys.
struct Named {
    // The names are 7, 8, 15, 16 and 20 bytes long. Each default is 0, so a key that matched no
    // member leaves a 0 behind; keep the lengths when renaming a key.
    std::int32_t seven = 0;
    std::int32_t eight = 0;
    std::int32_t fifteen = 0;
    std::int32_t sixteen = 0;
    std::int32_t twenty = 0;

    static const JsonRecordInfo& JsonInfo() {
        static constexpr JsonField fields[] = {
            JsonField::Of<&Named::seven>("seven_7"),
            JsonField::Of<&Named::eight>("eight_08"),
            JsonField::Of<&Named::fifteen>("fifteen_chars15"),
            JsonField::Of<&Named::sixteen>("sixteen_chars_16"),
            JsonField::Of<&Named::twenty>("twenty_characters_20"),
        };
        static const JsonRecordInfo info = JsonRecordInfo::Of<Named>("Named", fields);
        return info;
    }
};

std::shared_ptr<Sample> Read(const std::string& json, JsonReadStatus* status = nullptr) {
    return JsonMapper::Parse<Sample>(json, status);
}

TEST(JsonMapperRead, PresentMembersSetAbsentKeepDefaultsUnknownIgnored) {
    JsonReadStatus status;
    auto r = Read(R"({"unknown": {"deep": [1, {"x": null}]}, "small": 3, "text": "a\u00e9\n", "flag": false,
                     "maybe": {"id": 9}, "inner": {"label": "x"}, "moves": [6, 6, 1]})",
                  &status);
    ASSERT_TRUE(r);
    EXPECT_TRUE(status.clean());
    EXPECT_EQ(r->small, 3);
    EXPECT_EQ(r->text, "a\xc3\xa9\n");
    EXPECT_FALSE(r->flag);
    // The member was null by default, so the object in the text has to create a record, whose
    // missing label then takes the default of Inner.
    ASSERT_TRUE(r->maybe);
    EXPECT_EQ(r->maybe->id, 9);
    EXPECT_EQ(r->maybe->label, "none");
    // A nested object is merged over the defaults in the same way as the outer one: only label was
    // given, so id stays -1.
    EXPECT_EQ(r->inner->id, -1);
    EXPECT_EQ(r->inner->label, "x");
    EXPECT_THAT(*r->moves, ElementsAre(6, 6, 1));
    EXPECT_EQ(r->big, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(r->amount, 1.25);
    EXPECT_EQ(r->items.size(), 2u);
}

TEST(JsonMapperRead, KeysMatchInAnyOrderAndWithEscapes) {
    // The escaped key decodes to small and sets 3. The keys small" and smal come later, so if
    // either were taken for small the result would be 9 or 8.
    auto r = Read(R"({"text": "t", "sm\u0061ll": 3, "big": 4, "small\"": 9, "smal": 8, "flag": false})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->small, 3);
    EXPECT_EQ(r->big, 4);
    EXPECT_EQ(r->text, "t");
    EXPECT_FALSE(r->flag);
}

TEST(JsonMapperRead, KeysMatchWholeNamesOfEveryLength) {
    struct Case {
        const char* json;
        std::array<std::int32_t, 5> values;
    };
    // Values are listed in member order. The last case changes the first letter, its case, or adds
    // a trailing space on three keys, while the 16- and 20-byte keys are right and must still be
    // found beside them.
    const Case cases[] = {
        {R"({"seven_7": 1, "eight_08": 2, "fifteen_chars15": 3, "sixteen_chars_16": 4,
             "twenty_characters_20": 5})",
         {1, 2, 3, 4, 5}},
        // One byte off at the end of each word, one byte short, one byte long: no member.
        {R"({"seven_8": 1, "eight_09": 2, "fifteen_chars16": 3, "sixteen_chars_17": 4,
             "twenty_characters_21": 5})",
         {0, 0, 0, 0, 0}},
        {R"({"seven_": 1, "eight_0": 2, "fifteen_chars1": 3, "sixteen_chars_1": 4, "twenty_characters_2": 5})",
         {0, 0, 0, 0, 0}},
        {R"({"seven_77": 1, "eight_088": 2, "fifteen_chars155": 3, "sixteen_chars_166": 4,
             "twenty_characters_200": 5})",
         {0, 0, 0, 0, 0}},
        {R"({"Seven_7": 1, "eight_08 ": 2, "xifteen_chars15": 3, "sixteen_chars_16": 4,
             "twenty_characters_20": 5})",
         {0, 0, 0, 4, 5}},
    };
    for (const auto& c : cases) {
        auto r = JsonMapper::Parse<Named>(c.json);
        ASSERT_TRUE(r) << c.json;
        EXPECT_EQ((std::array<std::int32_t, 5>{r->seven, r->eight, r->fifteen, r->sixteen, r->twenty}),
                  c.values)
            << c.json;
    }
}

TEST(JsonMapperRead, ArraysReplaceListsWhole) {
    auto one = Read(R"({"items": [{"id": 5}], "numbers": [], "shares": [0.25, 1]})");
    ASSERT_TRUE(one);
    // The default list had two elements; the array's length wins, so nothing of the second
    // remains. An empty array likewise empties the list, unlike an absent key or null.
    ASSERT_EQ(one->items.size(), 1u);
    EXPECT_EQ(one->items[0]->id, 5);
    EXPECT_TRUE(one->numbers.empty());
    EXPECT_THAT(one->shares, ElementsAre(0.25f, 1.0f));
    auto none = Read(R"({"items": []})");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->items.empty());
}

// The default list holds two records, which a read fills in place: whatever the array's length, and
// however often its key comes, the list ends as the last array's records read over defaults.
TEST(JsonMapperRead, RecordListsEndAsTheLastArrayOverDefaults) {
    struct Case {
        const char* json;
        std::vector<std::int32_t> ids;
        std::vector<std::string> labels;
    };
    // The second case grows the list past its two defaults, and its null element still yields a
    // default record. In the third the key comes twice: the final record has id 9 and label
    // "none", since the x that the first array put there must not survive the reuse.
    const Case cases[] = {
        {R"({"items": [{"label": "a"}]})", {-1}, {"a"}},
        {R"({"items": [{"id": 1}, null, {"id": 3}]})", {1, -1, 3}, {"none", "none", "none"}},
        {R"({"items": [{"id": 1, "label": "x"}, {"id": 2, "label": "y"}], "items": [{"id": 9}]})",
         {9},
         {"none"}},
        {R"({"items": [{"label": "x"}], "items": [{"id": 4}, {"id": 5}, {"id": 6}]})",
         {4, 5, 6},
         {"none", "none", "none"}},
    };
    for (const auto& c : cases) {
        auto r = Read(c.json);
        ASSERT_TRUE(r) << c.json;
        std::vector<std::int32_t> ids;
        std::vector<std::string> labels;
        for (const auto& item : r->items) {
            ASSERT_TRUE(item) << c.json;
            ids.push_back(item->id);
            labels.push_back(item->label);
        }
        EXPECT_EQ(ids, c.ids) << c.json;
        EXPECT_EQ(labels, c.labels) << c.json;
    }
}

TEST(JsonMapperRead, NullKeepsTheDefaultSoDefaultRecordsStayPresent) {
    auto r = Read(R"({"small": null, "text": null, "inner": null, "maybe": null, "items": [null, {"id": 2}],
                     "numbers": null, "moves": null})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->small, 7);
    EXPECT_EQ(r->text, "default");
    // For a record member null means the default, not a null pointer: inner stays present, while
    // maybe stays null because that is its own default.
    ASSERT_TRUE(r->inner);
    EXPECT_FALSE(r->maybe);
    // A null inside a list still takes up a place, as a default record, so the element behind it
    // keeps index 1.
    ASSERT_EQ(r->items.size(), 2u);
    ASSERT_TRUE(r->items[0]);
    EXPECT_EQ(r->items[0]->id, -1);
    EXPECT_EQ(r->items[1]->id, 2);
    EXPECT_THAT(r->numbers, ElementsAre(1, 2));
    EXPECT_FALSE(r->moves);
}

TEST(JsonMapperRead, Int64TakesTheFullRangeExactly) {
    struct Case {
        const char* text;
        std::int64_t value;
    };
    // The first value is 2^53 + 1, which a double cannot hold and would turn into
    // 9007199254740992. 1.7e3 shows that an exponent form is accepted when its value is whole.
    for (const Case& c : {Case{"9007199254740993", 9007199254740993LL},
                          Case{"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
                          Case{"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
                          Case{"0", 0}, Case{"1.7e3", 1700}}) {
        JsonReadStatus status;
        auto r = Read(std::string(R"({"big": )") + c.text + "}", &status);
        ASSERT_TRUE(r) << c.text;
        EXPECT_TRUE(status.clean()) << c.text;
        EXPECT_EQ(r->big, c.value) << c.text;
    }
}

// A member that cannot be taken keeps its default, the rest of the record is read, and the status says
// which member and why.
TEST(JsonMapperRead, MembersThatDoNotFitKeepTheirDefaultAndAreReported) {
    struct Case {
        const char* json;
        const char* issue;
    };
    // The integer cases lie one past either end of 32 bits and one past the top of 64 bits; 1e39
    // exceeds the largest float, about 3.4e38. For lists the issue names the index of the
    // offending element.
    const Case cases[] = {
        {R"({"small": "3"})", "small: expected an integer, got a string"},
        {R"({"small": 2147483648})", "small: integer 2147483648 is out of range"},
        {R"({"small": -2147483649})", "small: integer -2147483649 is out of range"},
        {R"({"small": 1.5})", "small: expected an integer in range, got 1.5"},
        {R"({"big": 9223372036854775808})", "big"},
        {R"({"big": 1e19})", "big"},
        {R"({"ratio": 1e39})", "ratio: number is out of range"},
        {R"({"flag": 1})", "flag: expected a boolean, got a number"},
        {R"({"text": {"a": 1}})", "text: expected a string, got an object"},
        {R"({"inner": [1]})", "inner: expected an object, got an array"},
        {R"({"items": {}})", "items: expected an array, got an object"},
        {R"({"numbers": [1, "x"]})", "numbers[1]: expected an integer, got a string"},
        {R"({"moves": [1, 2.5]})", "moves[1]"},
    };
    for (const Case& c : cases) {
        JsonReadStatus status;
        // Position 1 is just behind the opening brace, so the first text becomes {"amount": 2.5,
        // "small": "3"}. The valid amount must be taken although the other member is refused.
        auto r = Read(std::string(c.json).insert(1, R"("amount": 2.5, )"), &status);
        ASSERT_TRUE(r) << c.json << ": " << status.error;
        ASSERT_EQ(status.issues.size(), 1u) << c.json;
        EXPECT_THAT(status.issues[0], HasSubstr(c.issue));
        EXPECT_EQ(r->amount, 2.5) << "later members are still read: " << c.json;
        EXPECT_EQ(r->small, 7);
        EXPECT_EQ(r->big, std::numeric_limits<std::int64_t>::min());
        EXPECT_EQ(r->ratio, 0.5f);
        EXPECT_TRUE(r->flag);
        EXPECT_EQ(r->text, "default");
        EXPECT_EQ(r->inner->id, -1);
        EXPECT_EQ(r->items.size(), 2u);
        // One bad number drops the whole list: [1, "x"] leaves the default 1, 2 and not a
        // shortened list. Lists of records behave differently, since a bad element there becomes a
        // default record.
        EXPECT_THAT(r->numbers, ElementsAre(1, 2));
        EXPECT_FALSE(r->moves);
    }
}

// A float member takes the float nearest the number, as a float reader would: not the float nearest the
// double nearest the number, which differs where the number lies close to the middle of two floats.
TEST(JsonMapperRead, FloatMembersTakeTheNearestFloat) {
    struct Case {
        const char* text;
        float value;
    };
    // 1e-45 rounds to the smallest float above zero, while 1e-50 is so small that it rounds to
    // zero, and neither counts as an issue.
    const Case cases[] = {
        {"7.038531e-26", std::bit_cast<float>(0x15ae43fdu)},  // through a double: 0x15ae43fe
        {"3.4028235e+38", std::numeric_limits<float>::max()},
        {"-3.4028235e+38", -std::numeric_limits<float>::max()},
        {"1e-45", std::numeric_limits<float>::denorm_min()},
        {"1e-50", 0.0f},
        {"0.1", 0.1f},
    };
    for (const Case& c : cases) {
        JsonReadStatus status;
        // The same number goes into a single member and into a list, so both ways of storing a
        // float are covered.
        auto r = Read(std::string(R"({"ratio": )") + c.text + R"(, "shares": [)" + c.text + "]}", &status);
        ASSERT_TRUE(r) << c.text;
        EXPECT_TRUE(status.clean()) << c.text << ": " << ::testing::PrintToString(status.issues);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(r->ratio), std::bit_cast<std::uint32_t>(c.value)) << c.text;
        EXPECT_THAT(r->shares, ElementsAre(c.value)) << c.text;
    }
    JsonReadStatus status;
    // The number lies just above the midpoint between the largest float and 2^128, so rounding
    // would give infinity. 3.4028235e+38 above lies below that midpoint and is accepted.
    auto r = Read(R"({"ratio": 3.40282357e38})", &status);
    ASSERT_TRUE(r);
    EXPECT_THAT(status.issues, ElementsAre(HasSubstr("ratio: number is out of range")));
    EXPECT_EQ(r->ratio, 0.5f);
}

// Whatever float the writer writes, the reader takes back unchanged.
TEST(JsonMapperRead, WrittenFloatsReadBackAsThemselves) {
    // The values are compared as bits because -0.0f == 0.0f would hide a lost sign, and because
    // the neighbours of a float must not pass for it.
    for (float value : {std::bit_cast<float>(0x15ae43fdu), std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::lowest(), std::numeric_limits<float>::denorm_min(),
                        std::numeric_limits<float>::min(), -0.0f, 412.5f}) {
        Sample sample;
        sample.ratio = value;
        sample.shares = {value};
        const std::string json = JsonMapper::Serialize(sample);
        JsonReadStatus status;
        auto back = JsonMapper::Parse<Sample>(json, &status);
        ASSERT_TRUE(back) << json;
        EXPECT_TRUE(status.clean()) << json << ": " << ::testing::PrintToString(status.issues);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->ratio), std::bit_cast<std::uint32_t>(value)) << json;
        ASSERT_EQ(back->shares.size(), 1u) << json;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->shares[0]), std::bit_cast<std::uint32_t>(value)) << json;
        // Writing the record that was read must repeat the text exactly, which also covers the
        // members this test never sets.
        EXPECT_EQ(JsonMapper::Serialize(*back), json);
    }
}

TEST(JsonMapperRead, ListElementThatIsNoObjectBecomesADefaultRecord) {
    JsonReadStatus status;
    // The 5 is reported but keeps its place in the list, so the record with id 3 stays at index 2.
    auto r = Read(R"({"items": [{"id": 1}, 5, {"id": 3}]})", &status);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->items.size(), 3u);
    EXPECT_EQ(r->items[1]->id, -1);
    EXPECT_EQ(r->items[2]->id, 3);
    EXPECT_THAT(status.issues, ElementsAre(HasSubstr("items[1]: expected an object, got a number")));
}

TEST(JsonMapperRead, NumbersInTextFieldsKeepTheirWrittenForm) {
    // The characters of the number are kept as they stand, so the trailing zero survives. Reading
    // it as a double and printing that would give 12.5.
    auto r = Read(R"({"text": 12.50})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "12.50");
}

TEST(JsonMapperRead, TextsThatCannotBeReadFailWithoutARecord) {
    struct Case {
        std::string json;
        const char* error;
    };
    std::string deep = R"({"unknown": )" + std::string(100, '[') + std::string(100, ']') + "}";
    const std::string tenThousand = std::string(10000, '[') + std::string(10000, ']');
    std::string deepObjects;
    // Inner has no member called inner, so only the outermost key is a known one. The objects
    // below are unknown values, and the depth limit must hold while they are skipped too.
    for (int i = 0; i < 10000; ++i) {
        deepObjects += R"({"inner":)";
    }
    deepObjects += "{}" + std::string(10000, '}');
    std::string longList = R"({"numbers": [)";
    // Writes 10001 elements, one more than the limit; the first comes without a comma.
    for (int i = 0; i < 10001; ++i) {
        longList += i == 0 ? "0" : ",0";
    }
    longList += "]}";
    std::string manyRecords = R"({"items": [)";
    for (int i = 0; i < 10001; ++i) {
        manyRecords += i == 0 ? "{}" : ",{}";
    }
    manyRecords += "]}";
    // Values under unknown keys are ignored but still checked, so a doubled comma, a cut-off
    // literal or broken UTF-8 there spoils the whole text. The list limits are errors as well, not
    // issues that keep a default. At the top level a deeply nested array is refused for being an
    // array, before its depth matters.
    const Case cases[] = {
        {"", "invalid JSON"},
        {"hello", "invalid JSON"},
        {"nope", "invalid JSON"},
        {"null", "expected a JSON object, got null"},
        {"trueish", "invalid JSON"},
        {"[1, 2]", "expected a JSON object, got an array"},
        {"42", "expected a JSON object"},
        {R"({"small": 1)", "invalid JSON"},
        {R"({"small": 1} {})", "content after"},
        {R"({"small": 1} x)", "invalid JSON"},
        {R"({"unknown": [1, 2,, 3]})", "invalid JSON"},
        {R"({"unknown": tru})", "invalid JSON"},
        {R"({"small": 01})", "invalid JSON"},
        {"{\"text\": \"bad \xff\xfe utf8\"}", "invalid JSON"},
        {deep, "nested deeper than 64"},
        {R"({"unknown": )" + tenThousand + "}", "nested deeper than 64"},
        {R"({"inner": )" + tenThousand + "}", "nested deeper than 64"},
        {R"({"items": [)" + tenThousand + "]}", "nested deeper than 64"},
        {R"({"numbers": )" + tenThousand + "}", "nested deeper than 64"},
        {deepObjects, "nested deeper than 64"},
        {tenThousand, "expected a JSON object, got an array"},
        {"{\"unknown\": \"\xc3\x28\"}", "invalid JSON"},
        {"{\"k\xe2\x82\": 1}", "invalid JSON"},
        {longList, "numbers: list longer than 10000"},
        {manyRecords, "items: list longer than 10000"},
    };
    for (const Case& c : cases) {
        JsonReadStatus status;
        // Some texts run to tens of thousands of characters, so a failure message shows only the
        // first 60.
        EXPECT_FALSE(Read(c.json, &status)) << c.json.substr(0, 60);
        EXPECT_THAT(status.error, HasSubstr(c.error)) << c.json.substr(0, 60);
    }
}

TEST(JsonMapperRead, TextOverTheSizeLimitIsRefusedBeforeParsing) {
    // Spaces between two braces form a valid empty object, so the size alone can be the reason for
    // the refusal.
    std::string huge(JsonMapper::kMaxTextSize + 1, ' ');
    huge.front() = '{';
    huge.back() = '}';
    JsonReadStatus status;
    EXPECT_FALSE(Read(huge, &status));
    EXPECT_THAT(status.error, HasSubstr("over the limit"));
}

TEST(JsonMapperRead, PaddedStringsAreReadInPlace) {
    std::string json = R"({"small": 11})";
    // The 64 spare bytes match the room that the Gzip tests demand behind inflated data. The
    // second string asks for no spare room and must be read just as well.
    json.reserve(json.size() + 64);
    auto r = JsonMapper::ParseString<Sample>(json);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->small, 11);
    std::string tight = R"({"small": 12})";
    tight.shrink_to_fit();
    auto t = JsonMapper::ParseString<Sample>(tight);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->small, 12);
}

TEST(JsonMapperWrite, EveryMemberInDeclarationOrder) {
    Sample s;
    s.inner->label = "q\"uote";
    s.moves = std::vector<std::int32_t>{3};
    s.shares = {0.1f, 2.0f};
    // A null record and both default list elements are written out, none skipped. The float 0.1f
    // appears as 0.1 and not as the longer digits of its double value, and 2.0f keeps its decimal
    // point.
    EXPECT_EQ(
        JsonMapper::Serialize(s),
        R"({"small":7,"big":-9223372036854775808,"ratio":0.5,"amount":1.25,"flag":true,"text":"default",)"
        R"("inner":{"id":-1,"label":"q\"uote"},"maybe":null,"items":[{"id":-1,"label":"none"},)"
        R"({"id":-1,"label":"none"}],"numbers":[1,2],"shares":[0.1,2.0],"moves":[3]})");
}

TEST(JsonMapperWrite, ZerosFalseAndEmptyAreWrittenOutAndNumbersStayFloating) {
    Sample s;
    s.small = 0;
    s.big = std::numeric_limits<std::int64_t>::max();
    s.ratio = 0;
    s.amount = 1e21;
    s.flag = false;
    s.text.clear();
    s.items.clear();
    s.numbers.clear();
    std::string json = JsonMapper::Serialize(s);
    EXPECT_THAT(json, HasSubstr(R"("small":0,"big":9223372036854775807,"ratio":0.0,"amount":1e+21,)"
                                R"("flag":false,"text":"",)"));
    // The empty shares give [] and the unset moves give null, so a reader can tell the two apart.
    EXPECT_THAT(json, HasSubstr(R"("items":[],"numbers":[],"shares":[],"moves":null)"));
}

TEST(JsonMapperWrite, InvalidUtf8AndNonFiniteNumbersStillGiveValidJson) {
    Sample s;
    // The literal is split because a hex escape takes every hex digit that follows, and the b
    // would become part of it.
    s.text =
        "a\xff"
        "b";
    s.amount = std::numeric_limits<double>::infinity();
    std::string json = JsonMapper::Serialize(s);
    EXPECT_THAT(json, HasSubstr("\"text\":\"a\xef\xbf\xbd"
                                "b\""));
    EXPECT_THAT(json, HasSubstr(R"("amount":null)"));
    JsonReadStatus status;
    auto back = Read(json, &status);
    ASSERT_TRUE(back) << status.error;
    // JSON has no infinity, so the member was written as null, and null leaves the default 1.25 on
    // reading: the text is valid, but the value does not survive.
    EXPECT_EQ(back->amount, 1.25);
}

TEST(JsonMapperWrite, WrittenRecordsReadBackEqual) {
    Sample s;
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not be an int expression.
    s.small = -2147483647 - 1;
    // Far above 2^53, so a detour through a double on either side would change its last digits.
    s.big = 1234567890123456789LL;
    s.ratio = 0.3f;
    s.amount = 0.1;
    s.text = "line\nbreak \xe2\x82\xb9";
    s.maybe = std::make_shared<Inner>();
    s.maybe->id = 4;
    s.shares = {0.35f, 0.65f};
    JsonReadStatus status;
    auto back = Read(JsonMapper::Serialize(s), &status);
    ASSERT_TRUE(back);
    EXPECT_TRUE(status.clean());
    EXPECT_EQ(back->small, s.small);
    EXPECT_EQ(back->big, s.big);
    // Exact comparison is meant here: the digits written must be enough to restore the same float
    // and double.
    EXPECT_EQ(back->ratio, s.ratio);
    EXPECT_EQ(back->amount, s.amount);
    EXPECT_EQ(back->text, s.text);
    EXPECT_EQ(back->maybe->id, 4);
    EXPECT_EQ(back->shares, s.shares);
}

}  // namespace
}  // namespace ludo
