#pragma once

// The register commands' dialogue answered from a script, with a transcript of what they showed:
// "information: Fill Monday week1? -> Yes", "input ... -> \"8\"", "bar 0..3", "step",
// "bar hidden", "error: ...".

#include "attendance/logic/RegisterPasses.h"

#include <QList>
#include <QStringList>

#include <optional>

// Answers the register commands from a script and writes down what they showed.
class ScriptedDialogue : public attendance::RegisterDialogue
{
public:
    QList<bool> answers;                  // Yes / No, in order
    QList<std::optional<QString>> inputs; // the text typed, or nothing for Cancel
    QStringList lines;

    void tell(attendance::RegisterMessage kind, const QString &text) override
    {
        lines << kindText(kind) + QStringLiteral(": ") + text;
    }
    bool askYesNo(attendance::RegisterMessage kind, const QString &text) override
    {
        const bool yes = !answers.isEmpty() && answers.takeFirst();
        lines << kindText(kind) + QStringLiteral(": ") + text +
                     (yes ? QStringLiteral(" -> Yes") : QStringLiteral(" -> No"));
        return yes;
    }
    std::optional<QString> inputBox(const QString &caption, const QString &prompt,
                                    const QString &defaultText) override
    {
        const std::optional<QString> typed = inputs.isEmpty() ? std::nullopt : inputs.takeFirst();
        lines << QStringLiteral("input %1 / %2 [%3] -> %4")
                     .arg(caption, prompt, defaultText,
                          typed ? QLatin1Char('"') + *typed + QLatin1Char('"') : QStringLiteral("Cancel"));
        return typed;
    }
    void showProgress(int maximum) override { lines << QStringLiteral("bar 0..%1").arg(maximum); }
    void stepProgress() override { lines << QStringLiteral("step"); }
    void hideProgress() override { lines << QStringLiteral("bar hidden"); }

private:
    static QString kindText(attendance::RegisterMessage kind)
    {
        switch (kind) {
        case attendance::RegisterMessage::Plain:
            return QStringLiteral("message");
        case attendance::RegisterMessage::Information:
            return QStringLiteral("information");
        case attendance::RegisterMessage::Warning:
            return QStringLiteral("warning");
        case attendance::RegisterMessage::Error:
            return QStringLiteral("error");
        case attendance::RegisterMessage::Confirmation:
            return QStringLiteral("confirmation");
        }
        return {};
    }
};

// n lines "step".
inline QStringList steps(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("step");
    return out;
}
