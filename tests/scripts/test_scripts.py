#!/usr/bin/env python3
"""scripts/run.sh picks the home folder and passes the language switch; scripts/test.sh refuses
unformatted C++ files before it runs the tests; scripts/screens.sh draws the screens offscreen. Each script runs from a copy in a small tree whose
set-up step, program and ctest are stand-ins."""
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))


def write(path, text, executable=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    if executable:
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


class Tree:
    """A root with a copy of one script, a set-up step that does nothing, and a build folder."""

    def __init__(self, script):
        self.tmp = tempfile.TemporaryDirectory()
        self.path = os.path.realpath(self.tmp.name)
        self.root = os.path.join(self.path, "root")
        self.build = os.path.join(self.root, "build")
        os.makedirs(os.path.join(self.root, "scripts"))
        shutil.copy(os.path.join(SOURCE, "scripts", script), os.path.join(self.root, "scripts", script))
        write(os.path.join(self.root, "scripts", "setup.sh"), "#!/bin/sh\nexit 0\n", executable=True)
        write(os.path.join(self.build, "CMakeCache.txt"), "")
        self.env = dict(os.environ, KORVEL_BUILD_DIR=self.build)

    def run(self, script, args, cwd=None):
        return subprocess.run([os.path.join(self.root, "scripts", script), *args], cwd=cwd or self.root,
                              env=self.env, capture_output=True, text=True, timeout=120)


class RunCommand(unittest.TestCase):
    def setUp(self):
        self.tree = Tree("run.sh")
        self.addCleanup(self.tree.tmp.cleanup)
        # The program stand-in prints its current folder and then its arguments.
        write(os.path.join(self.tree.build, "bin", "korvel"), '#!/bin/sh\npwd\nfor a in "$@"; do printf "%s\\n" "$a"; done\n',
              executable=True)
        self.work = os.path.join(self.tree.path, "work")
        os.makedirs(self.work)
        # A home folder outside the tree, as a wrong reading of "/Eng" would make, is refused.
        stubs = os.path.join(self.tree.path, "stubs")
        write(os.path.join(stubs, "mkdir"),
              f'#!/bin/sh\nfor a; do last="$a"; done\ncase "$last" in\n'
              f'  "{self.tree.path}"/*|[!/]*) exec {shutil.which("mkdir")} "$@" ;;\n'
              f'  *) echo "mkdir outside the tree: $last" >&2; exit 1 ;;\nesac\n', executable=True)
        self.tree.env.update(PATH=stubs + os.pathsep + os.environ["PATH"],
                             XDG_DATA_HOME=os.path.join(self.tree.path, "xdg"), QT_QPA_PLATFORM="offscreen")
        self.default_home = os.path.join(self.tree.path, "xdg", "KorvelLone")

    def started(self, *args):
        result = self.tree.run("run.sh", args, cwd=self.work)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.splitlines()
        return lines[0], lines[1:]

    def test_the_language_switch_in_any_letter_case_keeps_the_default_home(self):
        for switch in ["/ENG", "/eng", "/Eng", "/eNG"]:
            with self.subTest(switch=switch):
                self.assertEqual(self.started(switch), (self.default_home, [switch]))
                self.assertEqual(self.started("Plaas", switch), (os.path.join(self.work, "Plaas"), [switch]))

    def test_any_other_first_argument_is_the_home_folder(self):
        self.assertEqual(self.started(), (self.default_home, []))
        for home in ["ENG", "eng", "ENGLISH", "Eng Lone"]:  # the program's switch needs the slash
            with self.subTest(home=home):
                self.assertEqual(self.started(home), (os.path.join(self.work, home), []))
        elsewhere = os.path.join(self.tree.path, "elsewhere")
        self.assertEqual(self.started(elsewhere, "/ENG", "extra"), (elsewhere, ["/ENG", "extra"]))


@unittest.skipUnless(shutil.which("clang-format"), "clang-format is not installed")
class FormatCheck(unittest.TestCase):
    def setUp(self):
        self.tree = Tree("test.sh")
        self.addCleanup(self.tree.tmp.cleanup)
        shutil.copy(os.path.join(SOURCE, ".clang-format"), os.path.join(self.tree.root, ".clang-format"))
        # ctest stand-in: records that it ran and with what.
        stubs = os.path.join(self.tree.path, "stubs")
        self.ran = os.path.join(self.tree.path, "ctest-ran")
        write(os.path.join(stubs, "ctest"), f'#!/bin/sh\nprintf "%s\\n" "$@" > "{self.ran}"\n', executable=True)
        self.tree.env["PATH"] = stubs + os.pathsep + os.environ["PATH"]
        self.good = "int answer()\n{\n    return 42;\n}\n"
        self.bad = "int answer() { return 42; }\n"
        write(self.source("src/Good.cpp"), self.good)
        write(self.source("src/Good.h"), "#pragma once\n\nint answer();\n")
        write(self.source("build/gen/Generated.cpp"), self.bad)  # a build folder is not ours

    def source(self, relative):
        return os.path.join(self.tree.root, relative)

    def git(self, *args):
        subprocess.run(["git", *args], cwd=self.tree.root, check=True, capture_output=True)

    def check(self, *args):
        if os.path.exists(self.ran):
            os.remove(self.ran)
        return self.tree.run("test.sh", args)

    def assertRefused(self, result, files):
        self.assertNotEqual(result.returncode, 0)
        listed = [line.strip() for line in result.stderr.splitlines() if line.startswith("  ")]
        self.assertEqual(listed, files, result.stderr)
        self.assertFalse(os.path.exists(self.ran), "ctest ran after the format check failed")

    def test_outside_git_every_source_outside_build_folders_is_checked(self):
        write(self.source("src/Bad.cpp"), self.bad)
        write(self.source("tools/Also Bad.h"), "int  x;\n")
        self.assertRefused(self.check(), ["src/Bad.cpp", "tools/Also Bad.h"])

        write(self.source("src/Bad.cpp"), self.good)
        write(self.source("tools/Also Bad.h"), "int x;\n")
        result = self.check("-R", "login")
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(self.ran, encoding="utf-8") as f:
            self.assertEqual(f.read().split()[-2:], ["-R", "login"])

    @unittest.skipUnless(shutil.which("git"), "git is not installed")
    def test_in_a_checkout_only_tracked_files_are_checked(self):
        self.git("init", "-q")
        write(self.source("src/Bad.cpp"), self.bad)
        write(self.source("src/Gone.cpp"), self.good)
        self.git("add", "src/Good.cpp", "src/Good.h", "src/Bad.cpp", "src/Gone.cpp")
        write(self.source("src/Untracked.cpp"), self.bad)
        os.remove(self.source("src/Gone.cpp"))
        self.assertRefused(self.check(), ["src/Bad.cpp"])

        write(self.source("src/Bad.cpp"), self.good)
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.exists(self.ran))


