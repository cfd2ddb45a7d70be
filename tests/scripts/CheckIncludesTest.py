"""Tests of scripts/check-includes: what include-rules.txt allows and refuses, and how the
checker reads a tree (run by CTest as check_includes)."""

import contextlib
import io
import os
import sys
import tempfile
import textwrap
import unittest

sys.dont_write_bytecode = True  # leaves no cache folder beside the tests
from script_module import ROOT, load_script  # noqa: E402  (beside this test)

checker = load_script("check-includes")


class ProjectRulesTest(unittest.TestCase):
    """The project's own list says what the folders are meant to reach."""

    CASES = [
        # including file, included file, allowed
        ("platform/ui/core/View.cpp", "platform/foundation/Json.h", True),
        ("platform/ui/core/View.cpp", "core/AppConfig.h", False),
        ("core/AppConfig.cpp", "platform/foundation/Json.h", True),
        ("core/AppConfig.cpp", "net/RequsetManager.h", False),
        ("core/AppConfigSchemes.cpp", "net/RequsetManager.h", False),
        ("net/RequsetManager.cpp", "app/SettingValues.h", False),
        ("ui/BaseViewController.cpp", "app/AppDelegate.h", False),
        ("app/AppDelegateTabs.cpp", "ui/BaseViewController.h", True),
        ("app/AppDelegateTabs.cpp", "news/NewslistViewController.h", False),
        ("news/NewslistViewController.cpp", "app/KRTBannerContent.h", True),
        ("schedule/RootViewController.cpp", "app/TeachView.h", True),
        ("news/NewslistViewController.cpp", "app/AppDelegate.h", False),
        ("account/QVUserViewController.cpp", "app/SettingValues.h", False),
        ("web/RouterOpening.cpp", "app/KRTBannerContent.h", False),
        ("app/AppDelegateRouting.cpp", "web/Router.h", False),
        ("follow/FocusViewControllerFlows.cpp", "app/RootNAViewController.h", False),
        ("match/QVDetailViewController.cpp", "comments/CommentEngine.h", True),
        ("stats/IntergralRankingVC.cpp", "match/QVDetailViewController.h", False),
        ("tests/news/NewsScreenTest.cpp", "tests/support/TestEnvironment.h", True),
        ("tests/news/NewsScreenTest.cpp", "app/KRTBannerItem.h", True),
        ("tests/news/NewsScreenTest.cpp", "app/AppDelegate.h", True),
        ("tests/news/NewsScreenTest.cpp", "app/LeftMenuViewController.h", False),
        ("tests/schedule/ScheduleLoadingTest.cpp", "app/RootNAViewController.h", False),
        ("tests/core/onlycara/FavouriteSportTest.cpp", "follow/TeamItem.h", True),
        ("tests/stats/DataTabTest.cpp", "tests/match/MatchTestSupport.h", False),
        ("tools/sample-site/DynamicRoutes.cpp", "core/AppConfig.h", False),
    ]

    def test_allowed_and_refused_includes(self):
        with open(os.path.join(ROOT, "include-rules.txt"), encoding="utf-8") as text:
            rules = checker.parse_rules(text.read())
        for including, included, allowed in self.CASES:
            with self.subTest(including=including, included=included):
                self.assertTrue(os.path.isfile(os.path.join(ROOT, including)), f"{including} is gone")
                self.assertEqual(checker.judge(rules, including, included).allowed, allowed)


RULES = textwrap.dedent("""\
    # a small system
    search: tools/site/
    platform/:
    core/: platform/
    core/Select.cpp: follow/Team.h
    app/: platform/ core/
    follow/ match/: platform/ core/
        app/Banner.h
    match/: follow/
    app/main/: platform/ core/ app/ follow/ match/
    tests/core/: like core/ tests/support/
    tests/support/: platform/ core/ app/ follow/ match/
    tools/site/: platform/
    """)

FILES = {
    "platform/Json.h": "",
    "core/Config.h": '#include "platform/Json.h"\n',
    "core/Select.cpp": '#include "follow/Team.h"\n#include "Config.h"\n',
    "core/Wrong.cpp": '#include "app/Delegate.h"\n#include "follow/Team.h"\n#include <app/Banner.h>\n#include <vector>\n',
    "app/Delegate.h": '#include "core/Config.h"\n#include "app/main/Program.h"\n',
    "app/Banner.h": "",
    "app/Tabs.cpp": '#include "match/Page.h"\n',
    "app/main/Program.h": '#include "match/Page.h"\n#include "app/Delegate.h"\n',
    "follow/Team.h": '#include "app/Banner.h"\n',
    "match/Page.h": '#include "follow/Team.h"\n#include "app/Delegate.h"\n',
    "tests/core/SelectTest.cpp": '#include "follow/Team.h"\n#include "tests/support/Env.h"\n#include "match/Page.h"\n',
    "tests/support/Env.h": "",
    "tools/site/Day.h": "",
    "tools/site/Routes.cpp": '#include "Day.h"\n#include "core/Config.h"\n',
    "stray/Thing.cpp": '#include "core/Config.h"\n',
}


