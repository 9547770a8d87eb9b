#pragma once

// A payroll to copy whole: two employees on the pay sheet with three history rows, a payslip
// PDF in a sub-folder, a journal that a crash left elsewhere and the lock files of the data
// module's open tables.

#include "ReturnsFixture.h"

#include "platform/core/Paths.h"

#include <QDir>
#include <QDirIterator>

class PayrollCopyFixture : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        ReturnsFixture::SetUp();
        for (int number : {5, 7})
            addEmployee(number, QStringLiteral("Werker %1").arg(number));
        for (int klok : {5, 7, 7})
            addRow(QStringLiteral("TRSAKSIE.DB"), {{QStringLiteral("Periode"), 1},
                                                   {QStringLiteral("Klok"), klok},
                                                   {QStringLiteral("Rekening"), 1},
                                                   {QStringLiteral("Krediet"), 1000.0 * klok}});
        ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("PDFPayslips")));
        pdf = QByteArray("%PDF-1.4\n\x00\xff binary\r\n", 20);
        testsupport::writeFile(platform::core::joinPath(folder(), QStringLiteral("PDFPayslips/a.pdf")), pdf);
        testsupport::writeFile(platform::core::joinPath(folder(), QStringLiteral("OUD.DB-journal")),
                               "leftover");
        dm().Table21.open();
        dm().Table12.open();
    }

    // Every entry below a folder, relative, sorted.
    static QStringList entries(const QString &root)
    {
        QStringList all;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all << QDir(root).relativeFilePath(it.next());
        all.sort();
        return all;
    }

    QByteArray pdf;
};
