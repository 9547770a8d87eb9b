"""Makes the workbooks the reader tests read, with openpyxl, in OUTDIR.

    make_xlsx.py OUTDIR

openpyxl writes every text inline and every cell with its reference; the parts it does not
write (shared and rich-text strings, cells without references, damaged files) are made by
editing its output. Each edited workbook that should be readable is loaded again by openpyxl,
so a fixture cannot be broken by its own making.
"""
import csv
import os
import re
import struct
import sys
import zipfile

import openpyxl

SHARED_STRINGS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">'
    "<si><t>Hours</t></si>"
    '<si><r><rPr><b/></rPr><t xml:space="preserve">Rich </t></r><r><t>text</t></r>'
    '<rPh sb="0" eb="4"><t>ignored</t></rPh></si>'
    "</sst>"
)
SHARED_STRINGS_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"
SHARED_STRINGS_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings"


def rewrite(source, target, edits):
    """Copies the archive, each part through edits[name](text) where given."""
    with zipfile.ZipFile(source) as old, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as new:
        for item in old.infolist():
            data = old.read(item.filename)
            if item.filename in edits:
                data = edits[item.filename](data.decode("utf-8")).encode("utf-8")
            new.writestr(item.filename, data)
        for name, edit in edits.items():
            if name not in old.namelist():
                new.writestr(name, edit(None).encode("utf-8"))


def sub(pattern, replacement, count=0):
    def edit(text):
        result, n = re.subn(pattern, replacement, text, count=count)
        if n == 0:
            raise SystemExit(f"no match for {pattern!r}")
        return result

    return edit


def chain(*edits):
    def edit(text):
        for one in edits:
            text = one(text)
        return text

    return edit


def set_stated_size(path, member, size):
    """Gives a member another uncompressed size in its local and central headers."""
    with zipfile.ZipFile(path) as archive:
        offset = archive.getinfo(member).header_offset
    data = bytearray(open(path, "rb").read())
    data[offset + 22 : offset + 26] = struct.pack("<I", size)
    at = 0
    while True:
        at = data.find(b"PK\x01\x02", at)
        if at < 0:
            raise SystemExit("no central entry for " + member)
        name_length = struct.unpack("<H", data[at + 28 : at + 30])[0]
        if data[at + 46 : at + 46 + name_length].decode() == member:
            data[at + 24 : at + 28] = struct.pack("<I", size)
            break
        at += 46
    open(path, "wb").write(data)


def active_second(out):
    book = openpyxl.Workbook()
    first = book.active
    first.title = "First"
    first["A1"] = "first sheet"
    second = book.create_sheet("Second")
    second["A1"] = "Hours"
    second["B1"] = "placeholder"
    second["A2"] = True
    second["A3"] = False
    second["A4"] = "=1+1"
    second["A5"] = 12.5
    second["A6"] = "#DIV/0!"
    second["A7"] = "inline"
    second["B7"] = "=2*3"
    second["A8"] = '="x"&"y"'
    book.create_sheet("Third")["A1"] = "third sheet"
    book.active = 1
    plain = os.path.join(out, "plain.xlsx")
    book.save(plain)

    rels = "xl/_rels/workbook.xml.rels"
    rewrite(
        plain,
        os.path.join(out, "active-second.xlsx"),
        {
            "xl/worksheets/sheet2.xml": chain(
                sub(r'<c r="A1" t="inlineStr"><is><t>Hours</t></is></c>', '<c r="A1" t="s"><v>0</v></c>'),
                sub(r'<c r="B1" t="inlineStr"><is><t>placeholder</t></is></c>', '<c r="B1" t="s"><v>1</v></c>'),
                sub(
                    r'<c r="B7"><f>2\*3</f><v\s*/?>(</v>)?</c>',
                    '<c r="B7"><f>2*3</f><v>6</v></c><c r="C7" t="str"><f>"a"&amp;"b"</f><v>ab</v></c>',
                ),
            ),
            "xl/sharedStrings.xml": lambda text: SHARED_STRINGS,
            "[Content_Types].xml": sub(
                "</Types>", f'<Override PartName="/xl/sharedStrings.xml" ContentType="{SHARED_STRINGS_TYPE}"/></Types>'
            ),
            rels: sub(
                "</Relationships>",
                f'<Relationship Id="rIdStrings" Type="{SHARED_STRINGS_REL}" Target="sharedStrings.xml"/></Relationships>',
            ),
        },
    )
    check = openpyxl.load_workbook(os.path.join(out, "active-second.xlsx"))
    sheet = check.active
    assert sheet.title == "Second", sheet.title
    assert [sheet["A1"].value, sheet["B1"].value, sheet["B7"].value, sheet["C7"].value] == [
        "Hours",
        "Rich text",
        "=2*3",
        '="a"&"b"',
    ], [sheet["A1"].value, sheet["B1"].value, sheet["B7"].value, sheet["C7"].value]