# Includes into a page, which core/ may not reach, as the preprocessor reads them however they are
# written; and what it does not read as includes.
WRITTEN_APART = {
    "core/Macro.cpp": '#define PAGE "match/Page.h"\n#include PAGE\n',
    "core/Next.cpp": '#include_next "core/Config.h"\n',
    "core/Split.cpp": '#include \\\n    "match/Page.h"\n#include "match/\\\nPage.h"\n',
    "core/Commented.cpp": '# /* a page */ include "match/Page.h"\n#/* across\n lines */include <match/Page.h>\n',
    "core/Quiet.cpp": '/*\n#include "match/Page.h"\n*/\nauto text = R"(\n#include "match/Page.h"\n)";\n'
                      'int n = 1\'000;\n#include "match/Page.h" // after a quote that opens nothing\n',
    "core/Inline.inl": '#include "match/Page.h"\n',
    "core/Wide.hxx": '#include "match/Page.h"\n',
    "core/Template.tpp": '#include "match/Page.h"\n',
}
FILES.update(WRITTEN_APART)


class CheckerTest(unittest.TestCase):
    """The checker on a small tree made for the test."""

    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.root = folder.name
        for path, text in FILES.items():
            os.makedirs(os.path.join(self.root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(self.root, path), "w", encoding="utf-8") as file:
                file.write(text)
        self.rules = checker.parse_rules(RULES)

    def refused(self):
        return sorted(message.split(": #include")[0].split(": no rule")[0]
                      for message in checker.violations(self.rules, self.root))

    def test_refuses_exactly_the_includes_against_the_rules(self):
        self.assertEqual(self.refused(), [
            "app/Delegate.h:2",           # the shell into the composition below its folder
            "app/Tabs.cpp:1",             # the shell into a page
            "core/Commented.cpp:1",       # a comment between '#' and 'include'
            "core/Commented.cpp:2",       # one that spans lines
            "core/Inline.inl:1",          # files of every C++ ending
            "core/Macro.cpp:2",           # a macro's file cannot be checked
            "core/Next.cpp:1",            # nor one found further down the include path
            "core/Quiet.cpp:8",           # not the includes inside a comment or a raw string
            "core/Split.cpp:1",           # a line joined to the next by a backslash
            "core/Split.cpp:3",           # a name split by one
            "core/Template.tpp:1",
            "core/Wide.hxx:1",
            "core/Wrong.cpp:1",           # core/ up into the shell
            "core/Wrong.cpp:2",           # another file's exception is not this file's
            "core/Wrong.cpp:3",           # the same in angle brackets
            "match/Page.h:2",             # a page into the shell's delegate
            "stray/Thing.cpp:1",          # a folder no rule names
            "tests/core/SelectTest.cpp:3",  # a core test into a page
            "tools/site/Routes.cpp:2",    # the site into the system
        ])

    def test_message_names_the_file_the_include_and_the_rule(self):
        messages = [m for m in checker.violations(self.rules, self.root) if m.startswith("app/Tabs.cpp")]
        self.assertEqual(messages, [
            'app/Tabs.cpp:1: #include "match/Page.h" is refused: match/Page.h is not among what app/ may '
            'include (include-rules.txt:6: app/ platform/ core/)'])

    def test_message_says_why_an_include_cannot_be_followed(self):
        messages = [m for m in checker.violations(self.rules, self.root) if m.startswith(("core/Macro", "core/Next"))]
        self.assertEqual(messages, [
            "core/Macro.cpp:2: #include PAGE is refused: it names no file in quotes or angle brackets (a macro's "
            "file cannot be checked); write the file's name",
            'core/Next.cpp:1: #include_next "core/Config.h" is refused: it skips part of the include path, which the '
            "check cannot follow; write #include"])

    def test_circles_list_the_folders_that_include_each_other(self):
        self.assertEqual(checker.circles(self.rules, self.root), [
            "app/ <-> app/main/: app/ includes app/main/ in 1 file, app/main/ includes app/ in 1 file",
            "app/ <-> core/: app/ includes core/ in 1 file, core/ includes app/ in 1 file",
            "app/ <-> match/: app/ includes match/ in 1 file, match/ includes app/ in 1 file",
        ])
        self.assertEqual(checker.circles(self.rules, self.root, "match/"), [
            "app/ <-> match/: app/ includes match/ in 1 file, match/ includes app/ in 1 file"])

    def test_longer_circles_group_the_folders_that_reach_each_other(self):
        cases = [
            ({("a/", "b/"), ("b/", "c/"), ("c/", "a/"), ("c/", "d/")}, [["a/", "b/", "c/"]]),
            ({("a/", "b/"), ("b/", "c/")}, []),
            ({("a/", "b/"), ("b/", "a/"), ("c/", "d/"), ("d/", "c/"), ("b/", "c/")}, [["a/", "b/"], ["c/", "d/"]]),
        ]
        for edges, groups in cases:
            with self.subTest(edges=sorted(edges)):
                self.assertEqual(checker.strongly_connected(edges), groups)

    def test_paths_the_rules_name_must_exist(self):
        rules = checker.parse_rules(RULES + "match/: video/Player.h\n")
        self.assertEqual(checker.check_rule_paths(rules, self.root),
                         ["include-rules.txt:14: names 'video/Player.h', which the tree does not have"])

    def test_unreadable_rules_are_reported_with_their_line(self):
        for text, message in [("core/ platform/\n", "include-rules.txt:1: expected 'SOURCES: TARGETS'"),
                              ("    core/\n", "include-rules.txt:1: an indented line continues no rule"),
                              ("search: tools\n", "include-rules.txt:1: 'tools' is not a folder")]:
            with self.subTest(text=text):
                with self.assertRaises(checker.RulesError) as raised:
                    checker.parse_rules(text)
                self.assertTrue(str(raised.exception).startswith(message), str(raised.exception))

    def test_command_fails_on_a_refused_include_and_passes_without(self):
        with open(os.path.join(self.root, "include-rules.txt"), "w", encoding="utf-8") as file:
            file.write(RULES)
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors):
            self.assertEqual(checker.main(["--root", self.root]), 1)
        self.assertIn('app/Tabs.cpp:1: #include "match/Page.h" is refused', errors.getvalue())
        for path in ["app/Tabs.cpp", "app/Delegate.h", "core/Wrong.cpp", "match/Page.h", "stray/Thing.cpp",
                     "tests/core/SelectTest.cpp", "tools/site/Routes.cpp", *WRITTEN_APART]:
            os.remove(os.path.join(self.root, path))
        self.assertEqual(checker.main(["--root", self.root]), 0)


