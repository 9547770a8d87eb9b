/*
 * Runs the three field writers over a table of inputs and compares both results of a call: the
 * returned fragment, made of the code, a comma and whatever is left of the value, and the message
 * lines the writer collects. A case goes from the table through run() to one writer method, and
 * its lines are read back from the same object. The interface language is chosen before the call;
 * it changes the wording of the lines but not the fragment.
 */
#include "returns/logic/CodeFieldWriters.h"

#include "InterfaceLanguage.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace returns;

namespace {

enum class Writer
{
    VA,
    VN,
    VNPresies,
};

// One call and what it must yield. The char pointers are borrowed, so text built at run time has
// to outlive the table that holds it.
struct Case
{
    const char *what;
    Writer writer;
    // The longest value VA and VN keep, but the exact number of digits VNPresies wants.
    int length;
    const char *code;
    const char *value;
    bool mandatory;
    const char *fragment;
    QStringList afrikaans; // the lines, in order
    QStringList english;
};

QString run(CodeFieldWriters &w, const Case &c)
{
    const QString code = QString::fromUtf8(c.code), value = QString::fromUtf8(c.value);
    switch (c.writer) {
    // Text goes between double quotes, which don't count towards the length: 95 letters at length
    // 90 come back as 90 plus the quotes, with no line. One leading blank is kept as part of the
    // value, yet two make the whole value count as missing.
    case Writer::VA:
        return w.VA(c.length, code, value, c.mandatory);
    // Numbers carry no quotes. A blank before 123 gets an optional value refused, while a
    // mandatory one is trimmed and gives 123. Eleven digits at length 10 lose the last one and,
    // unlike text, leave a line.
    case Writer::VN:
        return w.VN(c.length, code, value, c.mandatory);
    // A wrong length is reported but the digits are still written: nine of ten stay unpadded,
    // eleven are cut to ten. With 12a4 the value is cleared first, so a too-short line follows the
    // one about letters.
    case Writer::VNPresies:
        return w.VNPresies(c.length, code, value, c.mandatory);
    }
    // Reached only with a Writer value that has no case above; an empty string matches no fragment
    // in the table, since they all start with a code.
    return {};
}

// The endings that say whose field a line is about. In the table, codes up to 2999 get the
// employer and those from 3000 the employee's name and number, except where VNPresies ends a line
// with the name alone.
const QString kEmployer = QStringLiteral("/Company or Employer Information");
const QString kAnna = QStringLiteral("/Anna Botha/7");
const QString k95 = QString(95, QLatin1Char('x'));

} // namespace

