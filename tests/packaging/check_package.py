#!/usr/bin/env python3
"""Builds the Release program's Debian package in a scratch tree, as `make package` does, and
checks what it holds: its files, its control fields, a dependency for every library the program
loads or opens, a hardened program that runs once unpacked, JSON answers that its own schema
accepts, a changelog of its version, and nothing that lintian calls an error or a warning; and
that a second build, in another tree, packs the same bytes.

Usage: check_package.py <source dir> <scratch dir> <generator> <C++ compiler> <version> <jobs>
"""
import datetime
import glob
import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import time

import jsonschema

EXPECTED_FILES = [
    "./usr/",
    "./usr/bin/",
    "./usr/bin/pellastrovin",
    "./usr/share/",
    "./usr/share/bash-completion/",
    "./usr/share/bash-completion/completions/",
    "./usr/share/bash-completion/completions/pellastrovin",
    "./usr/share/doc/",
    "./usr/share/doc/pellastrovin/",
    "./usr/share/doc/pellastrovin/changelog.gz",
    "./usr/share/doc/pellastrovin/copyright",
    "./usr/share/fish/",
    "./usr/share/fish/vendor_completions.d/",
    "./usr/share/fish/vendor_completions.d/pellastrovin.fish",
    "./usr/share/man/",
    "./usr/share/man/man1/",
    "./usr/share/man/man1/pellastrovin.1.gz",
    "./usr/share/pellastrovin/",
    "./usr/share/pellastrovin/status.schema.json",
    "./usr/share/zsh/",
    "./usr/share/zsh/vendor-completions/",
    "./usr/share/zsh/vendor-completions/_pellastrovin",
]


def run(*command):
    """The command's output; its whole report and the end of the check when it fails."""
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"{' '.join(command)} failed ({result.returncode}):\n"
                         f"{result.stdout}{result.stderr}")
    return result.stdout


def build_package(source, scratch, generator, compiler, jobs):
    shutil.rmtree(scratch, ignore_errors=True)
    run("cmake", "-S", source, "-B", scratch, "-G", generator, "-DCMAKE_BUILD_TYPE=Release",
        f"-DCMAKE_CXX_COMPILER={compiler}")
    run("cmake", "--build", scratch, "--target", "package", "--parallel", jobs)
    packages = glob.glob(os.path.join(scratch, "pellastrovin_*.deb"))
    if len(packages) != 1:
        raise SystemExit(f"expected one package in {scratch}, found {packages}")
    return packages[0]


def files_of(package):
    # dpkg-deb -c lists like tar -tv: the path is the sixth field.
    return sorted(line.split()[5] for line in run("dpkg-deb", "-c", package).splitlines())


def owning_package(library_path):
    """The Debian package that ships a library, asked under both spellings of a merged /usr."""
    real = os.path.realpath(library_path)
    for path in dict.fromkeys([library_path, real, real.removeprefix("/usr"), "/usr" + real]):
        found = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True)
        if found.returncode == 0:
            return found.stdout.split(":")[0]
    raise SystemExit(f"no Debian package ships {library_path}")


def loaded_libraries(program):
    """The shared libraries the program loads, by path, from ldd."""
    paths = []
    for line in run("ldd", program).splitlines():
        if "=>" in line:
            path = line.split("=>")[1].split("(")[0].strip()
            if path:
                paths.append(path)
    return paths


def opened_libraries(program):
    """The shared libraries the program opens itself (dlopen) by soname, as named in its bytes,
    by the path the loader's cache finds each at."""
    with open(program, "rb") as file:
        names = sorted(set(re.findall(rb"lib[A-Za-z0-9_+-]+\.so\.[0-9]+", file.read())))
    cache = run("ldconfig", "--print-cache")
    paths = []
    for name in names:
        found = re.search(rf"^\s*{re.escape(name.decode())} \(.*\) => (\S+)$", cache, re.M)
        if found is None:
            raise SystemExit(f"the program opens {name.decode()}, which the loader cannot find")
        paths.append(found.group(1))
    return paths


def json_problems(program, schema_path, logbook):
    """What the installed schema finds wrong with the answer for a current log in `logbook` and
    with the error object where there is no log."""
    with open(schema_path, encoding="utf-8") as file:
        validator = jsonschema.Draft202012Validator(
            json.load(file), format_checker=jsonschema.Draft202012Validator.FORMAT_CHECKER)
    os.makedirs(logbook, exist_ok=True)
    today = datetime.date.today().strftime("%m-%d-%y")
    with open(os.path.join(logbook, "IFR.DAT"), "w", encoding="ascii") as log:
        log.write(f"{today}   6.0  6  SIM     C172\n")
    problems = []
    for directory, wanted in ((logbook, 0), (os.path.dirname(logbook), 53)):
        result = subprocess.run([program, "-C", directory, "--json"], capture_output=True,
                                text=True)
        if result.returncode != wanted:
            problems.append(f"--json in {directory}: status {result.returncode}, wanted {wanted}")
        problems += [f"--json in {directory}: {error.message}"
                     for error in validator.iter_errors(json.loads(result.stdout))]
    return problems


