#pragma once

// The certificate file run on an open payroll: a full employer, everyone selected, the creator
// record's financial year 1 March 2025 to 28 February 2026, today 27 December 2025.

#include "ReturnsFixture.h"

#include "returns/logic/CertificateFile.h"

#include <QFile>

inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline const QString kEmployerRecord = QStringLiteral(
    "2010,\"Plaas Een (Edms) Bpk\",2015,\"LIVE\",2020,7123456784,2022,\"L123456784\",2024,\"U123456784\","
    "2025,\"Anél\",2036,\"Botha\",2038,\"Besturende Direkteur\",2026,\"0215550100\",2039,\"0215550101\","
    "2040,\"0825550102\",2027,\"salaris@plaaseen.co.za\",2028,\"Korvel Lone\",2029,\"Korvel Lone\",2030,2026,"
    "2031,202602,2082,\"01110\",2037,\"N\",2063,\"12\",2064,\"Hoofweg\",2065,\"Paarl-Noord\",2066,\"Paarl\","
    "2080,7646,2081,\"ZA\",9999");

class CertificateFile : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        ReturnsFixture::SetUp();
        setCompany({});
        setFirst(QStringLiteral("Skepper.db"), {{QStringLiteral("Indikator"), QStringLiteral("LIVE")},
                                                {QStringLiteral("Kontakpersoon"), QStringLiteral("Anél")},
                                                {QStringLiteral("Telefoon"), QStringLiteral("0215550100")},
                                                {QStringLiteral("Datum"), QDate(2025, 1, 2)},
                                                {QStringLiteral("FindatumEerste"), QDate(2025, 3, 1)},
                                                {QStringLiteral("FindatumLaaste"), QDate(2026, 2, 28)}});
    }

    // The full employer of the hand-written file, everyone selected, with these fields on top.
    void setCompany(const Values &values) const
    {
        Values all{{QStringLiteral("FirmaNaam"), QStringLiteral("Plaas Een (Edms) Bpk")},
                   {QStringLiteral("LBSnommer"), 7123456784.0},
                   {QStringLiteral("SDLRefNo"), QStringLiteral("L123456784")},
                   {QStringLiteral("UIFRefNo"), QStringLiteral("U123456784")},
                   {QStringLiteral("Surname"), QStringLiteral("Botha")},
                   {QStringLiteral("Position"), QStringLiteral("Besturende Direkteur")},
                   {QStringLiteral("Faks"), QStringLiteral("0215550101")},
                   {QStringLiteral("Fax"), QStringLiteral("0825550102")},
                   {QStringLiteral("Epos"), QStringLiteral("salaris@plaaseen.co.za")},
                   {QStringLiteral("Belastingjaar"), 2026.0},
                   {QStringLiteral("SIC"), QStringLiteral("01110")},
                   {QStringLiteral("Diplomatic"), QStringLiteral("N")},
                   {QStringLiteral("ComplexNo"), QString()},
                   {QStringLiteral("Complex"), QString()},
                   {QStringLiteral("Adreslyn1"), QStringLiteral("12")},
                   {QStringLiteral("Adreslyn2"), QStringLiteral("Hoofweg")},
                   {QStringLiteral("Adreslyn3"), QStringLiteral("Paarl-Noord")},
                   {QStringLiteral("Adreslyn4"), QStringLiteral("Paarl")},
                   {QStringLiteral("Poskode"), QStringLiteral("7646")},
                   {QStringLiteral("Diplomatiek"), QStringLiteral("ZA")},
                   {QStringLiteral("IRP5NO"), QStringLiteral("01000001")},
                   {QStringLiteral("BWspan"), QString()},
                   {QStringLiteral("EWspan"), QStringLiteral("zzZZ")},
                   {QStringLiteral("BKlok"), 1},
                   {QStringLiteral("EKlok"), 9999}};
        all.append(values);
        setFirst(QStringLiteral("FIRMA.DB"), all);
        if (dm().Tablemagt.active())
            dm().Tablemagt.refresh();
    }

    returns::CertificateFileResult run(const QString &period = QStringLiteral("202602"),
                                       const QString &name = QStringLiteral("IRP5.23F"))
    {
        return returns::writeCertificateFile(
            dm(), period, name, QDate(2025, 12, 27),
            {.confirm = [](const QString &) { return true; }, .biAnnualReturn = {}});
    }

    QString path(const QString &name = QStringLiteral("IRP5.23F")) const { return open->file(name); }

    QVariant field(const QString &table, int number, const QString &name) const
    {
        platform::db::Table t(folder(), table);
        t.open();
        if (!t.locate({QStringLiteral("Nommer")}, {number}))
            return {};
        return t.fieldByName(name).value();
    }

    QDate creatorDate() const
    {
        platform::db::Table t(folder(), QStringLiteral("Skepper.db"));
        t.open();
        t.first();
        return t.fieldByName(QStringLiteral("Datum")).asDate();
    }

    void placeOnSheet(int number, const QString &name, const QString &group = QStringLiteral("A"))
    {
        addEmployee(number, name);
        platform::db::Table t(folder(), QStringLiteral("BSTAAT.DB"));
        t.open();
        ASSERT_TRUE(t.locate({QStringLiteral("Nommer")}, {number}));
        t.edit();
        t.fieldByName(QStringLiteral("Werkspan")).setAsString(group);
        t.post();
    }

    // The (Nommer, Grp) pairs of a print table in its order.
    QStringList printLines(const QString &table) const
    {
        platform::db::Table t(folder(), table);
        t.open();
        QStringList rows;
        for (t.first(); !t.eof(); t.next())
            rows << QStringLiteral("%1:%2")
                        .arg(t.fieldByName(QStringLiteral("Nommer")).asInteger())
                        .arg(t.fieldByName(QStringLiteral("Grp")).asInteger());
        return rows;
    }
};
