/*
 * Checks how a script's text becomes a list of commands, or an error with a line number and a
 * message. A table of bad scripts goes through parseScript one at a time, each expected to fail at
 * a given line with a given reason. One long good script then pins what each command keeps: its
 * kind, its source line, its numbers in written order and its decoded text. The last tests go
 * through readScriptFile, for a file that is missing and for one that starts with a byte order
 * mark.
 */
#include "program/Script.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// One refused script and the error expected for it. Lines count from 1, and blank and comment
// lines count too; the message is only a fragment that the real one must contain, so the wording
// around it may change.
struct BadLine {
    const char* script;
    int line;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadLine. Failures then show the script instead of the struct's raw bytes.
void PrintTo(const BadLine& bad, std::ostream* out) { *out << "\"" << bad.script << "\""; }

// Holds no state of its own; it only gives the parameterised test a suite to which the table can
// be attached.
class ScriptBadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptBadLineTest, NamesTheLineAndWhatIsWrong) {
    const auto result = parseScript(GetParam().script);
    // Stops here when the script was accepted, because the checks below dereference the error.
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->line, GetParam().line);
    EXPECT_NE(result.error->message.find(GetParam().message), std::string::npos) << result.error->message;
}

// Most rows break one rule of one command's form. Numbers are judged by how they are written as
// well as by value: "1e3" is no wait time, and "2.0" no notification ID although it equals 2.
// Counts must be whole and in range, so 0, 1.5, 10001 and a number too big for an integer all fail
// for waitcount. Rows with several lines prove the line number: "wait x" after a comment and a
// blank line is reported at 3. Test names come from a row's position, so a row inserted in the
// middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptBadLineTest,
    ::testing::Values(BadLine{"jump 1 2", 1, "unknown command \"jump\""},
                      BadLine{"wait\n", 1, "wait S"},
                      BadLine{"# first\n\nwait x", 3, "wait S"},
                      BadLine{"wait -1", 1, "negative"},
                      BadLine{"wait 1e3", 1, "wait S"},
                      BadLine{"wait nan", 1, "wait S"},
                      BadLine{"tap 10", 1, "tap X Y"},
                      BadLine{"tap 10 20 30", 1, "tap X Y"},
                      BadLine{"tap \"unclosed", 1, "JSON string"},
                      BadLine{"tap \"a\" extra", 1, "JSON string"},
                      BadLine{"waitfor", 1, "waitfor TEXT S"},
                      BadLine{"waitfor \"主页\"", 1, "waitfor TEXT S"},
                      BadLine{"waitfor 主页 5", 1, "JSON string"},
                      BadLine{"waitfor \"主页 5", 1, "JSON string"},
                      BadLine{"waitfor \"主页\" 5 6", 1, "waitfor TEXT S"},
                      BadLine{"waitfor \"主页\" soon", 1, "waitfor TEXT S"},
                      BadLine{"waitfor \"主页\"5", 1, "waitfor TEXT S"},
                      BadLine{"waitfor \"主页\" -1", 1, "negative"},
                      BadLine{"waitcount \"主页\" 5", 1, "waitcount TEXT N S"},
                      BadLine{"waitcount \"主页\" 0 5", 1, "whole number"},
                      BadLine{"waitcount \"主页\" 1.5 5", 1, "whole number"},
                      BadLine{"waitcount \"主页\" 100000000000000000000000 5", 1, "whole number"},
                      BadLine{"waitcount \"主页\" 10001 5", 1, "whole number"},
                      BadLine{"waitcount \"主页\" 2 -1", 1, "negative"},
                      BadLine{"waitgone \"主页\"", 1, "waitgone TEXT S"},
                      BadLine{"waitview UIButton 5", 1, "JSON string"},
                      BadLine{"waitview \"UIButton 15,79\"", 1, "waitview TEXT S"},
                      BadLine{"waitview \"UIButton\" -2", 1, "negative"},
                      BadLine{"waitstill", 1, "waitstill S"},
                      BadLine{"waitstill -1", 1, "negative"},
                      BadLine{"waitlog \"/api/list\" 5", 1, "waitlog PATH N S"},
                      BadLine{"waitlog /api/list 1 5", 1, "JSON string"},
                      BadLine{"waitlog \"/api/list\" 0 5", 1, "whole number"},
                      BadLine{"waitlog \"/api/list\" 100001 5", 1, "whole number"},
                      BadLine{"waitlog \"/api/list\" 2 -1", 1, "negative"},
                      BadLine{"tapview", 1, "tapview LINE"},
                      BadLine{"tapview UIButton", 1, "tapview LINE"},
                      BadLine{"tapview \"\"", 1, "tapview LINE"},
                      BadLine{"tapimage menu", 1, "tapimage NAME"},
                      BadLine{"tapimage \"video_play\" row", 1, "tapimage NAME TEXT"},
                      BadLine{"tapimage \"video_play\" \"\"", 1, "tapimage NAME TEXT"},
                      BadLine{"taptop 江东流星", 1, "taptop TEXT"},
                      BadLine{"drag 0 0 10 10", 1, "drag X1 Y1 X2 Y2 S"},
                      BadLine{"longpress 5", 1, "longpress X Y"},
                      BadLine{"type hello", 1, "type TEXT"},
                      BadLine{"key escape", 1, "key return|backspace|back"},
                      BadLine{"background", 1, "background S"},
                      BadLine{"screenshot", 1, "screenshot PATH"},
                      BadLine{"dump \"\"", 1, "dump PATH"},
                      BadLine{"push", 1, "push PATH"},
                      BadLine{"notification", 1, "notification ID"},
                      BadLine{"notification 0", 1, "notification ID"},
                      BadLine{"notification 1.5", 1, "notification ID"},
                      BadLine{"notification 2.0", 1, "notification ID"},
                      BadLine{"notification -3", 1, "notification ID"},
                      BadLine{"notification 1 2", 1, "notification ID"},
                      BadLine{"quit now", 1, "takes nothing"},
                      BadLine{"wait 1\n\xff\xfe", 2, "UTF-8"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The script opens with a comment and a blank line, which yield no command, and every later line
// yields one. Command c[i] therefore comes from line i + 3. New lines are best added at the end,
// since the checks below go by index.
TEST(ScriptTest, ReadsEveryCommandWithItsLine) {
    const auto result = parseScript(
        "# a comment\n"
        "\n"
        "  wait 0.5  \r\n"
        "tap 10 20.25\n"
        "tap \"直播\"\n"
        "drag 1 2 3 4 0.3\n"
        "longpress 7 8\n"
        "type \"中文\\n\"\n"
        "key backspace\n"
        "background 7200\n"
        "screenshot /tmp/a b.png\n"
        "dump \"/tmp/tree.txt\"\n"
        "push pushes/news.json\n"
        "waitfor \"第 \\\"1\\\" 节\"\t2.5\n"
        "notification 12\n"
        "quit\n"
        "waitgone \"加载中\" 3\n"
        "waitcount \"篮球\" 2 4\n"
        "waitcount \"篮球\" 10000 0\n"
        "waitview \"UIButton 15,79,75,75\" 30\n"
        "waitstill 5\n"
        "waitlog \"/api/list\" 100000 2\n"
        "tapview \"UIButton 15,79\"\n"
        "tapimage \"top_menu\"\n"
        "taptop \"江东流星\"\n"
        "tapimage \"video_play\" \"冬季杯 短片\"\n");
    // The message is evaluated only when the check fails, which is just when there is an error to
    // dereference.
    ASSERT_FALSE(result.error) << result.error->message;
    // An assertion, not an expectation: with fewer commands the indexes below would run past the
    // end of the vector.
    ASSERT_EQ(result.commands.size(), 24u);
    const auto& c = result.commands;
    EXPECT_EQ(c[0].kind, ScriptCommandKind::Wait);
    EXPECT_EQ(c[0].line, 3);
    // This line is indented and ends in spaces and a carriage return, none of which may reach the
    // number.
    EXPECT_DOUBLE_EQ(c[0].numbers[0], 0.5);
    // The same word "tap" gives two kinds: two bare numbers make a point, a quoted string makes a
    // text to look for.
    EXPECT_EQ(c[1].kind, ScriptCommandKind::TapPoint);
    EXPECT_DOUBLE_EQ(c[1].numbers[1], 20.25);
    EXPECT_EQ(c[2].kind, ScriptCommandKind::TapText);
    EXPECT_EQ(c[2].text, "直播");
    EXPECT_EQ(c[3].kind, ScriptCommandKind::Drag);
    // Both end points and the duration share one list, in the order X1 Y1 X2 Y2 S.
    EXPECT_EQ(c[3].numbers.size(), 5u);
    EXPECT_EQ(c[4].kind, ScriptCommandKind::LongPress);
    EXPECT_EQ(c[5].kind, ScriptCommandKind::Type);
    // The script holds a backslash and an n, which JSON decoding turns into a line feed. A real
    // line feed would end the command.
    EXPECT_EQ(c[5].text, "中文\n");
    EXPECT_EQ(c[6].text, "backspace");
    EXPECT_EQ(c[7].kind, ScriptCommandKind::Background);
    EXPECT_EQ(c[8].kind, ScriptCommandKind::Screenshot);
    // An unquoted path runs to the end of its line, so the space stays in it. The dump path below
    // is quoted and loses its quotes.
    EXPECT_EQ(c[8].text, "/tmp/a b.png");
    EXPECT_EQ(c[9].kind, ScriptCommandKind::Dump);
    EXPECT_EQ(c[9].text, "/tmp/tree.txt");
    EXPECT_EQ(c[10].kind, ScriptCommandKind::Push);
    EXPECT_EQ(c[10].text, "pushes/news.json");
    EXPECT_EQ(c[11].kind, ScriptCommandKind::WaitFor);
    // Escaped quotes do not end the string, and a tab parts it from the number as well as a space
    // would.
    EXPECT_EQ(c[11].text, "第 \"1\" 节");
    ASSERT_EQ(c[11].numbers.size(), 1u);
    EXPECT_DOUBLE_EQ(c[11].numbers[0], 2.5);
    EXPECT_EQ(c[12].kind, ScriptCommandKind::Notification);
    ASSERT_EQ(c[12].numbers.size(), 1u);
    EXPECT_DOUBLE_EQ(c[12].numbers[0], 12);
    EXPECT_EQ(c[13].kind, ScriptCommandKind::Quit);
    // Index 13 plus 3. Parsing goes on after quit, as the commands that follow show.
    EXPECT_EQ(c[13].line, 16);
    EXPECT_EQ(c[14].kind, ScriptCommandKind::WaitGone);
    EXPECT_EQ(c[14].text, "加载中");
    EXPECT_DOUBLE_EQ(c[14].numbers[0], 3);
    EXPECT_EQ(c[15].kind, ScriptCommandKind::WaitCount);
    EXPECT_EQ(c[15].text, "篮球");
    EXPECT_EQ(c[15].numbers, (std::vector<double>{2, 4}));
    // The count is at its upper bound, as 10001 is refused in the table above. Zero is allowed for
    // the seconds though not for the count.
    EXPECT_EQ(c[16].numbers, (std::vector<double>{10000, 0})) << "the most views a line may wait for";
    EXPECT_EQ(c[17].kind, ScriptCommandKind::WaitView);
    // The commas and figures inside the quotes stay text; only the 30 after them becomes a number.
    EXPECT_EQ(c[17].text, "UIButton 15,79,75,75");
    EXPECT_EQ(c[17].numbers, (std::vector<double>{30}));
    EXPECT_EQ(c[18].kind, ScriptCommandKind::WaitStill);
    EXPECT_EQ(c[18].numbers, (std::vector<double>{5}));
    EXPECT_EQ(c[19].kind, ScriptCommandKind::WaitLog);
    EXPECT_EQ(c[19].text, "/api/list");
    EXPECT_EQ(c[19].numbers, (std::vector<double>{100000, 2})) << "the most requests a line may wait for";
    EXPECT_EQ(c[20].kind, ScriptCommandKind::TapView);
    EXPECT_EQ(c[20].text, "UIButton 15,79");
    EXPECT_EQ(c[21].kind, ScriptCommandKind::TapImage);
    EXPECT_EQ(c[21].text, "top_menu");
    // An empty holder means that no second string was given, because the table above refuses an
    // explicit "" there.
    EXPECT_EQ(c[21].holder, "");
    EXPECT_EQ(c[22].kind, ScriptCommandKind::TapTopmost);
    EXPECT_EQ(c[22].text, "江东流星");
    EXPECT_EQ(c[23].kind, ScriptCommandKind::TapImage);
    EXPECT_EQ(c[23].text, "video_play");
    EXPECT_EQ(c[23].holder, "冬季杯 短片");
}

TEST(ScriptTest, AnUnreadableFileIsAnErrorWithoutALine) {
    const auto result = readScriptFile(qvtest::appHome() / "missing.txt");
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->line, 0);
    EXPECT_EQ(result.error->describe("missing.txt"), "script missing.txt: cannot be read");
    EXPECT_EQ((ScriptError{4, "unknown command \"x\""}.describe("s.txt")), "script s.txt line 4: unknown command \"x\"");
}

TEST(ScriptTest, AFileStartingWithAByteOrderMarkReadsLikeAnyOther) {
    const auto path = qvtest::appHome() / "bom.txt";
    // The escape \xBF ends here only because "w" is no hex digit. A command starting with a letter
    // from a to f, such as "drag", would need the literal split in two.
    std::ofstream(path) << "\xEF\xBB\xBFwait 1\n";
    const auto result = readScriptFile(path);
    ASSERT_FALSE(result.error);
    // Were the three mark bytes kept, they would be part of the first word, which would then not
    // be "wait".
    ASSERT_EQ(result.commands.size(), 1u);
}

}  // namespace
