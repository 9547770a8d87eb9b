/*
 * Supplies one fixed list of bank names, shared by its callers.
 */
#include "data/logic/Banks.h"

namespace data {

const QStringList &bankNames()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and no caller owns it. Nothing sorts the list: the place of an entry here is its place
    // in what callers receive, and a new name belongs where it should be offered.
    static const QStringList banks{
        QStringLiteral("ABN Amro Bank"),
        QStringLiteral("ABSA Bank"),
        QStringLiteral("Bank Windhoek"),
        QStringLiteral("Barclays Bank PLC"),
        QStringLiteral("Capitec Bank"),
        QStringLiteral("Citibank N.A."),
        QStringLiteral("Commercial Bank of Namibia LTD"),
        QStringLiteral("FBC Fidelity Bank"),
        QStringLiteral("First National Bank"),
        QStringLiteral("Habib Overseas Bank"),
        QStringLiteral("HBZ Bank"),
        QStringLiteral("Investec Bank"),
        QStringLiteral("Ithala (Standard Bank)"),
        QStringLiteral("Lesotho Bank LTD"),
        QStringLiteral("Mercantile Bank"),
        QStringLiteral("Nedbank and Peoples Bank"),
        QStringLiteral("Nedbank Lesotho Limited"),
        QStringLiteral("Nedbank LTD"),
        QStringLiteral("Nedbank LTD Inc. BOE Bank"),
        QStringLiteral("Peoples Bank LTD Inc. NBS"),
        QStringLiteral("Peoples Bank LTD Inc."),
        QStringLiteral("SA Bank of Athens"),
        QStringLiteral("SA Post Office"),
        QStringLiteral("SA Reserve Bank"),
        QStringLiteral("Standard Bank"),
        QStringLiteral("Standard Bank Swaziland"),
        QStringLiteral("Standard Chartered Bank"),
        QStringLiteral("Teba Bank"),
        QStringLiteral("Unibank"),
    };
    return banks;
}

} // namespace data
