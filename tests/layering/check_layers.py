#!/usr/bin/env python3
"""Checks the layers of the source tree: no file includes upward, no subsystem includes
another's headers, and no logic library includes a Widgets (or, for the report engine, a print
support) header.

    check_layers.py ROOT WIDGETS_INCLUDE_DIR PRINTSUPPORT_INCLUDE_DIR

ROOT holds src/ (and app/). Prints each violation with its file and line; exits 1 when there is
any, 0 otherwise.
"""
import os
import re
import sys

SUBSYSTEMS = {"employees", "paysheet", "payrun", "payslips", "returns", "attendance", "reports"}
# Platform layers without widgets; ui, print and the report preview are the ones with them.
PLATFORM_LOGIC = {"core", "ini", "db", "secret", "net", "archive", "dynlib", "peer", "report", "sheet"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def rank(top):
    if top == "platform":
        return 0
    if top == "data":
        return 1
    if top in SUBSYSTEMS:
        return 2
    if top == "shell":
        return 3
    if top == "app":
        return 4
    return None


def headers_of(folder):
    names = set()
    if folder and os.path.isdir(folder):
        for name in os.listdir(folder):
            names.add(name)
    return names


def is_logic(parts):
    """parts: the path below src/ split at '/'."""
    if parts[0] == "platform":
        return len(parts) > 2 and parts[1] in PLATFORM_LOGIC and not (parts[1] == "report" and parts[2] == "preview")
    return len(parts) > 2 and parts[1] == "logic"


def check(root, widgets, printsupport):
    problems = []
    sources = []
    for top in ("src", "app"):
        base = os.path.join(root, top)
        for folder, _, files in os.walk(base):
            for name in files:
                if name.endswith((".h", ".cpp")):
                    sources.append(os.path.join(folder, name))
    for path in sorted(sources):
        relative = os.path.relpath(path, root).replace(os.sep, "/")
        parts = relative.split("/")
        if parts[0] == "app":
            below = ["app"] + parts[1:]
        else:
            below = parts[1:]
        own = below[0]
        own_rank = rank(own)
        logic = parts[0] == "src" and is_logic(below)
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quote, target = m.groups()
                where = f"{relative}:{number}: "
                if quote == "<":
                    first = target.split("/")[0]
                    if logic and (target in widgets or first == "QtWidgets"):
                        problems.append(where + f"logic code includes the Widgets header <{target}>")
                    if logic and below[0] == "platform" and (target in printsupport or first == "QtPrintSupport"):
                        problems.append(where + f"platform logic includes the print header <{target}>")
                    continue
                tparts = target.split("/")
                target_rank = rank(tparts[0])
                if target_rank is None or own_rank is None:
                    continue
                if target_rank > own_rank:
                    problems.append(where + f"{own} includes upward: \"{target}\"")
                elif tparts[0] in SUBSYSTEMS and own in SUBSYSTEMS and tparts[0] != own:
                    problems.append(where + f"{own} includes another subsystem: \"{target}\"")
                elif tparts[0] == own and own != "platform" and logic and len(tparts) > 1 and tparts[1] == "forms":
                    problems.append(where + f"logic includes forms: \"{target}\"")
    return problems


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    root, widgets_dir, print_dir = argv[1:]
    widgets = headers_of(widgets_dir)
    printsupport = headers_of(print_dir)
    if not widgets:
        print(f"no Widgets headers found in {widgets_dir}")
        return 2
    problems = check(root, widgets, printsupport)
    for p in problems:
        print(p)
    print(f"{len(problems)} layer violations")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
