/*
 * Maps five tick boxes to numbered ini keys and condenses them into a bit mask. The mask is
 * computed from the file at each computeLeaveFlags call, so a changed setup must be written before
 * it shows there.
 */
#include "paysheet/logic/LeaveSetup.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"

namespace paysheet {

namespace {

const QString kSection = QStringLiteral("PieceWork");

platform::ini::IniFile setupFile(const QString &folder)
{
    return platform::ini::IniFile(platform::core::joinPath(folder, QStringLiteral("PieceWorkSetup.ini")));
}

} // namespace

LeaveSetup readLeaveSetup(const QString &folder)
{
    const platform::ini::IniFile ini = setupFile(folder);
    LeaveSetup setup;
    // Box i is key i + 1; the fresh struct's value serves as the default.
    for (size_t i = 0; i < setup.boxes.size(); ++i)
        setup.boxes[i] = ini.readBool(kSection, QString::number(i + 1), setup.boxes[i]);
    return setup;
}

void writeLeaveSetup(const QString &folder, const LeaveSetup &setup)
{
    platform::ini::IniFile ini = setupFile(folder);
    for (size_t i = 0; i < setup.boxes.size(); ++i)
        ini.writeBool(kSection, QString::number(i + 1), setup.boxes[i]);
}

int leaveFlags(const LeaveSetup &setup)
{
    if (!setup.boxes[0])
        return 0;
    int flags = 0;
    // Box index i sets bit i - 1: with boxes "1", "2" and "4" ticked the result is 1 + 4 = 5.
    for (size_t i = 1; i < setup.boxes.size(); ++i)
        if (setup.boxes[i])
            flags |= 1 << (i - 1);
    return flags;
}

int computeLeaveFlags(const QString &folder)
{
    return leaveFlags(readLeaveSetup(folder));
}

} // namespace paysheet
