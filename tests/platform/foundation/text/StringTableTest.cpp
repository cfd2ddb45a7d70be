/*
 * Writes .strings tables into a folder named by an environment variable and checks what text a key
 * gives. A lookup falls back to the key, or to a default passed by the caller, when the key or its
 * table cannot be read. Tables are reset whenever the folder or a file changes under them.
 */
#include "platform/foundation/text/StringTable.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using fnd::StringTable;

namespace {

class StringTableTest : public AppFolderTest {
protected:
    void SetUp() override {
        folder = home() / "strings-resources";
        std::filesystem::create_directories(folder);
        // The last argument overwrites a value left by an earlier test, whose folder would
        // otherwise still be used.
        setenv("QUORVEX_RESOURCES", folder.c_str(), 1);
        StringTable::resetForTesting();
    }
    void writeTable(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed before the next statement
        // looks anything up.
        std::ofstream(folder / (name + ".strings"), std::ios::binary) << text;
    }
    std::filesystem::path folder;
};

}  // namespace

TEST_F(StringTableTest, EntriesCommentsAndEscapes) {
    // The file itself holds the escapes \", \n and \\, which the table reader turns into a quote,
    // a line break and a backslash.
    writeTable("Captions", "/* header\n   captions */\n\"下拉刷新\" = \"Pull to refresh\";\n"
                           "// one line\n\"quote\"=\"say \\\"hi\\\"\\n\\\\\" ;\n\"上次刷新:%ld分钟前\" = \"%ld min ago\";\n");
    EXPECT_EQ(StringTable::localizedString("下拉刷新", "Captions"), "Pull to refresh");
    EXPECT_EQ(StringTable::localizedString("quote", "Captions"), "say \"hi\"\n\\");
    EXPECT_EQ(StringTable::localizedString("上次刷新:%ld分钟前", "Captions"), "%ld min ago");
    EXPECT_EQ(StringTable::localizedString("正在加载", "Captions"), "正在加载");
    EXPECT_EQ(StringTable::localizedString("正在加载", "Captions", "Loading"), "Loading");
}

TEST_F(StringTableTest, MissingOrMalformedTablesShowTheKeys) {
    EXPECT_EQ(StringTable::localizedString("下拉刷新", "Absent"), "下拉刷新");
    // In turn: no semicolon, no '=', an unquoted value, an unclosed quote, and no entry at all.
    for (const char* text : {"\"a\" = \"b\"", "\"a\" \"b\";", "\"a\" = b;", "\"a\" = \"b;", "garbage"}) {
        SCOPED_TRACE(text);
        writeTable("Broken", text);
        // Every round rewrites the same table name, so without this a result from the round before
        // could answer.
        StringTable::resetForTesting();
        EXPECT_EQ(StringTable::localizedString("a", "Broken"), "a");
    }
}
