#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "runner/script.h"

namespace {

bool sameKey(KeyPress a, KeyPress b) { return a.code == b.code && a.scan == b.scan; }

TEST(ScriptFormat, EveryKeyAScriptCanNameReadsBackAsItself) {
    std::vector<KeyPress> keys;
    for (int code = 1; code <= 255; ++code) keys.push_back({static_cast<uint8_t>(code), 0});
    for (const uint8_t arrow : {SCAN_UP, SCAN_DOWN, SCAN_LEFT, SCAN_RIGHT}) keys.push_back({0, arrow});
    for (KeyPress key : keys) {
        SCOPED_TRACE(testing::Message() << "code " << int{key.code} << " scan " << int{key.scan});
        const std::optional<std::string> name = keyName(key);
        ASSERT_TRUE(name);
        const std::optional<KeyPress> read = parseKeyName(*name);
        ASSERT_TRUE(read) << *name;
        EXPECT_TRUE(sameKey(*read, key)) << *name;
    }
    EXPECT_EQ(keyName({' ', 0}), "Space");
    EXPECT_EQ(keyName({13, 0}), "Enter");
    EXPECT_EQ(keyName({0, 0x48}), "Up");
    EXPECT_EQ(keyName({'d', 0}), "d");
    EXPECT_EQ(keyName({9, 0}), "#9");
}

TEST(ScriptFormat, AnExtendedKeyWithoutANameCannotBeWritten) {
    EXPECT_FALSE(keyName({0, 0x3B}));
    const Script script = {{1, ScriptLine::KEY, {{'d', 0}, {0, 0x3B}}, 0, {}}};
    EXPECT_FALSE(writeScript(script));
}

TEST(ScriptFormat, AWrittenScriptReadsBackAsTheSameCommands) {
    const std::string text =
        "# the title\n"
        "idle\n"
        "\n"
        "key   Space\r\n"
        "ticks 40\n"
        "key d Up + #200 Escape\n"
        "screenshot play.png\n"
        "state play.json\n"
        "ticks 0\n";
    std::string error;
    const std::optional<Script> script = parseScript(text, error);
    ASSERT_TRUE(script) << error;
    const std::optional<std::string> written = writeScript(*script);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written,
              "idle\n"
              "key Space\n"
              "ticks 40\n"
              "key d Up + #200 Escape\n"
              "screenshot play.png\n"
              "state play.json\n"
              "ticks 0\n");

    const std::optional<Script> again = parseScript(*written, error);
    ASSERT_TRUE(again) << error;
    ASSERT_EQ(again->size(), script->size());
    for (std::size_t i = 0; i < script->size(); ++i) {
        const ScriptLine& a = (*script)[i];
        const ScriptLine& b = (*again)[i];
        SCOPED_TRACE(testing::Message() << "command " << i);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.ticks, b.ticks);
        EXPECT_EQ(a.file, b.file);
        ASSERT_EQ(a.keys.size(), b.keys.size());
        for (std::size_t k = 0; k < a.keys.size(); ++k) EXPECT_TRUE(sameKey(a.keys[k], b.keys[k]));
    }
    EXPECT_EQ(writeScript({}), "");
}

}  // namespace
