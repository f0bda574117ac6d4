#!/usr/bin/env python3
"""Plants faults a developer could plausibly write, one at a time, in a clone
of the committed tree, and runs the tests of each fault's area: every fault
must make at least one test fail. Prints, for each, the tests that caught it.

Usage: tools/plant_faults.py [--keep] [NAME...]   (default: every fault)
The clone and its build live under a fresh folder in /tmp; the checkout this
runs from is never changed. Builds with -j4 under nice.
"""
import os
import shutil
import subprocess
import sys
import tempfile

# name, file, the text as it is, the text with the fault, test program, filter
FAULTS = [
    ("recovery compares a staged file's size, not its checksum", "platform/file_recovery.cpp",
     "return ok && n == 0 && sum == expected;", "return ok && n == 0 && sum.size == expected.size;",
     "test_platform", "FileSet*"),
    ("recovery takes a target already in place by its size", "platform/file_recovery.cpp",
     "S_ISREG(st.st_mode) && Holds(p.target, line.content);",
     "S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) == line.content.size;", "test_platform",
     "FileSet*"),
    ("recovery accepts any staging name, not that target's", "platform/file_recovery.cpp",
     "if (!platform::IsStagingNameOf(line.staged, p.name)) {",
     "long pid = 0;\n  if (!platform::IsStagingName(line.staged, pid)) {", "test_platform", "FileSet*"),
    ("recovery takes a staged file with a second name", "platform/file_recovery.cpp",
     "if (!S_ISREG(st.st_mode) || st.st_nlink != 1) {", "if (!S_ISREG(st.st_mode)) {", "test_platform", "FileSet*"),
    ("recovery lets a journal name a target twice in two spellings", "platform/file_recovery.cpp",
     "if (platform::SameNameIgnoringCase(earlier.name, p.name)) {", "if (earlier.name == line.target) {",
     "test_platform", "FileSet*"),
    ("recovery takes any name of the folder for the account's", "platform/file_recovery.cpp",
     "if (!own.Owns(line.target) || platform::SameNameIgnoringCase",
     "if (line.target.empty() || platform::SameNameIgnoringCase", "test_platform", "FileSet*"),
    ("recovery picks a spelling where two files differ only in case", "platform/file_recovery.cpp",
     "if (found == platform::Lookup::Ambiguous || found == platform::Lookup::Unlisted) {",
     "if (found == platform::Lookup::Unlisted) {", "test_platform", "FileSet*"),
    ("recovery replaces a target that is a link", "platform/file_recovery.cpp",
     "const std::string what = NotAPlainFile(p.target);\n  if (!what.empty()) {",
     "const std::string what = NotAPlainFile(p.target);\n  if (!what.empty() && what != \"a symbolic link\") {",
     "test_platform", "FileSet*"),
    ("recovery takes a staged file it cannot examine for a missing one", "platform/file_recovery.cpp",
     "if (errno != ENOENT) {\n    reason = copy + \" cannot be examined\";",
     "if (errno != ENOENT && errno != ENAMETOOLONG) {\n    reason = copy + \" cannot be examined\";",
     "test_platform", "FileSet*"),
    ("recovery finishes a cut journal with other staged files about", "platform/file_recovery.cpp",
     "if (placed < plan.size() || AnyOwnStaging(dir, own, plan)) {", "if (placed < plan.size()) {",
     "test_platform", "FileSet*"),
    ("an open account does not keep its folder lock", "app/account_commands.cpp",
     "accountLock_ = std::move(lock);", "lock.reset();", "test_app", "AccountLock*:OpenClose*"),
    ("a folder of the account's names with other bytes is a kept year", "platform/folder_copy.cpp",
     "if (a != b || std::memcmp(ours.get(), theirs.get(), static_cast<std::size_t>(a)) != 0) return FolderContents::Other;",
     "if (a != b) return FolderContents::Other;", "test_periods", "KeptYear*"),
    ("the name check prefers the first case variant to the exact spelling", "platform/host_path.cpp",
     "if (std::find(matches.begin(), matches.end(), name) != matches.end()) return Lookup::Found;",
     "if (std::find(matches.begin(), matches.end(), name) != matches.end()) {\n"
     "    entry = matches.front();\n    return Lookup::Found;\n  }",
     "test_platform", "EntryChoice*:*Names*"),
    ("a repeated transaction is told by its FITID alone", "cli/statement.cpp",
     "std::make_tuple(l.FitId, l.Cents, l.Date)",
     "std::make_tuple(l.FitId, std::int32_t{0}, statement.Lines.front().Date)", "test_cli", "*Statement*:*Import*"),
    ("a CSV statement of exactly the limit is refused", "cli/csv_statement.cpp",
     "statement.Lines.size() > kStatementTransactionLimit", "statement.Lines.size() >= kStatementTransactionLimit",
     "test_cli", "ImportMessages*"),
    ("an OFX statement of exactly the limit is refused", "cli/ofx_statement.cpp",
     "raw.Transactions.size() > kStatementTransactionLimit", "raw.Transactions.size() >= kStatementTransactionLimit",
     "test_cli", "ImportMessages*"),
    ("a staged file is not held by its writer's lock", "platform/file_target.cpp",
     "if (::flock(out.fd, LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK;",
     "if (false) return errno != EWOULDBLOCK;", "test_platform", "FileLocks*:FileSet*"),
]

