#include "CertificateFileFixture.h"

#include "support/FileSizeLimit.h"
#include "support/GoldenFile.h"

#include "InterfaceLanguage.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

using namespace returns;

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
    for (int pass = 0; pass < 2; ++pass) {
        const CertificateFileResult result = run();
        ASSERT_EQ(result.outcome, CertificateFileOutcome::Done) << result.message.toStdString();
        const QStringList lines = result.fileText.split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 4) << "pass " << pass;
        EXPECT_EQ(lines[0], kEmployerRecord);
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("3010,\"712345678420260200000001000001\",3015,")))
            << lines[1].toStdString();
        EXPECT_TRUE(lines[1].contains(QStringLiteral(",3160,\"1\",")));
        EXPECT_TRUE(lines[2].startsWith(QStringLiteral("3010,\"712345678420260200000001000002\",3015,")))
            << lines[2].toStdString();
        EXPECT_TRUE(lines[2].contains(QStringLiteral(",3160,\"3\",")));
        EXPECT_TRUE(lines[3].startsWith(QStringLiteral("6010,3,6020,")));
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
    EXPECT_TRUE(zeros.fileText.contains(QStringLiteral("\n3010,\"712345678420260200000000000001\",3015,")));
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
    EXPECT_TRUE(field(QStringLiteral("AANSTEL.DB"), 1, QStringLiteral("Betaalper")).isNull());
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
            QStringLiteral("\n3010,\"712345678420260800000001000001\",3015,")))
            << d->Memo2->toPlainText().toStdString();
        // The bare employee's empty fields are reported on the "Warnings" page.
        EXPECT_TRUE(d->Memo1->toPlainText().startsWith(QStringLiteral("3015 - Verpligte veld")))
            << d->Memo1->toPlainText().toStdString();
        EXPECT_EQ(ui->problems(), QStringList{});
    }
}