class ScreensCommand(unittest.TestCase):
    """scripts/screens.sh draws into build/screens on the 1024 x 768 offscreen screen, /ENG in any case."""

    def setUp(self):
        self.tree = Tree("screens.sh")
        self.addCleanup(self.tree.tmp.cleanup)
        # The tool stand-in prints the platform it was given and its arguments.
        write(os.path.join(self.tree.build, "bin", "korvel-screenshots"),
              '#!/bin/sh\nprintf "%s\\n" "$QT_QPA_PLATFORM"\nfor a in "$@"; do printf "%s\\n" "$a"; done\n',
              executable=True)

    def test_draws_into_build_screens_offscreen_at_1024_by_768(self):
        for args in ([], ["/eng"]):
            done = self.tree.run("screens.sh", args)
            self.assertEqual(done.returncode, 0, done.stderr)
            lines = done.stdout.splitlines()
            self.assertEqual(lines[0], "offscreen:configfile=" +
                             os.path.join(self.tree.root, "tools", "screenshots", "Screen1024x768.json"))
            self.assertEqual(lines[1:], [os.path.join(self.tree.build, "screens"), *args])
            self.assertTrue(os.path.isdir(os.path.join(self.tree.build, "screens")))

    def test_refuses_anything_but_the_language_switch(self):
        done = self.tree.run("screens.sh", ["build/other"])
        self.assertEqual(done.returncode, 2)
        self.assertIn("usage", done.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.tree.build, "screens")))


if __name__ == "__main__":
    unittest.main()
