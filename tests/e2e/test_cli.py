# SPDX-License-Identifier: MIT

"""The command line: dispatch, usage text, the error line, the self-test."""

import unittest

from harness import USAGE, ProgramTest

SELF_TEST = (
    b"PASS SHA-256 empty and abc vectors.\r\n"
    b"PASS blank naming arithmetic.\r\n"
    b"PASS line splitting.\r\n"
    b"PASS line wrapping.\r\n"
    b"PASS German byte translation.\r\n"
    b"PASS display-code stripping.\r\n"
)


class UsageTest(ProgramTest):
    def test_command_lines_that_fit_no_command_print_the_usage(self):
        cases = [
            [],
            ["list", "extra"],
            ["--self-test", "now"],
            ["new"],
            ["new", "a.txt", "b.txt"],
            ["help"],
            ["-h"],
            ["--help"],
            ["lis"],
            ["list "],
            ["NEW"],
            ["preview"],
            ["show"],
            ["show", "1", "--theme"],
            ["show", "1", "--plain", "--plain"],
            ["preview", "a.txt", "--variant", ".asc", "--variant", ".ans"],
            ["show", "1", "--colour"],
            ["show", "--plain", "1"],
            ["replace", "3"],
            ["replace", "3", "a.txt", "b.txt"],
            ["move", "1"],
            ["move", "1", "2", "3"],
        ]
        for args in cases:
            with self.subTest(args=args):
                self.assertOutput(self.run_tool(*args), 1, out=USAGE)

    def test_usage_ends_mid_sentence_on_its_last_line(self):
        out = self.run_tool().out
        self.assertEqual(out.count(b"\r\n"), USAGE.count(b"\r\n"))
        self.assertTrue(out.endswith(b"see the README for a\r\n"))
        self.assertNotIn(b"\n", out.replace(b"\r\n", b""))


class SelfTestTest(ProgramTest):
    def test_runs_in_any_letter_case_without_configuration(self):
        for word in ["--self-test", "--SELF-TEST", "--Self-Test"]:
            with self.subTest(word=word):
                self.assertOutput(self.run_tool(word), 0, out=SELF_TEST)


class ErrorLineTest(ProgramTest):
    def test_a_failing_command_writes_one_error_line_and_exits_1(self):
        for word in ["list", "LIST", "List", "delete", "Delete"]:
            with self.subTest(word=word):
                result = self.run_tool(word)
                self.assertEqual(result.code, 1, result)
                self.assertEqual(result.out, b"")
                self.assertTrue(result.err.startswith(b"quillpost: ERROR: "), result)
                self.assertTrue(result.err.endswith(b"\r\n"), result)
                self.assertEqual(result.err.count(b"\r\n"), 1, result)


if __name__ == "__main__":
    unittest.main()
