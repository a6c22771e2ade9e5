#!/usr/bin/env python3
"""Runs the shell completions as the shells do: bash's completion function and fish's
`complete -C` offer the options, less those that cannot go with the options already given,
after -C and --directory the directories, after --on today's date, files and directories for
the LOG operands, and among the operands of --add today for DATE and the type codes for TYPE;
zsh reads its function without a syntax error. Every option of `pellastrovin --help` is
offered.

Usage: check_completions.py bash|fish|zsh <completion file> <program>
"""
import datetime
import os
import re
import shlex
import subprocess
import sys
import tempfile


def options_of(program):
    """The option names the program's usage lists: -C, --directory, --status, ..."""
    usage = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    names = set()
    for line in usage[usage.index("Options:"):].splitlines()[1:]:
        match = re.match(r"\s+(?:(-\w), )?(--[\w-]+)", line)
        if match:
            names.update(name for name in match.groups() if name)
    return names


# The date offered after --on.
TODAY = datetime.date.today().isoformat()


def bash_offers(completion, words, directory):
    """What bash's completion function for the program offers for the command line `words`,
    the last being the word under the cursor."""
    script = (f"source {shlex.quote(completion)}\n"
              "function=$(complete -p pellastrovin | sed -E 's/.*-F ([^ ]+).*/\\1/')\n"
              f"COMP_WORDS=({' '.join(shlex.quote(word) for word in words)})\n"
              "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
              "COMP_LINE=\"${COMP_WORDS[*]}\"; COMP_POINT=${#COMP_LINE}\n"
              "\"$function\" pellastrovin \"${COMP_WORDS[COMP_CWORD]}\" "
              "\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
              "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
    result = subprocess.run(["bash", "--norc", "--noprofile", "-c", script], cwd=directory,
                            capture_output=True, text=True, check=True)
    return sorted(line for line in result.stdout.splitlines() if line)


def fish_offers(completion, line, directory):
    """What fish offers for the command line `line`, without the descriptions."""
    script = f"source {shlex.quote(completion)}; complete -C{shlex.quote(line)}"
    result = subprocess.run(["fish", "--no-config", "-c", script], cwd=directory,
                            capture_output=True, text=True, check=True)
    return sorted(entry.split("\t")[0] for entry in result.stdout.splitlines())


def check_bash(completion, options, directory):
    # Bash splits "--directory=" at the "=", so the shell hands over three words.
    cases = [
        (["pellastrovin", "--st"], ["--status"]),
        (["pellastrovin", "-"], sorted(options)),
        (["pellastrovin", "--json", "-C", ""], ["log book", "logbook"]),
        (["pellastrovin", "-C", "logbook/"], ["logbook/2026"]),
        (["pellastrovin", "--directory", "=", "lo"], ["log book", "logbook"]),
        (["pellastrovin", "--directory", "="], ["log book", "logbook"]),
        (["pellastrovin", "-Clo"], ["-Clog book", "-Clogbook"]),
        (["pellastrovin", "--status", "--warn", ""], []),
        # Nothing that cannot go with a mode already given, abbreviated or not.
        (["pellastrovin", "--status", "-"], ["--directory", "--on", "--warn", "-C"]),
        (["pellastrovin", "--stat", "--j"], []),
        (["pellastrovin", "--lint", "--"], ["--directory", "--on"]),
        (["pellastrovin", "--json", "--h"], ["--history"]),
        (["pellastrovin", "--warn", "=", "30", "--l"], []),
        (["pellastrovin", "-C", "logbook", "--history", "--month", "-"],
         ["--directory", "--json", "--on", "--warn", "-C"]),
        (["pellastrovin", "--version", "-"], []),
        (["pellastrovin", "--on", ""], [TODAY]),
        (["pellastrovin", "--on", "=", ""], [TODAY]),
        # A LOG: files and directories alike.
        (["pellastrovin", "--status", "lo"], ["log book", "logbook"]),
        (["pellastrovin", "--lint", "I"], ["IFR.DAT"]),
        (["pellastrovin", "--help", ""], []),
        (["pellastrovin", "--add", ""], ["today"]),
        (["pellastrovin", "-C", "logbook", "--add", "-n", "t"], ["today"]),
        (["pellastrovin", "--add", "--dr"], ["--dry-run"]),
        (["pellastrovin", "--add", "-"], ["--directory", "--dry-run", "--on", "-C", "-n"]),
        (["pellastrovin", "--ad", ""], ["today"]),
        (["pellastrovin", "--add", "today", "1.5", ""], []),
        (["pellastrovin", "--add", "today", "1.5", "2", ""], ["ACT", "GRT", "SIM"]),
        (["pellastrovin", "--add", "today", "1.5", "2", "SIM", ""], []),
    ]
    return [f"bash offers {offered} for {words!r}, wanted {wanted}"
            for words, wanted in cases
            if (offered := bash_offers(completion, words, directory)) != wanted]


def check_fish(completion, options, directory):
    cases = [
        ("pellastrovin --st", ["--status"]),
        ("pellastrovin -", sorted(options)),
        ("pellastrovin -C ", ["log book/", "logbook/"]),
        ("pellastrovin -C logbook/", ["logbook/2026/"]),
        ("pellastrovin --directory=lo", ["--directory=log book/", "--directory=logbook/"]),
        ("pellastrovin --status --warn ", []),
        ("pellastrovin --status -", ["--directory", "--on", "--warn", "-C"]),
        ("pellastrovin --lint --", ["--directory", "--on"]),
        ("pellastrovin --json --h", ["--history"]),
        ("pellastrovin --history --month -", ["--directory", "--json", "--on", "--warn", "-C"]),
        ("pellastrovin --version -", []),
        ("pellastrovin --on ", [TODAY]),
        ("pellastrovin --on=", [f"--on={TODAY}"]),
        ("pellastrovin --status lo", ["log book/", "logbook/"]),
        ("pellastrovin --lint I", ["IFR.DAT"]),
        ("pellastrovin --version ", []),
        ("pellastrovin --add ", ["today"]),
        ("pellastrovin --add -", ["--directory", "--dry-run", "--on", "-C", "-n"]),
        ("pellastrovin -C logbook --add -n ", ["today"]),
        ("pellastrovin --add today 1.5 ", []),
        ("pellastrovin --add today 1.5 2 ", ["ACT", "GRT", "SIM"]),
        ("pellastrovin --add today 1.5 2 SIM ", []),
    ]
    return [f"fish offers {offered} for {line!r}, wanted {wanted}"
            for line, wanted in cases
            if (offered := fish_offers(completion, line, directory)) != wanted]


def check_zsh(completion, options, directory):
    del directory  # zsh's completion needs a terminal to run; its function is only read
    result = subprocess.run(["zsh", "-n", completion], capture_output=True, text=True)
    problems = [f"zsh -n: {result.stderr.strip()}"] if result.returncode != 0 else []
    with open(completion, encoding="utf-8") as file:
        text = file.read()
    problems += [f"zsh does not offer {name}" for name in sorted(options)
                 if not re.search(rf"(?<![\w-]){re.escape(name)}(?![\w-])", text)]
    return problems


CHECKS = {"bash": check_bash, "fish": check_fish, "zsh": check_zsh}

if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] not in CHECKS:
        raise SystemExit(__doc__)
    shell, completion, program = sys.argv[1:]
    with tempfile.TemporaryDirectory(prefix="pellastrovin-completion-") as scratch:
        # Two directories, one with a blank in its name and one inside, and a file beside.
        os.makedirs(os.path.join(scratch, "logbook", "2026"))
        os.mkdir(os.path.join(scratch, "log book"))
        open(os.path.join(scratch, "IFR.DAT"), "w").close()
        found = CHECKS[shell](os.path.abspath(completion), options_of(program), scratch)
    for problem in found:
        print(problem)
    sys.exit(1 if found else 0)
