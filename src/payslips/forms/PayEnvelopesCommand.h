#pragma once

// "Druk loonkoeverte / betaalstate" / "Print pay envelopes" of the pay-sheet screen: the options,
// the pay-group range, the port for a text format, the tables read afresh, then the text
// statement run. The six envelope form types print no form and say so.

#include <QString>

namespace payslips {

struct PayslipScreen;

enum class EnvelopeFormat
{
    Text,
    Form,
    Other
};

// "A5 Teksstaat", "A6 Teksstaat" exactly, "URB FORMAAT" and "A5 URE KOEVERT" upper-cased: text;
// the six form types exactly: form.
EnvelopeFormat envelopeFormatFor(const QString &koevert);

void printPayEnvelopes(PayslipScreen &screen);

} // namespace payslips
