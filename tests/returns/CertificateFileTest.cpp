#include "ReturnsFixture.h"

#include "returns/logic/CertificateFile.h"

#include "support/FileSizeLimit.h"
#include "support/GoldenFile.h"

#include "InterfaceLanguage.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

using namespace returns;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kEmployerRecord = QStringLiteral(
    "2010,\"Plaas Een (Edms) Bpk\",2015,\"LIVE\",2020,7123456784,2022,\"L123456784\",2024,\"U123456784\","
    "2025,\"Anél\",2036,\"Botha\",2038,\"Besturende Direkteur\",2026,\"0215550100\",2039,\"0215550101\","
    "2040,\"0825550102\",2027,\"salaris@plaaseen.co.za\",2028,\"Korvel Lone\",2029,\"Korvel Lone\",2030,2026,"
    "2031,202602,2082,\"01110\",2037,\"N\",2063,\"12\",2064,\"Hoofweg\",2065,\"Paarl-Noord\",2066,\"Paarl\","
    "2080,7646,2081,\"ZA\",9999");

} // namespace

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

    CertificateFileResult run(const QString &period = QStringLiteral("202602"),
                              const QString &name = QStringLiteral("IRP5.23F"))
    {
        return writeCertificateFile(dm(), period, name, QDate(2025, 12, 27),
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

TEST_F(CertificateFile, TheEmployerRecordAndTrailerOfAFullEmployer)
{
    const CertificateFileResult result = run();
    ASSERT_EQ(result.outcome, CertificateFileOutcome::Done) << result.message.toStdString();
    EXPECT_TRUE(testsupport::matchesGolden(bytesOf(path()), QStringLiteral("returns/irp5-employer.txt")));
    EXPECT_EQ(bytesOf(open->file(QStringLiteral("FOUTE.TXT"))), QByteArray());
    EXPECT_EQ(result.fileText, kEmployerRecord + QStringLiteral("\n6010,1,6020,58977,6030,0.00,9999"));
    EXPECT_EQ(creatorDate(), QDate(2025, 12, 27));
}

TEST_F(CertificateFile, FieldsLeftOutAreNotCountedAndTheirChecksWarn)
{
    setCompany({{QStringLiteral("SDLRefNo"), QString()},
                {QStringLiteral("UIFRefNo"), QString()},
                {QStringLiteral("Epos"), QString()},
                {QStringLiteral("Adreslyn4"), QString()},
                {QStringLiteral("LBSnommer"), 7123456785.0}});
    for (const bool english : {false, true}) {
        const InterfaceLanguage language(english);
        const CertificateFileResult result = run();
        ASSERT_EQ(result.outcome, CertificateFileOutcome::Done) << result.message.toStdString();
        EXPECT_TRUE(testsupport::matchesGolden(bytesOf(open->file(QStringLiteral("FOUTE.TXT"))),
                                               english ? QStringLiteral("returns/foute-employer-en.txt")
                                                       : QStringLiteral("returns/foute-employer-af.txt")));
        const QStringList lines = result.fileText.split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2);
        for (const char *code : {"2022,", "2024,", "2027,", "2066,"})
            EXPECT_FALSE(lines[0].contains(QLatin1String(code))) << code;
        EXPECT_TRUE(
            lines[0].startsWith(QStringLiteral("2010,\"Plaas Een (Edms) Bpk\",2015,\"LIVE\",2020,7123456785,"
                                               "2025,\"Anél\",")));
        EXPECT_TRUE(lines[0].contains(QStringLiteral("2065,\"Paarl-Noord\",2080,7646,")));
        EXPECT_EQ(lines[1],
                  QStringLiteral("6010,1,6020,50838,6030,0.00,9999")); // 58977 - 2022 - 2024 - 2027 - 2066
    }
}

TEST_F(CertificateFile, TheContactsSurnameIsTheCompanysSurnameFieldOrElseTheContact)
{
    ASSERT_EQ(run().outcome, CertificateFileOutcome::Done);
    EXPECT_TRUE(QString::fromLatin1(bytesOf(path())).contains(QLatin1String("2036,\"Botha\",")));
    setCompany({{QStringLiteral("Surname"), QString()}});
    const CertificateFileResult result = run();
    EXPECT_TRUE(result.fileText.contains(QStringLiteral("2025,\"Anél\",2036,\"Anél\",")));
}

TEST_F(CertificateFile, SelectedRowsAreNumberedFromTheStartNumberEveryRun)
{
    placeOnSheet(1, QStringLiteral("Een"));
    placeOnSheet(2, QStringLiteral("Twee"), QStringLiteral("Z")); // outside the work groups
    placeOnSheet(3, QStringLiteral("Drie"));
    setCompany({{QStringLiteral("EWspan"), QStringLiteral("M")}});
    const QString expected = kEmployerRecord + QStringLiteral("\n3010,\"712345678420260200000001000001\",9999"
                                                              "\n3010,\"712345678420260200000001000002\",9999"
                                                              "\n6010,3,6020,84995,6030,0.00,9999");
    for (int pass = 0; pass < 2; ++pass) {
        const CertificateFileResult result = run();
        ASSERT_EQ(result.outcome, CertificateFileOutcome::Done) << result.message.toStdString();
        EXPECT_EQ(result.fileText, expected) << "pass " << pass;
        EXPECT_EQ(field(QStringLiteral("AANSTEL.DB"), 1, QStringLiteral("IRP5")).toString(), u"01000001"_qs);
        EXPECT_EQ(field(QStringLiteral("AANSTEL.DB"), 2, QStringLiteral("IRP5")).toString(), QString());
        EXPECT_EQ(field(QStringLiteral("AANSTEL.DB"), 3, QStringLiteral("IRP5")).toString(), u"01000002"_qs);
    }
    platform::db::Table company(folder(), QStringLiteral("FIRMA.DB"));
    company.open();
    company.first();
    EXPECT_EQ(company.fieldByName(QStringLiteral("IRP5NO")).asString(), QStringLiteral("01000001"));

    setCompany({{QStringLiteral("IRP5NO"), QStringLiteral("00000001")}});
    const CertificateFileResult zeros = run();
    EXPECT_TRUE(zeros.fileText.contains(QStringLiteral("\n3010,\"712345678420260200000000000001\",9999\n")));
}

TEST_F(CertificateFile, StartNumbersWithoutRoomAreRefusedBeforeAnythingIsWritten)
{
    placeOnSheet(1, QStringLiteral("Een"));
    placeOnSheet(2, QStringLiteral("Twee"));
    for (const char *start : {"00000000", "01ABCDEF", "01999999", "0100001", ""}) {
        setCompany({{QStringLiteral("IRP5NO"), QString::fromLatin1(start)}});
        const CertificateFileResult result = run();
        EXPECT_EQ(result.outcome, CertificateFileOutcome::Refused) << start;
        EXPECT_EQ(result.message, QStringLiteral("Die nommer MOET uit 8 syfers bestaan, bv 00000001"))
            << start;
        EXPECT_FALSE(QFile::exists(path())) << start;
        EXPECT_EQ(creatorDate(), QDate(2025, 1, 2)) << start;
    }
    setCompany({{QStringLiteral("IRP5NO"), QStringLiteral("01999998")}}); // the last is 01999999
    EXPECT_EQ(run().outcome, CertificateFileOutcome::Done);
    EXPECT_EQ(certificateRunningNumber(QStringLiteral("01999999"), 1), 999999);
}

TEST_F(CertificateFile, PrintTablesTakeEveryPaySheetEmployeesLinesByGroup)
{
    placeOnSheet(1, QStringLiteral("Een"));
    placeOnSheet(2, QStringLiteral("Twee"), QStringLiteral("Z"));
    setCompany({{QStringLiteral("EWspan"), QStringLiteral("M")}});
    addRow(QStringLiteral("Tax1.DB"),
           {{QStringLiteral("Nommer"), 7}, {QStringLiteral("Grp"), 1}}); // an old line
    for (const int number : {1, 2})
        for (const int group : {1, 4, 5, 6, 7, 8, 9})
            addRow(QStringLiteral("Tax.db"), {{QStringLiteral("Nommer"), number},
                                              {QStringLiteral("Grp"), group},
                                              {QStringLiteral("Kode"), QStringLiteral("3601")},
                                              {QStringLiteral("Bedrag"), 10.0 * group}});
    addRow(QStringLiteral("Tax.db"),
           {{QStringLiteral("Nommer"), 8}, {QStringLiteral("Grp"), 1}}); // not on the sheet
    ASSERT_EQ(run().outcome, CertificateFileOutcome::Done);
    EXPECT_EQ(printLines(QStringLiteral("Tax1.DB")),
              (QStringList{u"1:1"_qs, u"1:4"_qs, u"2:1"_qs, u"2:4"_qs}));
    EXPECT_EQ(printLines(QStringLiteral("Tax2.DB")), (QStringList{u"1:5"_qs, u"2:5"_qs}));
    EXPECT_EQ(printLines(QStringLiteral("Tax3.DB")), (QStringList{u"1:6"_qs, u"2:6"_qs}));
    EXPECT_EQ(printLines(QStringLiteral("Tax4.DB")),
              (QStringList{u"1:7"_qs, u"1:8"_qs, u"2:7"_qs, u"2:8"_qs}));
}

TEST_F(CertificateFile, AWriteThatFailsLeavesTheOldFileAndTheTables)
{
    placeOnSheet(1, QStringLiteral("Een"));
    {
        QFile old(path());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old file\r\n");
        QFile list(open->file(QStringLiteral("FOUTE.TXT")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("old list\r\n");
    }
    CertificateFileResult result;
    {
        const testsupport::FileSizeLimit limit(200); // the file has more than 500 bytes
        result = run();
    }
    EXPECT_EQ(result.outcome, CertificateFileOutcome::Failed);
    EXPECT_TRUE(result.message.contains(QStringLiteral("IRP5.23F"))) << result.message.toStdString();
    EXPECT_EQ(bytesOf(path()), QByteArray("old file\r\n"));
    EXPECT_EQ(bytesOf(open->file(QStringLiteral("FOUTE.TXT"))), QByteArray("old list\r\n"));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("IRP5.23F")),
              QStringList{QStringLiteral("IRP5.23F")}); // no temporary file left
    EXPECT_EQ(field(QStringLiteral("AANSTEL.DB"), 1, QStringLiteral("IRP5")).toString(), QString());
    EXPECT_EQ(creatorDate(), QDate(2025, 1, 2));
}

TEST_F(CertificateFile, RefusesAFileNameOutsideThePayrollFolder)
{
    for (const char *name : {"../x.txt", "sub/x.txt", "..\\x.txt", "..", ".", ""}) {
        const CertificateFileResult result = run(QStringLiteral("202602"), QString::fromLatin1(name));
        EXPECT_EQ(result.outcome, CertificateFileOutcome::Refused) << name;
        EXPECT_EQ(creatorDate(), QDate(2025, 1, 2)) << name;
    }
    EXPECT_FALSE(QFile::exists(QDir(folder()).absoluteFilePath(QStringLiteral("../x.txt"))));
}

TEST_F(CertificateFile, ACharacterTheCodePageLacksIsWrittenAsAQuestionMarkWithALine)
{
    setCompany({{QStringLiteral("FirmaNaam"), QStringLiteral("Łowicz Boerdery")}});
    ASSERT_EQ(run().outcome, CertificateFileOutcome::Done);
    const QByteArray bytes = bytesOf(path());
    EXPECT_TRUE(bytes.startsWith("2010,\"?owicz Boerdery\",2015,")) << bytes.left(40).toStdString();
    EXPECT_TRUE(bytes.contains("2025,\"An\xE9l\",")); // Windows-1252
    EXPECT_TRUE(bytes.endsWith("\r\n6010,1,6020,58977,6030,0.00,9999\r\n"));
    const QByteArray warnings = bytesOf(open->file(QStringLiteral("FOUTE.TXT")));
    EXPECT_TRUE(warnings.startsWith("2010 - ")) << warnings.toStdString();
    EXPECT_TRUE(warnings.endsWith("/Company or Employer Information\r\n")) << warnings.toStdString();
}

class CertificateFileCommand : public CertificateFile
{
};

TEST_F(CertificateFileCommand, Transcripts)
{
    placeOnSheet(1, QStringLiteral("Een"));
    const QString question = QStringLiteral("confirmation: Generate SARS file - Are you sure ?");
    {
        auto d = showDialog(5);
        d->ComboBox3->setCurrentIndex(-1);
        ui->clearTranscript();
        ui->answer(platform::ui::Answer::No);
        d->SpeedButton4Click();
        EXPECT_EQ(ui->lines(), QStringList{question + QStringLiteral(" -> No")});
        ui->clearTranscript();
        ui->answer(platform::ui::Answer::Yes);
        d->SpeedButton4Click();
        EXPECT_EQ(ui->lines(),
                  (QStringList{
                      question + QStringLiteral(" -> Yes"),
                      QStringLiteral(
                          "information: No reconciliation period has been selected - see combobox above")}));
        EXPECT_FALSE(QFile::exists(path()));
    }
    {
        auto d = showDialog(5);
        d->ComboBox3->setCurrentText(QStringLiteral("202508"));
        ui->clearTranscript();
        ui->answer(platform::ui::Answer::Yes);
        d->SpeedButton4Click();
        EXPECT_EQ(ui->lines(),
                  (QStringList{question + QStringLiteral(" -> Yes"), QStringLiteral("information: Done")}));
        platform::db::Table creator(folder(), QStringLiteral("Skepper.db"));
        creator.open();
        creator.first();
        EXPECT_EQ(creator.fieldByName(QStringLiteral("FindatumLaaste")).asDate(), QDate(2025, 8, 31));
        EXPECT_TRUE(d->Memo2->toPlainText().contains(
            QStringLiteral("\n3010,\"712345678420260800000001000001\",9999\n")))
            << d->Memo2->toPlainText().toStdString();
        EXPECT_EQ(d->Memo1->toPlainText(), QString());
        EXPECT_EQ(ui->problems(), QStringList{});
    }
}
