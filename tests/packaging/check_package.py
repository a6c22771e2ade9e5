#!/usr/bin/env python3
"""Builds the Release program's Debian package in a scratch tree, as `make package` does, and
checks what it holds: its files, its control fields, a dependency for every library the program
loads, a program that runs once unpacked, and JSON answers that its own schema accepts.

Usage: check_package.py <source dir> <scratch dir> <generator> <C++ compiler> <version>
"""
import datetime
import glob
import json
import os
import shutil
import subprocess
import sys

import jsonschema

EXPECTED_FILES = [
    "./usr/",
    "./usr/bin/",
    "./usr/bin/pellastrovin",
    "./usr/share/",
    "./usr/share/man/",
    "./usr/share/man/man1/",
    "./usr/share/man/man1/pellastrovin.1",
    "./usr/share/pellastrovin/",
    "./usr/share/pellastrovin/status.schema.json",
]


def run(*command):
    """The command's output; its whole report and the end of the check when it fails."""
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"{' '.join(command)} failed ({result.returncode}):\n"
                         f"{result.stdout}{result.stderr}")
    return result.stdout


def build_package(source, scratch, generator, compiler):
    shutil.rmtree(scratch, ignore_errors=True)
    run("cmake", "-S", source, "-B", scratch, "-G", generator, "-DCMAKE_BUILD_TYPE=Release",
        f"-DCMAKE_CXX_COMPILER={compiler}")
    run("cmake", "--build", scratch, "--target", "package")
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


def main(source, scratch, generator, compiler, version):
    package = build_package(source, scratch, generator, compiler)
    problems = []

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
    for library in loaded_libraries(program):
        needed = owning_package(library)
        if needed not in depends:
            problems.append(f"Depends {sorted(depends)} lacks {needed}, which ships {library}")

    shown = run(program, "--version").strip()
    if shown != f"pellastrovin {version}":
        problems.append(f"the unpacked program's --version: {shown!r}")

    schema_path = os.path.join(unpacked, "usr/share/pellastrovin/status.schema.json")
    problems += json_problems(program, schema_path, os.path.join(scratch, "logbook"))

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 6:
        raise SystemExit(__doc__)
    sys.exit(main(*sys.argv[1:]))
