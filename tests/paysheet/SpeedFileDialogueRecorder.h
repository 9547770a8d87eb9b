#pragma once

#include "paysheet/logic/SpeedFileDialogue.h"

#include <QStringList>

#include <optional>

// Keeps what the speed entry's file commands ask and show: "choose <filter>", "text", or
// "error: text". The file dialog answers with chosen (nothing: cancelled).
class RecordingDialogue : public paysheet::SpeedFileDialogue
{
public:
    std::optional<QString> openFileName(const QString &filter) override
    {
        lines << QStringLiteral("choose ") + filter;
        return chosen;
    }
    void message(const QString &text) override { lines << text; }
    void error(const QString &text) override { lines << QStringLiteral("error: ") + text; }

    std::optional<QString> chosen;
    QStringList lines;
};
