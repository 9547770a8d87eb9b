#pragma once

#include "support/OpenPayrollFixture.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include "shell/forms/Jaarafs.h"
#include "shell/forms/Main.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/ConsistentCopy.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ui/testing/TestSeam.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

namespace yearend {

using Values = QList<std::pair<QString, QVariant>>;

inline void addRow(const QString &folder, const QString &table, const Values &values)
{
    platform::db::Table t(folder, table);
    t.open();
    t.append();
    for (const auto &[field, value] : values)
        t.fieldByName(field).setValue(value);
    t.post();
}

// Every record of a table, each as its stored fields' values in file order ("(null)" for an
// empty field; numbers as the shortest text that reads back the same).
inline QList<QStringList> rowsOf(const QString &folder, const QString &table)
{
    platform::db::Table t(folder, table);
    t.open();
    QList<QStringList> rows;
    for (t.first(); !t.eof(); t.next()) {
        QStringList row;
        for (int i = 0; i < t.fieldCount(); ++i) {
            const QVariant v = t.field(i).value();
            row << (v.isNull() ? QStringLiteral("(null)") : v.toString());
        }
        rows << row;
    }
    return rows;
}

inline QVariant fieldOfFirst(const QString &folder, const QString &table, const QString &field)
{
    platform::db::Table t(folder, table);
    t.open();
    t.first();
    return t.eof() ? QVariant() : t.fieldByName(field).value();
}

inline void setFirst(const QString &folder, const QString &table, const Values &values)
{
    platform::db::Table t(folder, table);
    t.open();
    t.first();
    t.edit();
    for (const auto &[field, value] : values)
        t.fieldByName(field).setValue(value);
    t.post();
}

// The checksum of every file below folder but the engine's lock files, by relative path.
inline QMap<QString, QByteArray> checksums(const QString &folder)
{
    QMap<QString, QByteArray> sums;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QStringLiteral("-lock")))
            continue;
        sums.insert(QDir(folder).relativeFilePath(path),
                    QCryptographicHash::hash(testsupport::readFile(path), QCryptographicHash::Sha256));
    }
    return sums;
}

// Entries of the home folder, hidden ones included, without the engine's lock files.
inline QStringList homeEntries(const QString &home)
{
    QStringList names;
    for (const QString &name : QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!name.endsWith(QStringLiteral("-lock")))
            names << name;
    names.sort();
    return names;
}

