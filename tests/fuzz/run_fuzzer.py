# SPDX-License-Identifier: MIT

"""Runs one libFuzzer target for a fixed time and reports what it did.

    run_fuzzer.py FUZZER SEED_CORPUS WORK_DIR SECONDS

The target starts from the seed corpus in the repo; the inputs it finds go to
WORK_DIR/corpus (the repo stays untouched) and an input that breaks a
property goes to WORK_DIR/artifacts. QUILLPOST_FUZZ_SECONDS, when set,
overrides SECONDS, so a longer run is the same command with a larger number.
The exit code is the fuzzer's: 0 when nothing was found.
"""

import os
import re
import subprocess
import sys
import time


def main():
    fuzzer, seeds, work, seconds = sys.argv[1:5]
    seconds = int(os.environ.get("QUILLPOST_FUZZ_SECONDS", seconds))
    name = os.path.basename(fuzzer)
    corpus = os.path.join(work, "corpus")
    artifacts = os.path.join(work, "artifacts")
    os.makedirs(corpus, exist_ok=True)
    os.makedirs(artifacts, exist_ok=True)
    command = [
        fuzzer,
        f"-max_total_time={seconds}",
        "-timeout=10",
        "-rss_limit_mb=4096",
        "-print_final_stats=1",
        f"-artifact_prefix={artifacts}{os.sep}",
        corpus,
        seeds,
    ]
    started = time.monotonic()
    completed = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    elapsed = time.monotonic() - started
    log = completed.stdout.decode("latin-1")
    with open(os.path.join(work, "last-run.log"), "w", encoding="latin-1") as handle:
        handle.write(log)
    executed = re.search(r"stat::number_of_executed_units:\s*(\d+)", log)
    findings = sorted(os.listdir(artifacts))
    if completed.returncode != 0:
        sys.stdout.write(log[-6000:])
    print(
        f"{name}: {executed.group(1) if executed else 'unknown'} executions in {elapsed:.0f} s, "
        f"{len(os.listdir(corpus))} inputs in the corpus, {len(findings)} findings"
        + (f" ({', '.join(findings)})" if findings else "")
    )
    return completed.returncode


if __name__ == "__main__":
    sys.exit(main())
