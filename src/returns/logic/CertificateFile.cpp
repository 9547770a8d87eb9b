#include "returns/logic/CertificateFile.h"

#include "returns/logic/CertificateAmounts.h"
#include "returns/logic/CertificateFileCheck.h"
#include "returns/logic/CertificateRecord.h"
#include "returns/logic/CodeFieldWriters.h"
#include "returns/logic/NumberChecks.h"
#include "returns/logic/OldFile.h"
#include "returns/logic/WarningsList.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/core/IoError.h"
#include "platform/core/Language.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"
#include "platform/peer/PeerFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <exception>
#include <unordered_map>
#include <vector>

namespace returns {

using platform::core::lang;
using platform::db::Dataset;
using platform::db::Field;
using platform::db::Table;

namespace {

constexpr int kLastRunning = 999999;
const QString kSoftware = QStringLiteral("Korvel Lone");

// A float field as a whole number without blanks or exponent; empty when not set.
QString wholeNumber(Field &field)
{
    return wholeNumberText(field.value());
}

} // namespace

ContactNames contactNames(const QString &contact, const QString &surname)
{
    const QString whole = contact.trimmed();
    const QString last = surname.trimmed();
    if (!last.isEmpty()) {
        // "Anél Botha" with the surname "Botha": the first name is what comes before it.
        if (whole.size() > last.size() && whole.endsWith(last, Qt::CaseInsensitive) &&
            whole.at(whole.size() - last.size() - 1) == QLatin1Char(' '))
            return {whole.left(whole.size() - last.size()).trimmed(), last};
        return {whole, last};
    }
    const qsizetype blank = whole.lastIndexOf(QLatin1Char(' '));
    if (blank < 0)
        return {whole, whole};
    return {whole.left(blank).trimmed(), whole.mid(blank + 1)};
}

std::optional<int> certificateRunningNumber(const QString &startNumber, int certificates)
{
    if (startNumber.size() != 8)
        return std::nullopt;
    const QString running = startNumber.mid(2);
    for (const QChar c : running)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int first = running.toInt();
    if (first == 0 || qint64(first) + qint64(certificates) - 1 > kLastRunning)
        return std::nullopt;
    return first;
}

std::vector<CertificateSheetRow> certificateSheet(TFormdata &dm, Dataset &company)
{
    const QString fromGroup = company.fieldByName(QStringLiteral("BWspan")).asString();
    const QString toGroup = company.fieldByName(QStringLiteral("EWspan")).asString();
    const int fromNumber = company.fieldByName(QStringLiteral("BKlok")).asInteger();
    const int toNumber = company.fieldByName(QStringLiteral("EKlok")).asInteger();
    std::vector<CertificateSheetRow> sheet;
    Table rows(dm.payrollFolder(), dm.Table16.tableName());
    rows.open();
    Field &number = rows.fieldByName(QStringLiteral("Nommer"));
    Field &name = rows.fieldByName(QStringLiteral("Naam"));
    Field &group = rows.fieldByName(QStringLiteral("Werkspan"));
    for (rows.first(); !rows.eof(); rows.next()) {
        const int n = number.asInteger();
        const QString g = group.asString();
        sheet.push_back(
            {n, name.asString(), fromGroup <= g && g <= toGroup && fromNumber <= n && n <= toNumber});
    }
    return sheet;
}

QString notWrittenMessage(const QString &filePath, const QString &reason)
{
    return lang(QStringLiteral("The file %1 was not written and nothing was changed: %2"),
                QStringLiteral("Die lêer %1 is nie geskryf nie en niks is verander nie: %2"))
        .arg(QDir::toNativeSeparators(filePath), reason);
}

QString startNumberRefusal()
{
    return lang(QStringLiteral("The number MUST consist of 8 digits, e.g. 00000001"),
                QStringLiteral("Die nommer MOET uit 8 syfers bestaan, bv 00000001"));
}

bool plainFileName(const QString &name)
{
    return !name.trimmed().isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString fileNameRefusal(const QString &name, const QString &setting)
{
    const QString from = setting.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(setting);
    return lang(QStringLiteral("The file name \"%1\"%2 must be a plain file name without a folder: the file "
                               "is written in the payroll folder. Nothing was written."),
                QStringLiteral("Die lêernaam \"%1\"%2 moet 'n gewone lêernaam sonder 'n vouer wees: die lêer "
                               "word in die betaalstaat se vouer geskryf. Niks is geskryf nie."))
        .arg(name, from);
}

QString certificateTrailer(CodeFieldWriters &w, int recordCount, qint64 codeTotal, qint64 amountCents)
{
    return w.VN(15, QStringLiteral("6010"), QString::number(recordCount), true) + QLatin1Char(',') +
           w.VN(15, QStringLiteral("6020"), QString::number(codeTotal), true) + QStringLiteral(",6030,") +
           centsText(amountCents) + QStringLiteral(",9999");
}

void commitCertificateRun(TFormdata &dm, const QString &filePath, const platform::peer::PeerFile &file,
                          const WarningsList &warnings, const CertificateRunChanges &changes)
{
    const QString folder = dm.payrollFolder();
    // Both files first, each whole; the tables then change in one unit, and a failure on the
    // way puts the old files back.
    const OldFile oldFile = OldFile::of(filePath);
    const OldFile oldWarnings = OldFile::of(warnings.path());
    file.write(filePath);
    try {
        warnings.write();
        const std::array<Table *, 4> printTables{&dm.Table46, &dm.Table47, &dm.Table48, &dm.Table49};
        QStringList unitTables{dm.Table45.tableName(), dm.Table12.tableName()};
        for (Table *t : printTables)
            unitTables.append(t->tableName());
        platform::db::Transaction unit(folder, unitTables);

        Table creator(folder, dm.Table45.tableName());
        creator.open();
        creator.first();
        if (creator.isEmpty())
            creator.append();
        else
            creator.edit();
        creator.fieldByName(QStringLiteral("Datum")).setAsDate(changes.creatorDate);
        creator.post();
        creator.close();

        if (!changes.employees.isEmpty()) {
            Table master(folder, dm.Table12.tableName());
            master.open();
            Field &masterNumber = master.fieldByName(QStringLiteral("Nommer"));
            Field &irp5 = master.fieldByName(QStringLiteral("IRP5"));
            Field &periodsPerYear = master.fieldByName(QStringLiteral("Betaalper"));
            for (master.first(); !master.eof(); master.next()) {
                const auto found = changes.employees.constFind(masterNumber.asInteger());
                if (found == changes.employees.cend())
                    continue;
                master.edit();
                irp5.setAsString(found->certificate);
                periodsPerYear.setAsFloat(found->periods);
                master.post();
            }
        }

        {
            std::vector<std::unique_ptr<Table>> targets;
            for (Table *t : printTables) {
                platform::db::TableFiles::deleteRecords(folder, t->tableName());
                targets.push_back(std::make_unique<Table>(folder, t->tableName()));
                targets.back()->open();
            }
            // The certificate lines read once, each employee's in their order; then copied
            // employee by employee in the order given.
            const QStringList copied{QStringLiteral("Nommer"), QStringLiteral("Grp"),
                                     QStringLiteral("Kode"),   QStringLiteral("Beskrywing"),
                                     QStringLiteral("Bedrag"), QStringLiteral("IndKlaring")};
            using Values = std::array<QVariant, 6>;
            std::unordered_map<int, std::vector<std::pair<size_t, Values>>> linesOf;
            if (!changes.printLinesOf.empty()) {
                std::unordered_map<int, bool> wanted;
                for (const int number : changes.printLinesOf)
                    wanted.emplace(number, true);
                Table lines(folder, dm.Table44.tableName());
                lines.open();
                lines.setIndexName(QStringLiteral("Nommer"));
                std::array<Field *, 6> from{};
                for (size_t i = 0; i < from.size(); ++i)
                    from[i] = &lines.fieldByName(copied[qsizetype(i)]);
                for (lines.first(); !lines.eof(); lines.next()) {
                    const int number = from[0]->asInteger();
                    if (!wanted.contains(number))
                        continue;
                    const int group = from[1]->asInteger();
                    const int index = group >= 1 && group <= 4   ? 0
                                      : group == 5               ? 1
                                      : group == 6               ? 2
                                      : group == 7 || group == 8 ? 3
                                                                 : -1;
                    if (index < 0)
                        continue;
                    Values values;
                    for (size_t i = 0; i < from.size(); ++i)
                        values[i] = from[i]->value();
                    linesOf[number].emplace_back(size_t(index), std::move(values));
                }
            }
            std::vector<std::array<Field *, 6>> to(targets.size());
            for (size_t t = 0; t < targets.size(); ++t)
                for (size_t i = 0; i < to[t].size(); ++i)
                    to[t][i] = &targets[t]->fieldByName(copied[qsizetype(i)]);
            for (const int number : changes.printLinesOf) {
                const auto found = linesOf.find(number);
                if (found == linesOf.end())
                    continue;
                for (const auto &[index, values] : found->second) {
                    Table &target = *targets[index];
                    target.append();
                    for (size_t i = 0; i < values.size(); ++i)
                        to[index][i]->setValue(values[i]);
                    target.post();
                }
            }
        }
        unit.commit();
    } catch (...) {
        oldWarnings.restore();
        oldFile.restore();
        throw;
    }

    for (Table *t : {&dm.Table45, &dm.Table12, &dm.Table46, &dm.Table47, &dm.Table48, &dm.Table49})
        if (t->active() && !t->isEditing())
            t->refresh();
}

CertificateFileResult writeCertificateFile(TFormdata &dm, const QString &reconciliationPeriod,
                                           const QString &fileName, const QDate &today,
                                           const CertificateFileUi &ui)
{
    using Outcome = CertificateFileOutcome;
    if (!ui.confirm(lang(QStringLiteral("Generate SARS file - Are you sure ?"),
                         QStringLiteral("Generate SARS file - Are you sure ?"))))
        return {Outcome::Declined, {}, {}, {}};
    if (reconciliationPeriod.isEmpty())
        return {Outcome::Refused,
                QStringLiteral("No reconciliation period has been selected - see combobox above"),
                {},
                {}};
    if (!plainFileName(fileName))
        return {Outcome::Refused, fileNameRefusal(fileName), {}, {}};

    const std::optional<MinimumWage> minimumWage =
        minimumWageOf(ui.minimumWage, platform::core::RegionalSettings::current().decimalSeparator);
    if (!minimumWage)
        return {
            Outcome::Refused,
            lang(QStringLiteral("\"Minimum Wage pm\" must be an amount such as 2000.00: digits with at most "
                                "two decimals. Nothing was written."),
                 QStringLiteral("\"Minimum Wage pm\" moet 'n bedrag soos 2000.00 wees: syfers met hoogstens "
                                "twee desimale. Niks is geskryf nie.")),
            {},
            {}};

    const QString folder = dm.payrollFolder();
    const QString filePath = platform::core::entryPath(folder, fileName);
    try {
        // The company record as the dialog holds it.
        Table companyOwn(folder, dm.Tablemagt.tableName());
        Dataset *company = &dm.Tablemagt;
        if (!dm.Tablemagt.active()) {
            companyOwn.open();
            companyOwn.first();
            company = &companyOwn;
        }
        const auto text = [&](const char *name) {
            return company->fieldByName(QString::fromLatin1(name)).asString();
        };
        const QString startNumber = text("IRP5NO");
        const std::vector<CertificateSheetRow> sheet = certificateSheet(dm, *company);
        const int selectedCount = int(std::count_if(
            sheet.begin(), sheet.end(), [](const CertificateSheetRow &row) { return row.selected; }));
        const std::optional<int> firstRunning = certificateRunningNumber(startNumber, selectedCount);
        if (!firstRunning)
            return {Outcome::Refused, startNumberRefusal(), {}, {}};

        if (reconciliationPeriod.mid(4, 2) == QLatin1String("08") && ui.biAnnualReturn)
            ui.biAnnualReturn();

        Table creator(folder, dm.Table45.tableName());
        creator.open();
        creator.first();
        const auto creatorText = [&](const char *name) {
            return creator.fieldByName(QString::fromLatin1(name)).asString();
        };

        CodeFieldWriters w;
        qint64 codeTotal = 0;
        qint64 amountCents = 0;
        platform::peer::PeerFile file({.unmappable = platform::peer::Unmappable::Replace});

        // The employer record.
        RecordLine employer{{}, codeTotal};
        const auto present = [](const QString &value) { return !value.isEmpty(); };
        employer.add(w.VA(90, QStringLiteral("2010"), text("FirmaNaam"), true));
        employer.add(w.VA(4, QStringLiteral("2015"), creatorText("Indikator"), true));
        const QString reference = wholeNumber(company->fieldByName(QStringLiteral("LBSnommer")));
        if (!CheckReferenceNumber(reference))
            w.note(QStringLiteral("2020 - PAYE REFERENCE NUMBER OF EMPLOYER IS INVALID"));
        employer.add(w.VNPresies(10, QStringLiteral("2020"), reference, true));
        const QString sdl = text("SDLRefNo");
        if (present(sdl)) {
            if (!CheckReferenceNumber(sdl))
                w.note(QStringLiteral("2022 - SDL REFERENCE NUMBER OF EMPLOYER IS INVALID"));
            employer.add(w.VA(10, QStringLiteral("2022"), sdl, true));
        }
        const QString uif = text("UIFRefNo");
        if (present(uif)) {
            if (!CheckReferenceNumber(uif))
                w.note(QStringLiteral("2024 - UIF REFERENCE NUMBER OF EMPLOYER IS INVALID"));
            employer.add(w.VA(10, QStringLiteral("2024"), uif, true));
        }
        const ContactNames names = contactNames(creatorText("Kontakpersoon"), text("Surname"));
        employer.add(w.VA(50, QStringLiteral("2025"), names.firstNames, true));
        employer.add(w.VA(50, QStringLiteral("2036"), names.surname, true));
        employer.add(w.VA(30, QStringLiteral("2038"), text("Position"), true));
        const QString telephone = creatorText("Telefoon");
        employer.add(w.VA(15, QStringLiteral("2026"),
                          present(telephone) ? w.phone(QStringLiteral("2026"), telephone) : telephone, true));
        employer.add(w.VA(11, QStringLiteral("2039"), text("Faks"), true));
        employer.add(w.VA(11, QStringLiteral("2040"), text("Fax"), true));
        if (const QString mail = text("Epos"); present(mail))
            employer.add(w.VA(70, QStringLiteral("2027"), mail, false));
        employer.add(w.VA(12, QStringLiteral("2028"), kSoftware, false));
        employer.add(w.VA(12, QStringLiteral("2029"), kSoftware, false));
        const QString taxYear = wholeNumber(company->fieldByName(QStringLiteral("Belastingjaar")));
        employer.add(w.VNPresies(4, QStringLiteral("2030"), taxYear, true));
        employer.add(w.VN(6, QStringLiteral("2031"), reconciliationPeriod, true));
        employer.add(w.VA(5, QStringLiteral("2082"), text("SIC"), true));
        employer.add(w.VA(1, QStringLiteral("2037"), text("Diplomatic"), true));
        const struct
        {
            const char *code, *field;
            int length;
        } optionalAddress[] = {{"2061", "ComplexNo", 8}, {"2062", "Complex", 26}, {"2063", "Adreslyn1", 8}};
        for (const auto &a : optionalAddress)
            if (const QString value = text(a.field); present(value))
                employer.add(w.VA(a.length, QString::fromLatin1(a.code), value, false));
        employer.add(w.VA(26, QStringLiteral("2064"), text("Adreslyn2"), true));
        if (const QString suburb = text("Adreslyn3"); present(suburb))
            employer.add(w.VA(33, QStringLiteral("2065"), suburb, false));
        const QString city = text("Adreslyn4");
        const QString cityField = w.VA(21, QStringLiteral("2066"), city, true);
        if (present(city))
            employer.add(cityField);
        employer.add(w.VNPresies(4, QStringLiteral("2080"), text("Poskode"), true));
        employer.add(w.VA(2, QStringLiteral("2081"), text("Diplomatiek"), true));
        file.add(employer.end());
        const CertificateEmployer employerAmounts{present(sdl), present(uif), *minimumWage,
                                                  reconciliationPeriod.mid(4, 2) == QLatin1String("08"),
                                                  taxYear.toInt()};

        // A certificate record per selected pay-sheet row.
        int recordCount = 1;
        const QString base = reference + taxYear + reconciliationPeriod.mid(4, 2) + QStringLiteral("000000");
        const QString prefix = startNumber.left(2);
        const CertificateYear year{taxYear, text("BetaalPeriode"), reconciliationPeriod,
                                   creator.fieldByName(QStringLiteral("FindatumEerste")).asDate(),
                                   creator.fieldByName(QStringLiteral("FindatumLaaste")).asDate()};
        // The selected employees' master fields and employment records, each table read once.
        std::unordered_map<int, CertificateEmployee> employees;
        {
            QHash<int, QString> selectedNames;
            for (const CertificateSheetRow &row : sheet)
                if (row.selected)
                    selectedNames.insert(row.number, row.name);
            Table masterRecords(folder, dm.Table12.tableName());
            masterRecords.open();
            Field &masterNumber = masterRecords.fieldByName(QStringLiteral("Nommer"));
            for (masterRecords.first(); !masterRecords.eof(); masterRecords.next()) {
                const int n = masterNumber.asInteger();
                if (const auto found = selectedNames.constFind(n);
                    found != selectedNames.cend() && !employees.contains(n))
                    employees.emplace(n, certificateEmployee(masterRecords, *found, n));
            }
        }
        std::unordered_map<int, std::vector<EmploymentSpell>> spells;
        {
            Table employment(folder, dm.TableOntslag.tableName());
            employment.open();
            spells = employmentSpells(employment);
        }
        // The selected employees' certificate lines and incentive rows, each in its table's order.
        std::unordered_map<int, std::vector<CertificateAmountLine>> taxLines;
        {
            Table lines(folder, dm.Table44.tableName());
            lines.open();
            lines.setIndexName(QStringLiteral("Nommer"));
            Field &number = lines.fieldByName(QStringLiteral("Nommer"));
            Field &kode = lines.fieldByName(QStringLiteral("Kode"));
            Field &amount = lines.fieldByName(QStringLiteral("Bedrag"));
            Field &clearance = lines.fieldByName(QStringLiteral("IndKlaring"));
            for (lines.first(); !lines.eof(); lines.next())
                if (const int n = number.asInteger(); employees.contains(n))
                    taxLines[n].push_back({kode.asString(), amount.asFloat(), clearance.asString()});
        }
        std::unordered_map<int, std::vector<IncentiveRow>> incentiveRows;
        {
            Table rows(folder, dm.Table_ETI.tableName());
            rows.open();
            rows.setIndexName(QStringLiteral("num"));
            const auto f = [&](const char *name) -> Field & {
                return rows.fieldByName(QString::fromLatin1(name));
            };
            Field &number = f("No"), &month = f("Month"), &monthNo = f("MNo"), &hours = f("Hrs"),
                  &gross = f("Gross"), &minimum = f("Minimum"), &incentive = f("ETI"),
                  &start = f("StartDate"), &periodEnd = f("PerEndDate"), &disqualified = f("DisQ");
            for (rows.first(); !rows.eof(); rows.next()) {
                const int n = number.asInteger();
                const auto found = employees.find(n);
                if (found == employees.end() || found->second.eti != QLatin1String("Y"))
                    continue;
                incentiveRows[n].push_back({month.asInteger(), monthNo.asFloat(), hours.asFloat(),
                                            gross.asFloat(), minimum.asFloat(), incentive.asFloat(),
                                            start.asDate(), periodEnd.asDate(), disqualified.asBoolean()});
            }
        }
        const std::vector<CertificateAmountLine> noLines;
        const std::vector<IncentiveRow> noRows;
        int running = *firstRunning;
        QHash<int, CertificateNumber> numbers;
        for (const CertificateSheetRow &row : sheet) {
            if (!row.selected)
                continue;
            w.setEmployee(row.name, row.number);
            const QString number = prefix + QStringLiteral("%1").arg(running, 6, 10, QLatin1Char('0'));
            w.VA(8, QStringLiteral("3010"), number, true);
            RecordLine certificate{QStringLiteral("3010,\"") + base + number + QStringLiteral("\","),
                                   codeTotal};
            codeTotal += 3010;
            CertificateEmployee employee;
            if (const auto found = employees.find(row.number); found != employees.end()) {
                employee = found->second;
            } else {
                employee.name = row.name;
                employee.number = row.number;
            }
            if (const auto found = spells.find(row.number); found != spells.end())
                employee.employment = found->second;
            const auto linesOf = taxLines.find(row.number);
            const std::vector<CertificateAmountLine> &amountLines =
                linesOf == taxLines.end() ? noLines : linesOf->second;
            employee.directiveIncome = directiveIncome(amountLines);
            const double periods = writeEmployeeFields(certificate, w, employee, year);
            const bool underIncentive = employee.eti == QLatin1String("Y");
            const auto rowsOf = incentiveRows.find(row.number);
            const std::vector<IncentiveRow> &monthRows =
                rowsOf == incentiveRows.end() ? noRows : rowsOf->second;
            const std::optional<qint64> incentive =
                underIncentive ? std::optional<qint64>(
                                     incentiveLinesTotal(monthRows, employee.birthDate, employerAmounts))
                               : std::nullopt;
            const WrittenAmounts written =
                writeAmountLines(certificate, w, {amountCents}, amountLines, employerAmounts, incentive);
            writeReasonCode(certificate, w, written, employee);
            if (underIncentive)
                writeIncentiveLines(certificate, w, {amountCents}, monthRows, employee.birthDate,
                                    employerAmounts);
            file.add(certificate.end());
            numbers.insert(row.number, {number, periods});
            ++recordCount;
            ++running;
        }

        file.add(certificateTrailer(w, recordCount, codeTotal, amountCents));

        WarningsList warnings(folder);
        for (const QString &line : w.lines())
            warnings.add(line);
        // The file as written, held against the revenue authority's rules.
        for (const CertificateFileBreach &breach : checkCertificateFile(file.toBytes()))
            warnings.add(breach.text());

        CertificateRunChanges changes{today, numbers, {}};
        for (const CertificateSheetRow &row : sheet)
            changes.printLinesOf.push_back(row.number);
        commitCertificateRun(dm, filePath, file, warnings, changes);

        return {Outcome::Done,
                {},
                platform::core::decodeLines(file.toBytes()).join(QLatin1Char('\n')),
                WarningsList::load(folder)};
    } catch (const std::exception &e) {
        return {Outcome::Failed, notWrittenMessage(filePath, QString::fromUtf8(e.what())), {}, {}};
    }
}

} // namespace returns
