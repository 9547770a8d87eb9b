/*
 * Builds two Afrikaans help texts and returns them as ready bytes with their file names. The
 * caller can write the contents unchanged, since line ends and encoding are settled here.
 */
#include "data/logic/InstalledFiles.h"

#include "platform/core/Codec.h"

namespace data {

QList<InstalledFile> programFolderFiles()
{
    // Neighbouring literals join without a break, so a numbered step runs on until its CR LF; the
    // blank at the end of a split piece keeps the words apart.
    const QString help = QStringLiteral(
        "Korvel Lone - IRP5 / IT3(a) rekonsiliasie\r\n"
        "\r\n"
        "1. Maak 'n duplikaat van die loonstelsel op die bladsy \"Duplicate Payroll\" en open die "
        "duplikaat.\r\n"
        "2. Voltooi die velde van die skepper en die firma op die bladsy \"Creator info\"; kies die "
        "belastingjaar.\r\n"
        "3. Kies die rekonsiliasie periode op die bladsy \"IRP5 / IT3(a)\" en gebruik die knoppies van bo na "
        "onder.\r\n"
        "4. Lees die bladsy \"Warnings\" en stel die foute reg voordat die lêer ingedien word.\r\n"
        "5. Die bladsy \"IRP5 / UIF Text files\" wys die lêer wat geskep is.\r\n");
    const QString registerHelp = QStringLiteral(
        "Korvel Lone - Bywoningsregister\r\n"
        "\r\n"
        "1. Vul die week op die bladsy \"Week Opstelling\" een keer in: die begin- en eindtye van elke "
        "weeksdag. Sondae se normale ure is -1.\r\n"
        "2. Kliek op \"Voer huidige periode in\" op die bladsy \"Periode Opstelling\" en merk "
        "vakansiedae met -1 as Normale Ure.\r\n"
        "3. Kliek op \"Skep register vir elk volgens periode opstelling\" op die bladsy \"Register\" en "
        "verander die tye van die dae wat anders gewerk is.\r\n"
        "4. Vul verlofure en die rede in op die bladsy \"Verlof\".\r\n"
        "5. Kliek op \"Dra oor na betaalstate\" en op \"Dra oor na verlof by SPOED\".\r\n");
    // Windows-1252 stores the "ê" of "lêer" as one byte. A character outside that code page has no
    // byte to stand for it, so new text must stay within it.
    return {{QStringLiteral("IRP5.hlp"), platform::core::toWindows1252(help)},
            {QStringLiteral("Register.hlp"), platform::core::toWindows1252(registerHelp)}};
}

} // namespace data
