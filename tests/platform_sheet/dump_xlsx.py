"""Dumps an xlsx workbook as openpyxl reads it, as JSON on standard output.

    dump_xlsx.py WORKBOOK

{"sheets": [names], "active": name, "merges": {sheet: [ranges]},
 "widths": {sheet: {column letter: width}},
 "cells": {sheet: {"A1": {"value", "type", "format", "quotePrefix", "border", "fill", "cached"}}}}

"border" lists the styles of the left, right, top and bottom edges; "fill" is the solid fill's
ARGB or null; "cached" is the value stored with a formula (read with data_only).
"""
import datetime
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter
from openpyxl.worksheet.worksheet import Worksheet

# openpyxl replaces every merged cell but the first by one that takes its borders from the first;
# kept as stored, each cell shows its own style.
Worksheet._clean_merge_range = lambda self, mcr: None


def plain(value):
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return value.isoformat()
    return value


def main(path):
    book = openpyxl.load_workbook(path)
    cached = openpyxl.load_workbook(path, data_only=True)
    result = {"sheets": book.sheetnames, "active": book.active.title, "merges": {}, "widths": {}, "cells": {}}
    for sheet in book.worksheets:
        values = cached[sheet.title]
        result["merges"][sheet.title] = sorted(str(r) for r in sheet.merged_cells.ranges)
        widths = {}
        for dim in sheet.column_dimensions.values():
            if dim.customWidth:
                for column in range(dim.min, dim.max + 1):
                    widths[get_column_letter(column)] = dim.width
        result["widths"][sheet.title] = widths
        cells = {}
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None and not cell.has_style:
                    continue
                border = cell.border
                fill = cell.fill
                cells[cell.coordinate] = {
                    "value": plain(cell.value),
                    "type": cell.data_type,
                    "format": cell.number_format,
                    "quotePrefix": bool(cell.quotePrefix),
                    "border": [border.left.style, border.right.style, border.top.style, border.bottom.style],
                    "fill": fill.fgColor.rgb if fill.fill_type == "solid" else None,
                    "cached": plain(values[cell.coordinate].value),
                }
        result["cells"][sheet.title] = cells
    json.dump(result, sys.stdout, indent=1, sort_keys=True)


if __name__ == "__main__":
    main(sys.argv[1])
