/*
 * These tests run the pay-sheet form against two settings files, RESET.INI and
 * PaySlipSettings.ini, and check both directions: what the controls show after loading and what
 * the files hold after closing. A test puts a file in place, or leaves it out, then inspects or
 * changes the form inside the callback given to run(), and reads the file once run() has returned.
 * That order matters because the form writes its settings on closing, so a file check inside the
 * callback would come too early.
 */
#include "PaySheetFixture.h"

#include "paysheet/logic/ScreenSettings.h"

#include "platform/ini/IniFile.h"

#include <QCheckBox>
#include <QLineEdit>

using platform::ini::IniFile;

namespace {

class PaySheetSettings : public PaySheetTest
{
protected:
    void SetUp() override
    {
        PaySheetTest::SetUp();
        addEmployee(1, QStringLiteral("Een"));
    }
    // Opens the file afresh on each call, so the answer comes from disk and not from a copy the
    // form holds. The default "<missing>" separates an absent key from one written with an empty
    // value, which reads as an empty string.
    QString reset(const char *section, const char *key) const
    {
        return IniFile(payrollFile(QStringLiteral("RESET.INI")))
            .readString(QString::fromUtf8(section), QString::fromUtf8(key), QStringLiteral("<missing>"));
    }
};

} // namespace

