# SPDX-License-Identifier: MIT

"""A machine that lacks something the build needs meets one sentence saying
what to install, not a CMake trace; an optional leg whose tools are missing
is skipped with one configure line and a test that ctest reports as Skipped.

Each case configures the real project in a scratch folder, with what it
leaves out hidden from CMake: a package through
CMAKE_DISABLE_FIND_PACKAGE_<name>, a tool through a cached path where
nothing is."""

import json
import os
import re
import shutil
import subprocess
import unittest
from concurrent.futures import ThreadPoolExecutor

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
INSTALL_DEPS = os.path.join(SOURCE, "tools", "install-deps")

# The optional legs of the configure: the name of the test that stands for a
# skipped leg, the title of its configure line, its install-deps option, the
# tools it needs (how each is hidden, its name in the messages, its Debian
# package) and the tests it adds when it runs. GoogleTest's sources are
# found through dpkg whatever the cache says, so they are not hidden; every
# leg that needs them needs a hidden tool of the same install-deps leg too.
def _tool(variable, name, package):
    return (f"-D{variable}=/nonexistent/{name.replace(' ', '-')}", name, package)


LEGS = [
    ("windows", "Windows leg", " --windows",
     [_tool("QUILLPOST_HOST_MINGW_CXX", "x86_64-w64-mingw32-g++", "g++-mingw-w64-x86-64"),
      _tool("QUILLPOST_WINE", "Wine", "wine64"),
      _tool("QUILLPOST_WINESERVER", "Wine's server", "wine64")],
     ["windows.unit", "windows.e2e"]),
    ("aarch64", "aarch64 leg", " --arm",
     [_tool("QUILLPOST_AARCH64_CXX", "aarch64-linux-gnu-g++", "g++-aarch64-linux-gnu"),
      _tool("QUILLPOST_AARCH64_QEMU", "qemu-aarch64", "qemu-user")],
     ["aarch64.unit", "aarch64.e2e"]),
    ("armhf", "armhf leg", " --arm",
     [_tool("QUILLPOST_ARMHF_CXX", "arm-linux-gnueabihf-g++", "g++-arm-linux-gnueabihf"),
      _tool("QUILLPOST_ARMHF_QEMU", "qemu-arm", "qemu-user")],
     ["armhf.unit", "armhf.e2e"]),
    ("sha256-openssl", "SHA-256 comparison with OpenSSL", "",
     [("-DCMAKE_DISABLE_FIND_PACKAGE_OpenSSL=ON", "OpenSSL's libcrypto", "libssl-dev")], []),
    ("format", "clang-format check", "",
     [_tool("QUILLPOST_CLANG_FORMAT", "clang-format", "clang-format")], ["format"]),
    # Its tests are there either way: without the tools they report Skipped
    # (ART_TESTS below).
    ("art", "Art leg", " --art",
     [_tool("QUILLPOST_ANSILOVE", "ansilove", "ansilove"),
      _tool("QUILLPOST_PYTE", "pyte", "python3-pyte")], []),
]
SWITCHES = [f"-D{switch}=AUTO" for switch in
            ("QUILLPOST_WINDOWS_LEG", "QUILLPOST_ARM_LEG", "QUILLPOST_OPENSSL_LEG",
             "QUILLPOST_FORMAT_LEG", "QUILLPOST_ART_LEG")]
# The tests of the art leg, each of which needs both of its tools (pyte for
# the screens, ansilove for the pictures): in a configure that lacks a
# tool each reports Skipped and names the tool, before it needs the
# programs (the configures here build nothing).
ART_TESTS = ["e2e.test_screens", "e2e.test_template_art", "e2e.test_template_terminal"]
# What a machine has: the base and these legs of tools/install-deps; the
# last row is a base with only what the build itself cannot do without.
ROWS = [
    ("the base", ["base"], ()),
    ("the base and --windows", ["base", "windows"], ()),
    ("the base and --arm", ["base", "arm"], ()),
    ("the base and --fuzz", ["base", "fuzz"], ()),
    ("the base and --art", ["base", "art"], ()),
    ("the base and --packages", ["base", "packages"], ()),
    ("everything", ["base", "windows", "fuzz", "arm", "art", "packages"], ()),
    ("the base without libssl-dev and clang-format", ["base"], ("libssl-dev", "clang-format")),
]


def install_deps_packages():
    """Every leg's packages as tools/install-deps lists them."""
    listed = subprocess.run([INSTALL_DEPS, "--print", "--windows", "--fuzz", "--arm", "--art",
                             "--packages"], stdout=subprocess.PIPE, check=True,
                            timeout=TIMEOUT).stdout.decode()
    return {leg: packages.split() for leg, packages in re.findall(r"^(\w+): (.*)$", listed, re.M)}


def flat(text):
    """CMake wraps and indents its messages; the words are what count."""
    return " ".join(text.split())


