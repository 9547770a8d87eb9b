/*
 * Picks between the two texts at each call, so texts fetched before setEnglish keep their old
 * language.
 */
#include "platform/core/Language.h"

namespace platform::core {

namespace {
bool englishInterface = false;
}

void setEnglish(bool english)
{
    englishInterface = english;
}

bool english()
{
    return englishInterface;
}

QString lang(const QString &englishText, const QString &afrikaansText)
{
    return englishInterface ? englishText : afrikaansText;
}

} // namespace platform::core
