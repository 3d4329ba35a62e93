"""A machine that lacks something the build needs meets one sentence saying
what to install, not a CMake trace; an optional leg whose tools are missing
is skipped with one configure line and a test that ctest reports as Skipped.

Each case configures the real project in a scratch folder, with one thing
hidden from CMake: a package through CMAKE_DISABLE_FIND_PACKAGE_<name>, a
tool through a cached path where nothing is."""

import os
import re
import shutil
import subprocess
import unittest

SOURCE = os.environ.get("QUILLPOST_SOURCE_DIR", "")
SCRATCH = os.environ.get("QUILLPOST_SCRATCH_DIR", "")
CMAKE = os.environ.get("QUILLPOST_CMAKE", "cmake")
CTEST = os.environ.get("QUILLPOST_CTEST", "ctest")
TIMEOUT = 300

# What every configure here gets: the build's own compiler and build tool,
# and no Windows leg unless a case asks for it (CI's environment turns it on).
BASE = [
    "-G", "Ninja",
    "-DCMAKE_MAKE_PROGRAM=" + os.environ.get("QUILLPOST_MAKE_PROGRAM", ""),
    "-DCMAKE_CXX_COMPILER=" + os.environ.get("QUILLPOST_CXX_COMPILER", ""),
    "-DQUILLPOST_WINDOWS_LEG=OFF",
]
NO_MINGW = "-DQUILLPOST_HOST_MINGW_CXX=/nonexistent/x86_64-w64-mingw32-g++"


def flat(text):
    """CMake wraps and indents its messages; the words are what count."""
    return " ".join(text.split())


class ConfigureTest(unittest.TestCase):
    def configure(self, name, *options):
        if not SOURCE or not SCRATCH:
            self.fail("QUILLPOST_SOURCE_DIR and QUILLPOST_SCRATCH_DIR are not set; run through ctest")
        build = os.path.join(SCRATCH, name)
        shutil.rmtree(build, ignore_errors=True)
        completed = subprocess.run([CMAKE, "-S", SOURCE, "-B", build, *BASE, *options],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   timeout=TIMEOUT)
        out, err = completed.stdout.decode(), completed.stderr.decode()
        return build, completed.returncode, out, err

    def test_a_missing_package_stops_with_one_sentence(self):
        cases = [
            ("CMAKE_DISABLE_FIND_PACKAGE_GTest",
             "The tests need GoogleTest: install libgtest-dev (tools/install-deps does), "
             "or configure with -DQUILLPOST_BUILD_TESTS=OFF."),
            ("CMAKE_DISABLE_FIND_PACKAGE_Python3",
             "The end-to-end tests need Python 3: install python3 (tools/install-deps does), "
             "or configure with -DQUILLPOST_BUILD_TESTS=OFF."),
        ]
        for variable, sentence in cases:
            with self.subTest(variable=variable):
                _, code, _, err = self.configure(variable, f"-D{variable}=ON")
                self.assertNotEqual(code, 0)
                errors = re.findall(r"CMake Error at [^\n]*\n(.*?)\n\n", err, re.S)
                self.assertEqual([flat(text) for text in errors], [sentence], err)
                self.assertNotIn("Call Stack", err)

    def test_a_leg_without_its_tool_is_skipped_in_one_line_and_in_the_summary(self):
        build, code, out, err = self.configure("windows-auto", "-DQUILLPOST_WINDOWS_LEG=AUTO",
                                               NO_MINGW)
        self.assertEqual(code, 0, err)
        # The line names every missing tool (here the hidden compiler first,
        # then whatever else this machine lacks) and what installs it.
        lines = [line for line in out.splitlines() if "Windows leg" in line]
        self.assertEqual(len(lines), 1, out)
        self.assertRegex(lines[0], r"^-- Windows leg skipped: no x86_64-w64-mingw32-g\+\+[^(]* "
                                   r"\(apt-get install g\+\+-mingw-w64-x86-64[^,]*, "
                                   r"or tools/install-deps --windows\)$")
        summary = subprocess.run([CTEST, "--test-dir", build, "-R", "^windows"],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 timeout=TIMEOUT)
        text = summary.stdout.decode()
        self.assertEqual(summary.returncode, 0, text)
        self.assertIn("windows: skipped, no x86_64-w64-mingw32-g++ (Skipped)", text)
        self.assertNotIn("windows.unit", text)

    def test_a_leg_switched_on_without_its_tool_stops_with_one_sentence(self):
        _, code, _, err = self.configure("windows-on", "-DQUILLPOST_WINDOWS_LEG=ON", NO_MINGW)
        self.assertNotEqual(code, 0)
        errors = re.findall(r"CMake Error at [^\n]*\n(.*?)\n\n", err, re.S)
        self.assertEqual(len(errors), 1, err)
        self.assertRegex(flat(errors[0]),
                         r"^The Windows leg is switched on \(QUILLPOST_WINDOWS_LEG=ON\) but needs "
                         r"x86_64-w64-mingw32-g\+\+[^:]*: install g\+\+-mingw-w64-x86-64[^(]* "
                         r"\(tools/install-deps --windows does\), "
                         r"or configure with -DQUILLPOST_WINDOWS_LEG=AUTO to skip it\.$")
        self.assertNotIn("Call Stack", err)


if __name__ == "__main__":
    unittest.main()