TEST(CodeFieldWriters, FragmentsAndLinesInBothLanguages)
{
    const QString contact = QStringLiteral("Employer contact person");
    const QString reference = QStringLiteral("The reference number of the employer");
    const QString records = QStringLiteral("Employer total number records");
    const std::string x90 = "2010,\"" + std::string(90, 'x') + "\"";
    const std::string x95 = std::string(95, 'x');
    const Case cases[] = {
        {"one leading blank is a value", Writer::VA, 30, "2025", " Anna", true, "2025,\" Anna\"", {}, {}},
        {"two leading blanks are missing",
         Writer::VA,
         30,
         "2025",
         "  Anna",
         true,
         "2025,",
         {QStringLiteral("2025 - Verpligte veld") + contact + kEmployer},
         {QStringLiteral("2025 - Mandatory field / ") + contact + kEmployer}},
        {"one blank is missing",
         Writer::VA,
         30,
         "2025",
         " ",
         true,
         "2025,",
         {QStringLiteral("2025 - Verpligte veld") + contact + kEmployer},
         {QStringLiteral("2025 - Mandatory field / ") + contact + kEmployer}},
        {"not mandatory and empty", Writer::VA, 30, "2027", "", false, "2027,", {}, {}},
        {"cut silently", Writer::VA, 90, "2010", x95.c_str(), true, x90.c_str(), {}, {}},
        {"a code without a description",
         Writer::VA,
         5,
         "2082",
         "",
         true,
         "2082,",
         {QStringLiteral("2082 - Verpligte veld/Company or Employer Information")},
         {QStringLiteral("2082 - Mandatory field / /Company or Employer Information")}},
        {"code 3000 names the employee",
         Writer::VA,
         5,
         "3000",
         "",
         true,
         "3000,",
         {QStringLiteral("3000 - Verpligte veld") + kAnna},
         {QStringLiteral("3000 - Mandatory field / ") + kAnna}},
        {"code 2999 names the employer",
         Writer::VA,
         5,
         "2999",
         "",
         true,
         "2999,",
         {QStringLiteral("2999 - Verpligte veld") + kEmployer},
         {QStringLiteral("2999 - Mandatory field / ") + kEmployer}},
        {"a leading blank has letters",
         Writer::VN,
         10,
         "3030",
         " 123",
         false,
         "3030,",
         {QStringLiteral("3030 - Numeriese veld maar bevat alfa karakters/Employee surname or trading name") +
          kAnna},
         {QStringLiteral("3030 - Numeric field that has letters in it/Employee surname or trading name") +
          kAnna}},
        {"mandatory is trimmed", Writer::VN, 10, "3030", " 123 ", true, "3030,123", {}, {}},
        {"VN missing",
         Writer::VN,
         6,
         "2031",
         "  ",
         true,
         "2031,",
         {QStringLiteral("2031 - Verpligte veld / Period of reconciliation") + kEmployer},
         {QStringLiteral("2031 - Mandatory field / Period of reconciliation") + kEmployer}},
        {"VN too long is cut with its line",
         Writer::VN,
         10,
         "6010",
         "12345678901",
         true,
         "6010,1234567890",
         {QStringLiteral("6010 - Getal is te lank. Stel reg/") + records + kAnna},
         {QStringLiteral("6010 - Value is too long.  Please correct/") + records + kAnna}},
        {"VNPresies empty: missing then too short",
         Writer::VNPresies,
         4,
         "2080",
         "",
         true,
         "2080,",
         {QStringLiteral("2080 - Verpligte veldEmployer Physical Address: Postal Code") + kEmployer,
          QStringLiteral("2080 - Getal is te kort. Stel reg/Employer Physical Address: Postal Code") +
              kEmployer},
         {QStringLiteral("2080 - Mandatory field / Employer Physical Address: Postal Code") + kEmployer,
          QStringLiteral(
              "2080 - Value is too short.  Please correct/Employer Physical Address: Postal Code") +
              kEmployer}},
        {"VNPresies short is written unpadded",
         Writer::VNPresies,
         10,
         "2020",
         "712345678",
         true,
         "2020,712345678",
         {QStringLiteral("2020 - Getal is te kort. Stel reg/") + reference + kEmployer},
         {QStringLiteral("2020 - Value is too short.  Please correct/") + reference + kEmployer}},
        {"VNPresies too long ends with the name",
         Writer::VNPresies,
         10,
         "2020",
         "71234567841",
         true,
         "2020,7123456784",
         {QStringLiteral("2020 - Getal is te lank./") + reference + QStringLiteral("/Anna Botha")},
         {QStringLiteral("2020 - Value is too long./") + reference + QStringLiteral("/Anna Botha")}},
        {"VNPresies letters clear and end with the name",
         Writer::VNPresies,
         4,
         "2080",
         "12a4",
         true,
         "2080,",
         {QStringLiteral("2080 - Numeriese veld maar bevat alfa karakters/Anna Botha"),
          QStringLiteral("2080 - Getal is te kort. Stel reg/Employer Physical Address: Postal Code") +
              kEmployer},
         {QStringLiteral("2080 - Numeric field that has letters in it/Anna Botha"),
          QStringLiteral(
              "2080 - Value is too short.  Please correct/Employer Physical Address: Postal Code") +
              kEmployer}},
        {"VNPresies exact", Writer::VNPresies, 4, "2030", "2026", true, "2030,2026", {}, {}},
    };
    for (const bool english : {false, true}) {
        const InterfaceLanguage language(english);
        for (const Case &c : cases) {
            // Lines from an earlier case would still be in a reused writer and break the exact
            // comparison below.
            CodeFieldWriters w;
            // The employee is set for employer codes too, which shows that the code number, not
            // the presence of a name, picks the ending.
            w.setEmployee(QStringLiteral("Anna Botha"), 7);
            EXPECT_EQ(run(w, c), QString::fromUtf8(c.fragment)) << c.what;
            EXPECT_EQ(w.lines(), english ? c.english : c.afrikaans)
                << c.what << (english ? " (English)" : "");
        }
    }
}

// Quote marks inside a value would clash with the ones around the field, so they are dropped and
// the rest is kept. Two marks in one value give one line, not two.
TEST(CodeFieldWriters, ADoubleQuoteIsLeftOutWithALine)
{
    const InterfaceLanguage language(false);
    CodeFieldWriters w;
    w.setEmployee(QStringLiteral("Anna Botha"), 7);
    EXPECT_EQ(w.VA(30, QStringLiteral("3030"), QStringLiteral("Jan \"Kleinjan\" Smit"), true),
              QStringLiteral("3030,\"Jan Kleinjan Smit\""));
    ASSERT_EQ(w.lines().size(), 1);
    EXPECT_TRUE(w.lines().front().startsWith(QLatin1String("3030 - "))) << w.lines().front().toStdString();
    EXPECT_TRUE(w.lines().front().endsWith(kAnna)) << w.lines().front().toStdString();
}

// No employee is set, which is enough for 2010 because its line ends with the employer. The value
// comes back unchanged, and one line covers it whole.
TEST(CodeFieldWriters, ACharacterTheCodePageLacksIsKeptWithALine)
{
    const InterfaceLanguage language(true);
    CodeFieldWriters w;
    EXPECT_EQ(w.VA(90, QStringLiteral("2010"), QStringLiteral("Łódź Boerdery"), true),
              QStringLiteral("2010,\"Łódź Boerdery\""));
    ASSERT_EQ(w.lines().size(), 1);
    EXPECT_TRUE(w.lines().front().startsWith(QLatin1String("2010 - ")));
    EXPECT_TRUE(w.lines().front().endsWith(kEmployer));
    // The same writer is used again: a count that stays at one shows that the earlier line is kept
    // and that this value adds none.
    EXPECT_TRUE(
        w.VA(90, QStringLiteral("2010"), QStringLiteral("Anél"), true).endsWith(QStringLiteral("Anél\"")));
    EXPECT_EQ(w.lines().size(), 1); // "é" is in the code page
}