TEST_F(PaySheetSettings, KlokkaartTicksTheClockCardBoxUnlessItIsNee)
{
    struct Case
    {
        const char *file; // RESET.INI, or nullptr for no key
        bool ticked;
        const char *written;
    };
    // A key that is present ticks the box unless it says NEE, so even the empty value in the third
    // row counts as yes. An absent key, as in the last row, counts as NEE. Closing writes the
    // normalised word back: "ja" becomes "JA", and the absent key is added as "NEE".
    const Case cases[] = {
        {"[RESET]\r\nKLOKKAART=NEE\r\n", false, "NEE"},
        {"[RESET]\r\nKLOKKAART=ja\r\n", true, "JA"},
        {"[RESET]\r\nKLOKKAART=\r\n", true, "JA"},
        {"[RESET]\r\nDEELTAL=8\r\n", false, "NEE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        testsupport::writeFile(payrollFile(QStringLiteral("RESET.INI")), QByteArray(c.file));
        run([&](TFormbstaat &form) { EXPECT_EQ(form.CheckBox11->isChecked(), c.ticked); });
        EXPECT_EQ(reset("RESET", "KLOKKAART"), QString::fromUtf8(c.written));
    }
}

TEST_F(PaySheetSettings, AMissingResetIniGivesTheDefaultsAndClosingWritesThem)
{
    run([](TFormbstaat &form) {
        EXPECT_EQ(form.Edit12->text(), QStringLiteral("9"));
        EXPECT_EQ(form.LeerEdit->text(), QStringLiteral("Cashfocus.txt"));
        EXPECT_EQ(form.Edit11->text(), QStringLiteral("Salary/Wage"));
        EXPECT_EQ(form.Edit55->text(), QStringLiteral("4055"));
        EXPECT_EQ(form.ClothingEdits[0]->text(), QStringLiteral("Oorpak"));
        EXPECT_EQ(form.ClothingEdits[1]->text(), QStringLiteral("Werkskoene"));
        EXPECT_EQ(form.ToolEdits[0]->text(), QStringLiteral("Snoeisk\u00EAr"));
        EXPECT_FALSE(form.CheckBox11->isChecked());
        // The clothing boxes carry their loaded texts although they are not visible, so they serve
        // as storage between loading and closing.
        for (QLineEdit *hidden : form.ClothingEdits)
            EXPECT_FALSE(hidden->isVisible());
    });
    const QByteArray bytes = testsupport::readFile(payrollFile(QStringLiteral("RESET.INI")));
    // Checks the raw byte: the ê is stored as the single byte EA, where UTF-8 would give the two
    // bytes C3 AA. Reading the value back through IniFile alone would not pin down the encoding.
    EXPECT_TRUE(bytes.contains("Tool1=Snoeisk\xEAr\r\n")) << bytes.toStdString();
    EXPECT_EQ(reset("RESET", "DEELTAL"), QStringLiteral("9"));
    EXPECT_EQ(reset("RESET", "KLOKKAART"), QStringLiteral("NEE"));
    EXPECT_EQ(reset("CASHFOCUS", "LEERNAAM"), QStringLiteral("Cashfocus.txt"));
    EXPECT_EQ(reset("CASHFOCUS", "BANKSTAAT"), QStringLiteral("Salary/Wage"));
    EXPECT_EQ(reset("FNBCAPTURE", "CLIENTCODE"), QStringLiteral("4055"));
    EXPECT_EQ(reset("KLERE", "Klere1"), QStringLiteral("Oorpak"));
    EXPECT_EQ(reset("KLERE", "Klere2"), QStringLiteral("Werkskoene"));
    // Unused slots are written too, with empty values; a skipped key would read as "<missing>" and
    // fail here. The keys run one ahead of the array index, so ClothingEdits[0] belongs to Klere1.
    EXPECT_EQ(reset("KLERE", "Klere0"), QString());
    EXPECT_EQ(reset("TOOLS", "Tool9"), QString());
    EXPECT_EQ(reset("TOOLS", "Tool0"), QString());
}

TEST_F(PaySheetSettings, ClosingWritesTheControlsKeyByKeyAndKeepsTheRestOfTheFile)
{
    const QByteArray foreign = "; kept by hand\r\n[FOREIGN]\r\nSleutel=Waarde\r\n\r\n";
    testsupport::writeFile(payrollFile(QStringLiteral("RESET.INI")),
                           foreign + "[RESET]\r\nDEELTAL=7\r\n[KLERE]\r\nKlere3=Handskoene\r\n");
    run([this](TFormbstaat &form) {
        EXPECT_EQ(form.Edit12->text(), QStringLiteral("7"));
        EXPECT_EQ(form.ClothingEdits[2]->text(), QStringLiteral("Handskoene"));
        form.Edit12->setText(QStringLiteral("8"));
        form.LeerEdit->setText(QStringLiteral("Bank.txt"));
        form.Edit55->setText(QStringLiteral("1234"));
        form.CheckBox11->setChecked(true);
        // Another screen writes the file while the pay sheet is open.
        IniFile(payrollFile(QStringLiteral("RESET.INI")))
            .writeString(QStringLiteral("UPGRADE"), QStringLiteral("2019d"), QStringLiteral("JA"));
    });
    const QByteArray bytes = testsupport::readFile(payrollFile(QStringLiteral("RESET.INI")));
    // The comment line, the unknown section and the blank line must come through byte for byte and
    // stay at the top of the file.
    EXPECT_TRUE(bytes.startsWith(foreign)) << bytes.toStdString();
    EXPECT_EQ(reset("RESET", "DEELTAL"), QStringLiteral("8"));
    EXPECT_EQ(reset("RESET", "KLOKKAART"), QStringLiteral("JA"));
    EXPECT_EQ(reset("CASHFOCUS", "LEERNAAM"), QStringLiteral("Bank.txt"));
    EXPECT_EQ(reset("FNBCAPTURE", "CLIENTCODE"), QStringLiteral("1234"));
    // This value was loaded and left alone in the form, so it must survive the closing write
    // unchanged.
    EXPECT_EQ(reset("KLERE", "Klere3"), QStringLiteral("Handskoene"));
    // The key was added after the form had loaded its settings. Writing back a whole copy taken at
    // opening would lose it, which is why closing has to set single keys in the current file.
    EXPECT_EQ(reset("UPGRADE", "2019d"), QStringLiteral("JA"));
}

TEST_F(PaySheetSettings, PayslipBalancesComeFromAndGoBackToPaySlipSettings)
{
    struct Case
    {
        QByteArray file;
        std::array<bool, 10> balances;
    };
    // Without a [Balance] section all ten flags are false. In the second row keys 3 and 10 are
    // set, which are indexes 2 and 9 because the keys count from 1 and the array from 0.
    const Case cases[] = {
        {"[Other]\r\nX=1\r\n", {}},
        {"[Balance]\r\n3=1\r\n10=1\r\n",
         {false, false, true, false, false, false, false, false, false, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        testsupport::writeFile(payrollFile(QStringLiteral("PaySlipSettings.ini")), c.file);
        run([&](TFormbstaat &form) {
            for (int line = 1; line <= 10; ++line)
                EXPECT_EQ(form.CDS_PayslipBalance.fieldByName(QString::number(line)).asBoolean(),
                          c.balances[size_t(line - 1)])
                    << line;
            form.CDS_PayslipBalance.edit();
            form.CDS_PayslipBalance.fieldByName(QStringLiteral("5")).setAsBoolean(true);
            form.CDS_PayslipBalance.post();
        });
        const IniFile ini(payrollFile(QStringLiteral("PaySlipSettings.ini")));
        // Closing writes all ten lines, the false ones as "0", even when the file had two of them
        // or none.
        EXPECT_EQ(ini.keys(QStringLiteral("Balance")).size(), 10);
        for (int line = 1; line <= 10; ++line)
            EXPECT_EQ(ini.readString(QStringLiteral("Balance"), QString::number(line)),
                      c.balances[size_t(line - 1)] || line == 5 ? QStringLiteral("1") : QStringLiteral("0"))
                << line;
    }
}