PROGRAMS = {"test_platform": "tests/test_platform", "test_app": "tests/test_app", "test_periods": "tests/test_periods",
            "test_cli": "tests/cli/test_cli", "test_data": "tests/test_data"}


def run(cmd, cwd, quiet=True):
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE if quiet else None, stderr=subprocess.STDOUT,
                          text=True, errors="replace")


def failed_tests(output):
    return sorted({line.split()[3].rstrip(",") for line in output.splitlines()
                   if line.startswith("[  FAILED  ]") and len(line.split()) > 3 and "." in line.split()[3]})


def main():
    args = [a for a in sys.argv[1:] if a != "--keep"]
    keep = "--keep" in sys.argv[1:]
    source = run(["git", "rev-parse", "--show-toplevel"], os.path.dirname(os.path.abspath(__file__))).stdout.strip()
    chosen = [f for f in FAULTS if not args or any(a in f[0] for a in args)]
    work = tempfile.mkdtemp(prefix="qf-plant-")
    clone, build = os.path.join(work, "src"), os.path.join(work, "build")
    print("clone and build in", work, flush=True)
    if run(["git", "clone", "-q", "--no-hardlinks", source, clone], work).returncode != 0:
        sys.exit("plant: the clone failed")
    configure = run(["cmake", "-S", clone, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                     "-DQF_BUILD_BENCH=OFF"], work)
    if configure.returncode != 0:
        sys.exit("plant: configure failed\n" + configure.stdout)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    missed = 0
    for name, path, good, bad, program, pattern in chosen:
        file = os.path.join(clone, path)
        text = open(file, encoding="utf-8").read()
        if text.count(good) != 1:
            print("NOT PLANTED (the text is not there once):", name)
            missed += 1
            continue
        open(file, "w", encoding="utf-8").write(text.replace(good, bad))
        try:
            built = run(["nice", "cmake", "--build", build, "-j4", "--target", program], work)
            if built.returncode != 0:
                print("NOT BUILT:", name, "\n" + built.stdout[-2000:])
                missed += 1
                continue
            result = subprocess.run(["nice", os.path.join(build, PROGRAMS[program]), "--gtest_filter=" + pattern],
                                    cwd=build, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                    errors="replace")
            caught = failed_tests(result.stdout)
            if result.returncode != 0 and caught:
                print("caught:", name, "\n    by", "\n    by ".join(caught), flush=True)
            else:
                print("MISSED:", name, flush=True)
                missed += 1
        finally:
            open(file, "w", encoding="utf-8").write(text)
    if not keep:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{len(chosen) - missed} of {len(chosen)} faults caught")
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
