#include "platform/foundation/text/HtmlAttributeLimit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using fnd::HtmlReader;

namespace {

// " a<from>=v ... a<to - 1>=v": attributes each a few bytes long.
std::string attributes(int from, int to, const std::string& value = "v") {
    std::string text;
    for (int i = from; i < to; ++i) text += " a" + std::to_string(i) + "=" + value;
    return text;
}

constexpr int kMaximum = static_cast<int>(fnd::kMaximumAttributesPerTag);

}  // namespace

// Each row: HTML, how the parser after the pass reads it, and what the pass gives ("" when the
// HTML comes back as it was). A tag keeps its first 256 attributes and its end; the rest of the
// text stays. Places the parser reads as no tag (comments, raw text, declarations) are left as
// they are, as the parser reads them; the html tags count as one, so do the body tags.
TEST(HtmlAttributeLimitTest, ATagKeepsItsFirstAttributes) {
    struct Row {
        const char* name;
        std::string html;
        HtmlReader reader;
        std::string limited;
    };
    const std::string kept = attributes(0, kMaximum);
    const std::string all = attributes(0, kMaximum + 44);
    const std::string quoted = attributes(0, kMaximum, "\"x>y\"") + attributes(kMaximum, 300, "\"x>y\"");
    const std::string keptQuoted = attributes(0, kMaximum, "\"x>y\"");
    // libxml2 reads a name at most 100 characters at a time: three names of 10,000 letters are
    // 300 attributes to it.
    const std::string longNames = " " + std::string(10000, 'a') + " " + std::string(10000, 'b') + " " +
                                  std::string(10000, 'c');
    const std::string keptLongNames = " " + std::string(10000, 'a') + " " + std::string(10000, 'b') + " " +
                                      std::string(5600, 'c');
    const std::vector<Row> rows = {
        {"256 attributes", "<p" + kept + ">后", HtmlReader::Standard, ""},
        {"300 attributes", "<p" + all + ">后", HtmlReader::Standard, "<p" + kept + " >后"},
        {"300 attributes, libxml2", "<p" + all + ">后", HtmlReader::Libxml2, "<p" + kept + " >后"},
        {"quoted values holding '>'", "<p" + quoted + ">后<b>粗</b>", HtmlReader::Standard, "<p" + keptQuoted + " >后<b>粗</b>"},
        {"quoted values holding '>', libxml2", "<p" + quoted + ">后", HtmlReader::Libxml2, "<p" + keptQuoted + " >后"},
        {"a self-closing tag keeps its end", "<img" + all + " />后", HtmlReader::Standard, "<img" + kept + " />后"},
        {"an end tag's attributes", "</p" + all + ">后", HtmlReader::Standard, "</p" + kept + " >后"},
        {"a tag the text ends in", "前<p" + all, HtmlReader::Standard, "前<p" + kept + " "},
        {"in a comment", "<!-- <p" + all + "> -->后", HtmlReader::Standard, ""},
        {"in a comment, libxml2", "<!-- <p" + all + "> -->后", HtmlReader::Libxml2, ""},
        {"after a comment closed at once", "<!--><p" + all + ">-->", HtmlReader::Standard, "<!--><p" + kept + " >-->"},
        {"libxml2 reads on to \"-->\"", "<!--><p" + all + ">-->", HtmlReader::Libxml2, ""},
        {"after a comment closed by \"--!>\"", "<!-- --!><p" + all + ">-->", HtmlReader::Standard,
         "<!-- --!><p" + kept + " >-->"},
        {"in a script", "<script>if (a<b" + all + ") {}</script>后", HtmlReader::Standard, ""},
        {"in a script, libxml2", "<script>if (a<b" + all + ") {}</script>后", HtmlReader::Libxml2, ""},
        {"after a script", "<script>a<b c=\"</script><p" + all + ">\"", HtmlReader::Standard,
         "<script>a<b c=\"</script><p" + kept + " >\""},
        {"after a script, libxml2", "<script>a<b c=\"</script><p" + all + ">\"", HtmlReader::Libxml2,
         "<script>a<b c=\"</script><p" + kept + " >\""},
        {"in a text area", "<textarea><p" + all + "></textarea>", HtmlReader::Standard, ""},
        {"libxml2 reads a text area as markup", "<textarea><p" + all + "></textarea>", HtmlReader::Libxml2,
         "<textarea><p" + kept + " ></textarea>"},
        {"a style element in a select is left out: what it holds is markup",
         "<select><style><option" + all + "></style>", HtmlReader::Standard,
         "<select><style><option" + kept + " ></style>"},
        {"a script in svg is markup", "<svg><script><a" + all + "></script></svg>", HtmlReader::Standard,
         "<svg><script><a" + kept + " ></script></svg>"},
        {"CDATA outside svg ends at the first '>'", "<![CDATA[ > <p" + all + "> ]]>", HtmlReader::Standard,
         "<![CDATA[ > <p" + kept + " > ]]>"},
        {"CDATA in svg", "<svg><![CDATA[ > <p" + all + "> ]]></svg>", HtmlReader::Standard, ""},
        // Openings that the parser reads otherwise than as they look: svg in a select, and
        // table parts in a select outside a table, are left out; under an HTML element in svg or
        // math, CDATA is a comment to the first '>'.
        {"svg in a select", "<select><svg><![CDATA[><p" + all + ">后", HtmlReader::Standard,
         "<select><svg><![CDATA[><p" + kept + " >后"},
        {"an element in svg's desc", "<svg><desc><a><![CDATA[><p" + all + ">后", HtmlReader::Standard,
         "<svg><desc><a><![CDATA[><p" + kept + " >后"},
        {"an element in math's mi", "<math><mi><a><![CDATA[><p" + all + ">后", HtmlReader::Standard,
         "<math><mi><a><![CDATA[><p" + kept + " >后"},
        {"a table in a select", "<select><table><style><p" + all + ">后", HtmlReader::Standard,
         "<select><table><style><p" + kept + " >后"},
        {"a cell in a select", "<select><td><xmp><p" + all + ">后", HtmlReader::Standard,
         "<select><td><xmp><p" + kept + " >后"},
        {"a cell closes a select in a table", "<table><tr><td><select><td><xmp><p" + all + "></xmp>", HtmlReader::Standard, ""},
        {"CDATA in svg's desc", "<svg><desc><![CDATA[ > <p" + all + "> ]]></desc></svg>", HtmlReader::Standard, ""},
        {"a style element in svg's desc", "<svg><desc><style><p" + all + "></style></desc></svg>", HtmlReader::Standard, ""},
        {"a document type ends at its first '>'", "<!DOCTYPE x \"a>b\" <p" + all + ">", HtmlReader::Standard,
         "<!DOCTYPE x \"a>b\" <p" + kept + " >"},
        {"libxml2 reads a quoted identifier whole", "<!DOCTYPE x PUBLIC \"a>b\" <p" + all + ">", HtmlReader::Libxml2, ""},
        {"the parser adds the attributes of every body tag to the body: they count together",
         "<body" + attributes(0, 200) + "><p>字<body" + attributes(200, 300) + "></body>", HtmlReader::Standard,
         "<body" + attributes(0, 200) + "><p>字<body" + attributes(200, kMaximum) + " ></body>"},
        {"html tags count together, libxml2", "<html" + attributes(0, 200) + "><p>字<html" + attributes(200, 300) + ">",
         HtmlReader::Libxml2, "<html" + attributes(0, 200) + "><p>字<html" + attributes(200, kMaximum) + " >"},
        {"long names, libxml2", "<p" + longNames + ">后", HtmlReader::Libxml2, "<p" + keptLongNames + ">后"},
        {"long names are three attributes to the standard", "<p" + longNames + ">后", HtmlReader::Standard, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto limited = fnd::withAttributesLimited(row.html, row.reader);
        if (row.limited.empty()) {
            EXPECT_FALSE(limited) << limited->substr(0, 200);
        } else {
            ASSERT_TRUE(limited);
            EXPECT_EQ(*limited, row.limited);
        }
    }
}
