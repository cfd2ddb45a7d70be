#include "platform/foundation/text/HtmlCleaning.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::string html;
    std::string cleaned;
};

TEST(HtmlCleaningTest, ScriptsActiveElementsEventsAndScriptAddressesGo) {
    const Case cases[] = {
        {"你好 <b>世界</b>", "你好 <b>世界</b>"},
        {"a<script>alert(1)</script>b", "ab"},
        {"<iframe src=\"http://x\"></iframe><object data=\"y\"></object><embed src=\"z\">c", "c"},
        {"<form action=\"http://x\"><input name=\"q\"></form>d", "d"},
        {"<img src=\"http://img/p.png\" onerror=\"steal()\" ONLOAD=\"x()\">", "<img src=\"http://img/p.png\">"},
        {"<a href=\"javascript:alert(1)\">x</a><a href=\" JavaScript:y\">z</a>", "<a>x</a><a>z</a>"},
        {"<img src=\"data:image/png;base64,AAAA\">", "<img>"},
        {"<a href='http://bbs.qv.quorvex.test/list.html?fid=12'>板块</a>",
         "<a href=\"http://bbs.qv.quorvex.test/list.html?fid=12\">板块</a>"},
        {"<p style=\"color:red\">段落</p><br>", "<p style=\"color:red\">段落</p><br>"},
        {"", ""},
        // Content another HTML parser reads differently: comments, CDATA, processing
        // instructions, foreign and raw-text elements, and what changes the whole page.
        {"<!--> <script>a()</script> -->x", "x"},
        {"a<!-- <p>注释</p> -->b", "ab"},
        {"<svg><style><script>b()</script></style></svg><math><mi>x</mi></math>y", "y"},
        {"<style>p{}</style><template><script>c()</script></template><noscript><p title=\"</noscript><img src=x>\">z</noscript>w",
         "w"},
        {"<base href=\"http://elsewhere.test/\"><meta http-equiv=\"refresh\" content=\"0\"><link rel=\"stylesheet\" href=\"s\">v",
         "v"},
        {"<p>u<?php echo 1; ?></p>", "<p>u</p>"},
        // Raw and escapable raw text: the page's parser would read what follows as text.
        {"<p>头</p><plaintext><p>尾</p>", "<p>头</p>"},
        {"<xmp><b>x</b></xmp><noembed><img src=y></noembed><noframes>z</noframes>t", "t"},
        {"<title>标题</title><textarea><script>d()</script></textarea>s", "s"},
    };
    for (const auto& [html, cleaned] : cases) EXPECT_EQ(fnd::cleanedHtmlFragment(html), cleaned) << html;
}

// A tag keeps its first 256 attributes (the parser looks for each among those of its tag read
// before: 40,000 took ten seconds); the text after it stays.
TEST(HtmlCleaningTest, ATagKeepsItsFirstAttributes) {
    std::string tag = "<p";
    std::string kept;
    for (int i = 0; i < 300; ++i) {
        const std::string attribute = " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
        tag += attribute;
        if (i < 256) kept += attribute;
    }
    EXPECT_EQ(fnd::cleanedHtmlFragment(tag + ">后</p>尾"), "<p" + kept + ">后</p>尾");
}

}  // namespace

namespace {

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

}  // namespace

// libxml2 opens at most 256 elements and drops the text after: a post keeps its tags 200 deep,
// and past that the text of the deeper ones, in order, without their tags.
TEST(HtmlCleaningTest, ADeepPostKeepsItsText) {
    const struct {
        const char* name;
        std::string open;
        std::string close;
        int depth;
        std::size_t keptTags;
    } rows[] = {
        {"200 deep", "<div>", "</div>", 200, 200},
        {"201 deep", "<div>", "</div>", 201, 200},
        {"400 deep", "<span>", "</span>", 400, 200},
        {"400 deep without end tags", "<b>", "", 400, 200},
        // libxml2 keeps a b open where a div stands inside it: its end tag closes nothing.
        {"misnested", "<b><div>", "</b>", 300, 200},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string html;
        std::string text;
        for (int i = 0; i < row.depth; ++i) {
            html += row.open + "字" + std::to_string(i);
            text += "字" + std::to_string(i);
        }
        for (int i = 0; i < row.depth; ++i) html += row.close;
        html += "尾";
        const std::string cleaned = fnd::cleanedHtmlFragment(html);
        std::string shown;
        for (std::size_t at = 0; at < cleaned.size();) {
            if (cleaned[at] == '<') {
                at = cleaned.find('>', at) + 1;
            } else {
                shown += cleaned[at++];
            }
        }
        EXPECT_EQ(shown, text + "尾");
        EXPECT_EQ(occurrences(cleaned, "<div>") + occurrences(cleaned, "<span>") + occurrences(cleaned, "<b>"), row.keptTags);
    }
}

// The cleaner reads a post inside elements of its own: an end tag of one of them in the post
// (a stray </div>, </body> or </html>) is left out, so that the text after it stays.
TEST(HtmlCleaningTest, AStrayEndTagKeepsTheTextAfterIt) {
    const Case cases[] = {
        {"前</div>后", "前后"},
        {"前</body>后", "前后"},
        {"<p>前</p></html>后", "<p>前</p>后"},
        {"<div>前</div></div>后", "<div>前</div>后"},
        {"<b>前</div>后</b>", "<b>前后</b>"},
    };
    for (const auto& [html, cleaned] : cases) EXPECT_EQ(fnd::cleanedHtmlFragment(html), cleaned) << html;
}
