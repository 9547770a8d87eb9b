#!/usr/bin/env python3
"""The layer check finds each kind of violation in a small tree, and nothing in a sound file."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "layering")
WIDGETS = {"QWidget", "QLineEdit", "qwidget.h"}
PRINT = {"QPrinter"}


class LayerCheck(unittest.TestCase):
    def test_each_violation_is_reported_at_its_line(self):
        found = sorted(check_layers.check(FIXTURE, WIDGETS, PRINT))
        self.assertEqual(found, sorted([
            'src/data/logic/Upward.h:4: data includes upward: "shell/forms/Main.h"',
            'src/data/logic/Upward.h:5: data includes upward: "payrun/logic/TaxTableExchange.h"',
            'src/data/logic/Upward.h:7: logic code includes the Widgets header <QLineEdit>',
            'src/payrun/logic/Sideways.h:4: payrun includes another subsystem: "employees/logic/Birthdays.h"',
            'src/payrun/logic/Sideways.h:5: logic includes forms: "payrun/forms/WageRun.h"',
            'src/platform/db/Printing.h:4: platform logic includes the print header <QPrinter>',
            'src/platform/db/Printing.h:5: logic code includes the Widgets header <QtWidgets/QWidget>',
        ]))


if __name__ == "__main__":
    unittest.main()