def hours(out):
    """Rows 1 to 4 headings, rows 5 to 10 an employee each: number, name, 42 day hours."""
    rows = [
        ["Hours import"],
        [],
        ["Number", "Name"] + [f"W{w}D{d}" for w in range(1, 7) for d in range(1, 8)],
        ["", "", "Mon"],
    ]
    names = ["Botha, Z", "Sy \"Bly\" Bpk", "Müller", "Jansen", "O'Brien", "Dlamini"]
    for i, name in enumerate(names):
        day_hours = []
        for day in range(42):
            value = [8, 7.5, "", 0, 8.25, 12.125, 4][(day + i) % 7]
            day_hours.append(value)
        rows.append([1001 + i, name] + day_hours)
    rows[6][44 - 1] = "8:30"  # text that stays text

    book = openpyxl.Workbook()
    sheet = book.active
    for r, row in enumerate(rows, start=1):
        for c, value in enumerate(row, start=1):
            if value != "":
                sheet.cell(row=r, column=c, value=value)
    book.save(os.path.join(out, "hours.xlsx"))
    with open(os.path.join(out, "hours.csv"), "w", newline="", encoding="cp1252") as f:
        csv.writer(f, lineterminator="\r\n").writerows(rows)


def variants(out):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet["A1"] = "a"
    sheet["B1"] = 1
    sheet["C1"] = 2
    sheet["A3"] = "b"
    sheet["C3"] = 3
    base = os.path.join(out, "base.xlsx")
    book.save(base)
    part = "xl/worksheets/sheet1.xml"

    rewrite(base, os.path.join(out, "no-refs.xlsx"), {part: sub(r'(<(?:c|row)) r="[A-Z0-9]+"', r"\1")})
    # openpyxl names its parts by absolute targets; a relative one is taken from the rels' folder.
    rewrite(
        base,
        os.path.join(out, "relative-target.xlsx"),
        {"xl/_rels/workbook.xml.rels": sub(r'Target="/xl/worksheets/sheet1.xml"', 'Target="worksheets/sheet1.xml"')},
    )
    for name in ("no-refs.xlsx", "relative-target.xlsx"):
        openpyxl.load_workbook(os.path.join(out, name))

    rewrite(
        base,
        os.path.join(out, "doctype.xlsx"),
        {part: sub(r"<worksheet", '<!DOCTYPE worksheet [<!ENTITY x "y">]><worksheet', count=1)},
    )
    rewrite(base, os.path.join(out, "beyond-column.xlsx"), {part: sub(r'r="C1"', 'r="XFE1"')})
    rewrite(
        base,
        os.path.join(out, "beyond-row.xlsx"),
        {part: sub(r'<row r="3"', '<row r="1048577"')},
    )
    rewrite(
        os.path.join(out, "active-second.xlsx"),
        os.path.join(out, "string-index.xlsx"),
        {"xl/worksheets/sheet2.xml": sub(r'<c r="B1" t="s"><v>1</v>', '<c r="B1" t="s"><v>2</v>')},
    )
    with zipfile.ZipFile(os.path.join(out, "no-workbook.xlsx"), "w") as archive:
        archive.writestr("hello.txt", "not a workbook")
    data = open(base, "rb").read()
    open(os.path.join(out, "truncated.xlsx"), "wb").write(data[: len(data) * 3 // 5])
    for name, size in (("oversized.xlsx", 300 * 1024 * 1024), ("understated.xlsx", None)):
        path = os.path.join(out, name)
        open(path, "wb").write(data)
        if size is None:
            with zipfile.ZipFile(path) as archive:
                size = archive.getinfo(part).file_size - 10
        set_stated_size(path, part, size)


def inflating(out):
    """A sheet padded with 8 MiB of blanks between its elements: a tiny archive that inflates
    far beyond what a real workbook of its size does."""
    book = openpyxl.Workbook()
    book.active["A1"] = "a"
    base = os.path.join(out, "inflating-base.xlsx")
    book.save(base)
    rewrite(base, os.path.join(out, "inflating.xlsx"),
            {"xl/worksheets/sheet1.xml": sub(r"<sheetData>", "<sheetData>" + " " * (8 << 20), count=1)})
    openpyxl.load_workbook(os.path.join(out, "inflating.xlsx"))


def main(out):
    active_second(out)
    hours(out)
    variants(out)
    inflating(out)


if __name__ == "__main__":
    main(sys.argv[1])
