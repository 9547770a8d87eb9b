#include "data/logic/InstalledFiles.h"

#include "platform/core/Codec.h"

namespace data {

QList<InstalledFile> programFolderFiles()
{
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
    return {{QStringLiteral("IRP5.hlp"), platform::core::toWindows1252(help)}};
}

} // namespace data