// A year's payroll at its last period: FIRMA at period 13 with the dates of period 12, PERIODES
// 1 to 13 (13 from 2025/03/01 to 2025/03/31), three employees with pay-sheet balances, leave,
// accounts, a ledger, histories, users, the settings, text and marker files, two markers the new
// year must not get, a PDF folder and a stray file.
class YearEndPayroll : public fixture::OpenPayroll
{
public:
    explicit YearEndPayroll(const fixture::OpenPayrollOptions &options = {}) : fixture::OpenPayroll(options)
    {
        // One unit of work, so the fixture costs one sync.
        const QStringList names{"FIRMA.DB",    "PERIODES.DB", "AANSTEL.DB", "BSTAAT.DB",
                                "LEAVE.DB",    "SKULD1.DB",   "BSTAAT1.DB", "TRSAKSIE.DB",
                                "MToedeel.DB", "SKULD2.DB",   "WAGWOORD.DB"};
        std::map<QString, std::unique_ptr<platform::db::Table>> t;
        for (const QString &name : names) {
            t[name] = std::make_unique<platform::db::Table>(folder(), name);
            t[name]->open();
        }
        const auto add = [&](const char *table, const Values &values) {
            platform::db::Table &to = *t.at(QString::fromLatin1(table));
            to.append();
            for (const auto &[field, value] : values)
                to.fieldByName(field).setValue(value);
            to.post();
        };
        platform::db::Transaction tx(folder(), names);
        platform::db::Table &firma = *t.at(QStringLiteral("FIRMA.DB"));
        firma.first();
        firma.edit();
        firma.fieldByName(QStringLiteral("Periode")).setAsInteger(13);
        firma.fieldByName(QStringLiteral("BPerDatum")).setAsDate(QDate(2025, 2, 1));
        firma.fieldByName(QStringLiteral("EPerDatum")).setAsDate(QDate(2025, 2, 28));
        firma.post();
        for (int p = 1; p <= 13; ++p) {
            const QDate begin = QDate(2024, 3, 1).addMonths(p - 1);
            add("PERIODES.DB", {{"Periodenr", p},
                                {"Begindatum", begin},
                                {"Einddatum", begin.addMonths(1).addDays(-1)},
                                {"Opdateer", p < 13 ? QStringLiteral("JA") : QStringLiteral("NEE")}});
        }
        for (int n = 1; n <= 3; ++n) {
            add("AANSTEL.DB", {{"Nommer", n}, {"Van & voorletters", QStringLiteral("Werker %1").arg(n)}});
            add("BSTAAT.DB", {{"Nommer", n},
                              {"Bal1", 100.5 * n},
                              {"Bal9", 20.25 * n},
                              {"Betaal", QStringLiteral("Betaal")}});
            add("LEAVE.DB", {{"KlokNr", n}, {"Inkrement", 1.25}, {"BDatum", QDate(2025, 3, 1)}});
            add("SKULD1.DB", {{"Klok", n}, {"Rekening", 13}, {"Balans", 300.0 + n}});
            add("BSTAAT1.DB", {{"Periode", 12}, {"Nommer", n}});
            add("TRSAKSIE.DB", {{"Periode", 12}, {"Klok", n}, {"Rekening", 11}});
            add("MToedeel.DB", {{"Per", 12}, {"Dept", QStringLiteral("Oes")}});
        }
        for (int r = 1; r <= 4; ++r)
            add("SKULD2.DB", {{"Datum", QDate(2025, 2, r)},
                              {"Verw", QStringLiteral("GEGENEREER")},
                              {"Besonderhede", QStringLiteral("Betaling/Aftrekking %1").arg(r)},
                              {"Debiet", 10.0 * r},
                              {"Balans", 300.0 - r},
                              {"Rekening", 13},
                              {"Klok", 1 + r % 3}});
        // A gap in the ledger's numbers, which the new year keeps.
        t.at(QStringLiteral("SKULD2.DB"))->first();
        t.at(QStringLiteral("SKULD2.DB"))->deleteRecord();
        add("WAGWOORD.DB",
            {{"Gebruiker", QStringLiteral("Anna")}, {"Toegang", 5}, {"WagwoordHash", QStringLiteral("x")}});
        tx.commit();

        for (const char *name : {"BGroep.txt", "Verwerk.ini", "Reset.ini", "Begindag.ini", "skills.ini"})
            write(QString::fromLatin1(name), QByteArray("[") + name + "]\r\nA=1\r\n");
        for (const char *name : {"Ver2019d.txt", "Ver2021d.txt", "Other.txt"})
            write(QString::fromLatin1(name), name);
        write(QStringLiteral("PDFPayslips/Slip1.pdf"), "%PDF-1.4");
    }

    void write(const QString &name, const QByteArray &bytes) const
    {
        testsupport::writeFile(file(name), bytes);
    }

    // The new year's folder.
    QString next(const QString &name = QStringLiteral("LONE2025")) const
    {
        return platform::core::joinPath(home(), name);
    }
};

// The markers group 7 carries, in the payroll made from the template set.
inline const QStringList CarriedMarkers{QStringLiteral("Ver2014.txt"),   QStringLiteral("Ver2014n.txt"),
                                        QStringLiteral("Ver2015h.txt"),  QStringLiteral("Ver2015i.txt"),
                                        QStringLiteral("Ver2015ii.txt"), QStringLiteral("Ver2015r.txt"),
                                        QStringLiteral("Ver2015u.txt"),  QStringLiteral("Ver2016g.txt"),
                                        QStringLiteral("Ver2016i.txt"),  QStringLiteral("Ver2019.txt")};

// What a run through the dialog showed.
struct Shown
{
    QStringList lines;         // the transcript: the dialog's showing, then what its run showed
    QStringList filesNotInUse; // the list once the button's run ended
};

// Opens the dialog as the payroll screen does, types the new name and presses "Proceed with
// Year End", answering the three questions in order with answers (a missing answer is No).
inline Shown runYearEnd(platform::ui::ScriptedUi &ui, fixture::OpenPayroll &open, const QString &newName,
                        std::initializer_list<platform::ui::Answer> answers)
{
    for (platform::ui::Answer a : answers)
        ui.answer(a);
    Shown shown;
    ui.onForm(QStringLiteral("TJaarafsDlg"), [&](QDialog &d) {
        platform::ui::setText(d, QStringLiteral("Edit2"), newName);
        platform::ui::click(d, QStringLiteral("BitBtn1"));
        auto *list = d.findChild<QListWidget *>(QStringLiteral("ListBox1"));
        for (int i = 0; list && i < list->count(); ++i)
            shown.filesNotInUse << list->item(i)->text();
    });
    TJaarafsDlg::Execute(open.main.get(), [&] { open.main->ClosePayroll1Click(); });
    shown.lines = ui.lines();
    return shown;
}

} // namespace yearend