class ConfigureTest(unittest.TestCase):
    def configure(self, name, *options, cores=None):
        """Configures in a scratch folder; `cores`, when given, is the set of
        processors that the configure may run on (as under taskset)."""
        if not SOURCE or not SCRATCH:
            self.fail("QUILLPOST_SOURCE_DIR and QUILLPOST_SCRATCH_DIR are not set; run through ctest")
        build = os.path.join(SCRATCH, name)
        shutil.rmtree(build, ignore_errors=True)
        completed = subprocess.run([CMAKE, "-S", SOURCE, "-B", build, *BASE, *options],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   timeout=TIMEOUT,
                                   preexec_fn=cores and (lambda: os.sched_setaffinity(0, cores)))
        out, err = completed.stdout.decode(), completed.stderr.decode()
        return build, completed.returncode, out, err

    def test_every_partial_install_configures_green_with_its_missing_legs_skipped(self):
        packages = install_deps_packages()
        rows = {}  # the tools hidden -> the rows of the table that hide them
        for label, legs, without in ROWS:
            installed = {package for leg in legs for package in packages[leg]} - set(without)
            hidden = tuple(tool for _, _, _, tools, _ in LEGS for tool in tools
                           if tool[2] not in installed)
            rows.setdefault(hidden, []).append(label)
        self.assertIn((), rows, "a tool of LEGS comes with no package of tools/install-deps")
        with ThreadPoolExecutor(4) as pool:
            results = dict(zip(rows, pool.map(self.configure_hidden, range(len(rows)), rows)))
        # What this machine has: the legs that run with nothing hidden.
        machine = results[()][0]
        for hidden, labels in rows.items():
            with self.subTest(", ".join(labels)):
                self.check_row(hidden, machine, *results[hidden])

    def configure_hidden(self, number, hidden):
        build, code, out, err = self.configure(f"row{number}", *SWITCHES,
                                               *(tool[0] for tool in hidden))
        if code != 0:
            return set(), code, out, err, ""
        listed = subprocess.run([CTEST, "--test-dir", build, "-N"], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=TIMEOUT).stdout.decode()
        skipped = subprocess.run([CTEST, "--test-dir", build, "-R", ": skipped, "],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 timeout=TIMEOUT)
        summary = skipped.stdout.decode()
        if skipped.returncode != 0:
            summary += f"\nctest exited with {skipped.returncode}"
        runs = {leg for leg, *_ in LEGS if f": {leg}: skipped, " not in listed}
        if "art" not in runs:
            art = subprocess.run([CTEST, "--test-dir", build, "-V", "-R",
                                  "^(" + "|".join(re.escape(t) for t in ART_TESTS) + ")$"],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 env=dict(os.environ, QUILLPOST_REQUIRE_ANSILOVE=""),
                                 timeout=TIMEOUT)
            summary += "\n" + art.stdout.decode()
        return runs, code, out, err, (listed, summary)

    def check_row(self, hidden, machine, runs, code, out, err, ctest):
        self.assertEqual(code, 0, err)
        listed, summary = ctest
        self.assertNotIn("ctest exited", summary)
        for leg, title, option, tools, tests in LEGS:
            missing = [tool for tool in tools if tool in hidden]
            lines = [line for line in out.splitlines() if line.startswith(f"-- {title} skipped")]
            if leg in machine and not missing:
                self.assertIn(leg, runs, listed)
                self.assertEqual(lines, [], out)
                for test in tests:
                    self.assertRegex(listed, rf": {re.escape(test)}\n")
                continue
            # Skipped: one line naming what is missing and what installs it,
            # and one test that ctest reports as Skipped, named for it.
            self.assertNotIn(leg, runs, listed)
            self.assertEqual(len(lines), 1, out)
            found = re.fullmatch(rf"-- {re.escape(title)} skipped: no (.*) \(apt-get install "
                                 rf"(.*), or tools/install-deps{re.escape(option)}\)", lines[0])
            self.assertIsNotNone(found, lines[0])
            reason = re.search(rf"{re.escape(leg)}: skipped, no (.*) \(Skipped\)", summary)
            self.assertIsNotNone(reason, summary)
            self.assertEqual(reason.group(1), found.group(1))
            for _, name, package in missing:
                self.assertIn(name, re.split(r", | and ", found.group(1)), lines[0])
                self.assertIn(package, found.group(2).split(), lines[0])
            for test in tests:
                self.assertNotRegex(listed, rf": {re.escape(test)}\n")
            if leg == "art":
                # What a test names is what it lacks: a tool the row hides,
                # or, where this machine lacks the leg itself, any of its.
                lacking = missing if leg in machine else tools
                self.check_art_tests_skipped([name for _, name, _ in lacking], summary)

    def check_art_tests_skipped(self, missing, summary):
        """Each test of the art leg reports Skipped, and says which tool
        it lacks: the first of the tools it needs that is hidden."""
        for test in ART_TESTS:
            self.assertRegex(summary, rf"\d+ - {re.escape(test)} \(Skipped\)", summary)
            named = re.findall(rf"{re.escape(test[len('e2e.'):])}: skipped, needs (\w+)", summary)
            self.assertEqual(len(named), 1, summary)
            self.assertIn(named[0], missing, summary)

    def test_the_cross_legs_run_on_the_cores_the_configure_may_use(self):
        """Under a CPU mask the machine has more cores than the build may
        use; the cross legs' own runs get the usable ones."""
        one = {min(os.sched_getaffinity(0))}
        build, code, _, err = self.configure("one-core", *SWITCHES, cores=one)
        self.assertEqual(code, 0, err)
        shown = subprocess.run([CTEST, "--test-dir", build, "--show-only=json-v1"],
                               stdout=subprocess.PIPE, check=True, timeout=TIMEOUT)
        legs = [test for test in json.loads(shown.stdout)["tests"]
                if re.fullmatch(r"(windows|aarch64|armhf)\.(unit|e2e)", test["name"])]
        if not legs:
            self.skipTest("needs a cross leg's tools (tools/install-deps --windows or --arm)")
        for test in legs:
            with self.subTest(test["name"]):
                command = test["command"]
                self.assertEqual(command[command.index("-j") + 1], "1", command)
                # ctest leaves out a PROCESSORS of 1, its default.
                processors = [p["value"] for p in test["properties"] if p["name"] == "PROCESSORS"]
                self.assertIn(processors, ([], [1]))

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
