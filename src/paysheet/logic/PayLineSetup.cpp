/*
 * Translates between the set-up lists and the stored account values, and copies one account's
 * definition into the pay sheet. definitionOf reads the current account record into a
 * PayLineDefinition, whose line number then selects the target columns in writePayLine. Earning
 * and deduction lines use differently named columns, so the naming functions have to match the
 * table exactly. forceReservedValues changes the account table alone and takes no part in that
 * copy.
 */
#include "paysheet/logic/PayLineSetup.h"

#include "platform/db/Dataset.h"

namespace paysheet {

QStringList carryOverEntries()
{
    return {
        QStringLiteral("Maak rekening nul"),
        QStringLiteral("Behou rekening soos vorige periode"),
        QStringLiteral("Rekening word bereken volgens formule = Belasting en WVF"),
        QStringLiteral("Bedrag is 'n leningspaaiement en word nul na opbetaling"),
        QStringLiteral("Behou die tarief , maar maak die hoeveelheid nul = Oortyd rekeninge"),
        QStringLiteral("Behou die hoeveelheid , maar maak die tarief nul"),
        QStringLiteral("Maak hoev en tarief soos in personeel l\u00EAer = slegs rekening nr 1"),
    };
}

QStringList paymentKindEntries()
{
    return {
        QStringLiteral("Die verdienste word vergoed met GELD"),
        QStringLiteral("Die verdienste word vergoed in NATURA"),
        QStringLiteral("Die verdienste is 'n WERKGEWER BYDRAE"),
    };
}

namespace {

// Indexed by list position: money stores 1, payment in kind 0 and an employer contribution 2. Both
// conversions below use this table, which keeps them each other's inverse; another kind also needs
// their bound of 3 raised.
constexpr int kNaturaOfKind[3] = {1, 0, 2};

} // namespace

int naturaOfPaymentKind(int position)
{
    // A position outside the list, such as -1, gives 0, the same value as position 1.
    return position >= 0 && position < 3 ? kNaturaOfKind[position] : 0;
}

int paymentKindOfNatura(int natura)
{
    for (int p = 0; p < 3; ++p)
        if (kNaturaOfKind[p] == natura)
            return p;
    return -1;
}

QString reservedUse(int line)
{
    switch (line) {
    case 1:
        return QStringLiteral("Reserveer vir Basiese Loon");
    case 2:
        return QStringLiteral("Reserveer vir Normale Oortyd");
    case 3:
        return QStringLiteral("Reserveer vir Sondag Oortyd");
    case 4:
        return QStringLiteral("Reserveer vir Bonus");
    case 11:
        return QStringLiteral("Reserveer vir Belasting, tensy almal ongeregistreer");
    case 12:
        return QStringLiteral("Reserveer vir WVF, tensy almal ongeregistreer");
    case 19:
        return QStringLiteral("Gereserveer om Bonus te spaar indien gebruik");
    default:
        return {};
    }
}

PayLineDefinition definitionOf(platform::db::Dataset &rekening, int line)
{
    const auto text = [&](const char *name) {
        return rekening.fieldByName(QString::fromUtf8(name)).asString();
    };
    PayLineDefinition d;
    d.line = line;
    d.description = text("Beskrywing");
    d.fixed = rekening.fieldByName(QStringLiteral("Vaste")).asInteger();
    d.code = text("Kode");
    d.indicator = text("Indikator");
    d.unit = text("Eenh");
    d.natura = rekening.fieldByName(QStringLiteral("Natura")).asInteger();
    return d;
}

void forceReservedValues(platform::db::Dataset &rekening, int line)
{
    if (line != 11 && line != 12)
        return;
    const QString kode = QStringLiteral("Kode");
    // A record that already holds the code skips this post. When it does run, the post ends the
    // edit state, which is why the state is tested again before Bel is set.
    if (line == 11 && rekening.fieldByName(kode).asString() != QLatin1String("4101")) {
        if (!rekening.isEditing())
            rekening.edit();
        rekening.fieldByName(kode).setAsString(QStringLiteral("4101"));
        rekening.post();
    }
    // A record the caller already has in edit is used as it is, so its pending changes are posted
    // together with Bel.
    if (!rekening.isEditing())
        rekening.edit();
    rekening.fieldByName(QStringLiteral("Bel")).setAsFloat(0);
    rekening.post();
}

QString descriptionField(int line)
{
    if (line <= 10)
        return QStringLiteral("Beskr%1").arg(line);
    return line == 18 ? QStringLiteral("Abeskr8") : QStringLiteral("ABeskr%1").arg(line - 10);
}

QString fixedField(int line)
{
    return line <= 10 ? QStringLiteral("Vas%1").arg(line) : QStringLiteral("A_Vas%1").arg(line - 10);
}

QString codeField(int line)
{
    return QStringLiteral("Kode%1").arg(line, 2, 10, QLatin1Char('0'));
}

void writePayLine(platform::db::Dataset &sheet, const PayLineDefinition &d, int &written,
                  const std::function<void()> &step)
{
    const QString description = descriptionField(d.line), fixed = fixedField(d.line),
                  code = codeField(d.line);
    const QString indicator = QStringLiteral("Ind%1").arg(d.line);
    // Counted through the caller's variable, so the number reached is still known when an
    // exception ends the pass.
    written = 0;
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        if (step)
            step();
        if (!sheet.isEditing())
            sheet.edit();
        // The row is already in edit here; it keeps its values and is not counted.
        if (sheet.fieldByName(QStringLiteral("Opstelling")).asBoolean())
            continue;
        sheet.fieldByName(description).setAsString(d.description);
        sheet.fieldByName(fixed).setAsInteger(d.fixed);
        sheet.fieldByName(code).setAsString(d.code);
        if (d.line <= 10)
            sheet.fieldByName(indicator).setAsString(d.indicator);
        ++written;
    }
    // Stores a row that is still in edit once the loop has ended.
    if (sheet.isEditing())
        sheet.post();
}

} // namespace paysheet
