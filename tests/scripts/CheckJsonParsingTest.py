"""Tests of scripts/check-json-parsing: which calls of the JSON library's parser it refuses, and
where (run by CTest as check_json_parsing)."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # leaves no cache folder beside the tests
from script_module import ROOT, load_script  # noqa: E402  (beside this test)

checker = load_script("check-json-parsing")


class RefusedCallsTest(unittest.TestCase):
    CASES = [
        # source text, number of refused calls
        ("auto v = fnd::Json::parse(text, nullptr, false);", 1),
        ("auto v = nlohmann::json::parse(text);", 1),
        ("auto v = nlohmann::ordered_json::parse(a.begin(), a.end());", 1),
        ("auto v = nlohmann::basic_json<std::map>::parse(text);", 1),
        ("bool ok = Json::accept(text);", 1),
        ("auto v = json::from_cbor(bytes); auto w = Json::from_msgpack(bytes);", 2),
        ("nlohmann::json::sax_parse(text, &handler);", 1),
        ("using Value = nlohmann::ordered_json;\nauto v = Value::parse(text);", 1),
        ("typedef nlohmann::json Doc;\nauto v = Doc :: parse (text);", 1),
        ('auto v = "{\\"a\\": 1}"_json;', 1),
        ("auto v = fnd::parseJson(text);", 0),
        ("// Json::parse(text) is not used here\n/* nor json::parse(x) */", 0),
        ("auto v = parser.parse(text); auto u = Url::parse(text); auto p = PropertyList::parse(t);", 0),
        ("std::string dump = value.dump(); auto j = Json::array();", 0),
    ]

    def test_each_direct_call_is_refused(self):
        for text, count in self.CASES:
            with self.subTest(text=text):
                self.assertEqual(len(checker.refusals("a.cpp", text)), count)


class WhereTest(unittest.TestCase):
    FILES = {
        "core/Reader.cpp": "auto v = fnd::Json::parse(text);\n",
        "platform/foundation/json/JsonText.cpp": "return Json::parse(text.data(), text.data() + text.size());\n",
        "tests/core/ReaderTest.cpp": "EXPECT_EQ(v, fnd::Json::parse(R\"([1])\"));\n",
        "tools/sample-site/Routes.cpp": "auto v = nlohmann::json::parse(body);\n",
        "core/Clean.cpp": "auto v = fnd::parseJson(text);\n",
    }

    def run_checker(self):
        with tempfile.TemporaryDirectory() as root:
            for path, text in self.FILES.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as file:
                    file.write(text)
            errors = io.StringIO()
            with contextlib.redirect_stderr(errors):
                status = checker.main(["--root", root])
        return status, errors.getvalue().splitlines()

    def test_the_program_is_checked_outside_the_reader(self):
        status, lines = self.run_checker()
        self.assertEqual(status, 1)
        self.assertEqual(len(lines), 2)
        self.assertTrue(lines[0].startswith("check-json-parsing: core/Reader.cpp:1: Json::parse"), lines[0])

    def test_the_project_reads_json_only_through_the_reader(self):
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors):
            status = checker.main(["--root", ROOT])
        self.assertEqual(status, 0, errors.getvalue())


if __name__ == "__main__":
    unittest.main()