class GuardedCircleTest(unittest.TestCase):
    """--no-circle-through refuses a circle of folders that holds a guarded folder, and only such."""

    RULES = textwrap.dedent("""\
        platform/:
        core/: platform/
        core/Select.cpp: follow/Team.h
        follow/ match/: platform/ core/
        follow/: match/
        match/: follow/
        """)
    BASE = {
        "platform/Json.h": "",
        "core/Config.h": "",
        "core/Select.cpp": '#include "follow/Team.h"\n',
        "follow/Team.h": '#include "match/Page.h"\n',
        "match/Page.h": '#include "follow/Team.h"\n',
    }
    CASES = [
        # files added to the base tree, the messages expected
        ({}, []),  # core/ reaches the pages, which never come back; the pages' own circle is theirs
        ({"follow/Team.cpp": '#include "core/Config.h"\n'},
         ["a circle of includes runs through core/: core/ -> follow/ -> core/: core/ includes follow/ "
          "(core/Select.cpp), follow/ includes core/ (follow/Team.cpp); core/ must not include a folder that "
          "includes it back"]),
        ({"match/Page.cpp": '#include "core/Config.h"\n'},  # by way of another page
         ["a circle of includes runs through core/: core/ -> follow/ -> match/ -> core/: "
          "core/ includes follow/ (core/Select.cpp), follow/ includes match/ (follow/Team.h), "
          "match/ includes core/ (match/Page.cpp); core/ must not include a folder that includes it back"]),
    ]

    def run_checker(self, files):
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**self.BASE, **files}.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as file:
                    file.write(text)
            with open(os.path.join(root, "include-rules.txt"), "w", encoding="utf-8") as file:
                file.write(self.RULES)
            errors = io.StringIO()
            with contextlib.redirect_stderr(errors):
                status = checker.main(["--root", root, "--no-circle-through", "core/", "platform/"])
        return status, [line.removeprefix("check-includes: ") for line in errors.getvalue().splitlines()[:-1]]

    def test_a_circle_through_a_guarded_folder_is_refused(self):
        for files, messages in self.CASES:
            with self.subTest(files=files):
                self.assertEqual(self.run_checker(files), (1 if messages else 0, messages))


if __name__ == "__main__":
    unittest.main()