def hardening_problems(program):
    """What the program lacks of the usual hardening: position-independent, bound at start
    with read-only relocations (full RELRO), a stack protector, fortified library calls."""
    dynamic = run("readelf", "--dynamic", "--wide", program)
    segments = run("readelf", "--program-headers", "--wide", program)
    symbols = run("nm", "--dynamic", "--undefined-only", program)
    wanted = {
        "a position-independent executable": re.search(r"FLAGS_1.*\bPIE\b", dynamic),
        "BIND_NOW": re.search(r"\(FLAGS\).*\bBIND_NOW\b", dynamic),
        "a read-only segment for relocations (RELRO)": "GNU_RELRO" in segments,
        "the stack protector": "__stack_chk_fail" in symbols,
        "fortified library calls": re.search(r"\b__\w+_chk\b", symbols),
    }
    return [f"the program is not built with {what}" for what, found in wanted.items() if not found]


def lintian_problems(package):
    """lintian's errors and warnings on the package; its notes for information are allowed."""
    result = subprocess.run(["lintian", "--no-tag-display-limit", package], capture_output=True,
                            text=True)
    tags = [line for line in result.stdout.splitlines() if line.startswith(("E:", "W:"))]
    if result.returncode not in (0, 1) or (result.returncode == 1 and not tags):
        tags.append(f"lintian failed ({result.returncode}): {result.stderr.strip()}")
    return [f"lintian: {tag}" for tag in tags]


def document_problems(unpacked, version):
    """The changelog's latest entry is of this version; the copyright file is machine-readable."""
    problems = []
    with gzip.open(os.path.join(unpacked, "usr/share/doc/pellastrovin/changelog.gz"), "rt") as log:
        first = log.readline()
    if not first.startswith(f"pellastrovin ({version}) "):
        problems.append(f"the changelog's latest entry is not of version {version}: {first!r}")
    with open(os.path.join(unpacked, "usr/share/doc/pellastrovin/copyright"),
              encoding="utf-8") as copyright_file:
        if not copyright_file.readline().startswith("Format: https://www.debian.org/doc/"
                                                    "packaging-manuals/copyright-format/1.0/"):
            problems.append("the copyright file is not in the machine-readable format")
    return problems


def main(source, scratch, generator, compiler, version, jobs):
    package = build_package(source, scratch, generator, compiler, jobs)
    problems = []

    # Built again a second later, elsewhere: no time stamp or path of the build may show.
    time.sleep(1)
    again = build_package(source, scratch + "-again", generator, compiler, jobs)
    with open(package, "rb") as first, open(again, "rb") as second:
        if first.read() != second.read():
            problems.append(f"two builds of one commit packed different bytes: {package}, {again}")

    files = files_of(package)
    if files != EXPECTED_FILES:
        problems.append(f"files: {files}, wanted {EXPECTED_FILES}")

    fields = {name: run("dpkg-deb", "-f", package, name).strip()
              for name in ("Package", "Version", "Maintainer", "Description", "Depends")}
    if fields["Package"] != "pellastrovin":
        problems.append(f"Package: {fields['Package']}")
    if fields["Version"] != version:
        problems.append(f"Version: {fields['Version']}, wanted {version}")
    if "@" not in fields["Maintainer"]:
        problems.append(f"Maintainer without an address: {fields['Maintainer']!r}")
    if len(fields["Description"].splitlines()) < 2:
        problems.append(f"Description without a long description: {fields['Description']!r}")

    unpacked = os.path.join(scratch, "unpacked")
    run("dpkg-deb", "-x", package, unpacked)
    program = os.path.join(unpacked, "usr/bin/pellastrovin")
    depends = {item.split()[0] for item in fields["Depends"].split(",") if item.strip()}
    for library in loaded_libraries(program) + opened_libraries(program):
        needed = owning_package(library)
        if needed not in depends:
            problems.append(f"Depends {sorted(depends)} lacks {needed}, which ships {library}")

    shown = run(program, "--version").strip()
    if shown != f"pellastrovin {version}":
        problems.append(f"the unpacked program's --version: {shown!r}")

    schema_path = os.path.join(unpacked, "usr/share/pellastrovin/status.schema.json")
    problems += json_problems(program, schema_path, os.path.join(scratch, "logbook"))
    problems += hardening_problems(program)
    problems += document_problems(unpacked, version)
    problems += lintian_problems(package)

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 7:
        raise SystemExit(__doc__)
    sys.exit(main(*sys.argv[1:]))
