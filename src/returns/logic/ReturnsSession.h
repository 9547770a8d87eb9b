#pragma once

// What the commands of one returns dialog share while it is open. The dialog holds one; a
// command that starts a new run resets only its own part, the dialog all of it when created.

namespace returns {

struct ReturnsSession
{
    // The last certificate preparation wrote warnings: the user reads the "Warnings" page first.
    bool CertificateErrorsFound = false;
    // The UIF declaration covers more than one month.
    bool UifMultiMonth = false;
    // A line of the last declaration's warnings marks the file as one the fund will reject.
    bool UifFileRejected = false;
    // Hours of one working day for the UI-19 schedule (RESET.INI [RESET] DEELTAL).
    double HoursPerDay = 0;

    void reset() { *this = ReturnsSession{}; }
};

} // namespace returns
