#pragma once

// What the first clock screen opens outside the program: the clock manuals of the home folder
// and the tutorial videos named by the installation settings.

#include <QString>
#include <QUrl>

#include <optional>

namespace attendance {

// The five tutorial videos: step 1, steps 2 to 6, steps 7 and 8, step 9, and the one beside the
// punch history on the "Clock Data" page.
enum class ClockVideo
{
    Step1,
    Steps2to6,
    Steps7and8,
    Step9,
    ClockData,
};

// The video of a procedure step 1 to 9.
ClockVideo videoOfStep(int step);

// The key of [ClockVideos] in KorvelLone.ini that holds the video's address.
QString clockVideoKey(ClockVideo video);

// The video's address in KorvelLone.ini of the program folder, when it is a web address (http
// or https with a host); nothing for an empty key or any other address (a file, a program).
std::optional<QUrl> clockVideo(const QString &programFolder, ClockVideo video);

enum class ClockManual
{
    MountedScanner,  // "3800P_MountedScanner.pdf"
    PortableScanner, // "3800P_PortableScanner.pdf"
    FacialScanner,   // "HX2600_FacialScanner.pdf"
};

QString clockManualFile(ClockManual manual);

// The manual's file in the home folder, found without regard to letter case; empty when there
// is none.
QString clockManual(const QString &homeFolder, ClockManual manual);

} // namespace attendance
