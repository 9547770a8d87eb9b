/*
 * Decides, from one constant table, whether a user's level may run a payroll command and which
 * message a refusal carries. Both public functions find the command's row through gateOf: admits
 * reads the column of the level, refusalOf turns the row's text into a message. refusalOf knows
 * nothing of the level and gives its message even for a user who is admitted, so a caller asks
 * admits first.
 */
#include "shell/logic/PayrollCommands.h"

#include <array>

namespace shell {

namespace {

enum class Text
{
    None,
    TeLaeWagwoord,
    PasswordTooLow,
    AccessLevelTooLow,
};

struct Gate
{
    PayrollCommand command;
    std::array<bool, 5> levels; // levels 1 to 5
    Refusal::Kind kind;
    Text text;
};

constexpr bool Y = true, N = false;

// The flags are read by position, level 1 first: {Y, N, Y, N, Y} admits levels 1, 3 and 5. A row
// with Text::None refuses without a message.
constexpr Gate kGates[] = {
    {PayrollCommand::Enrolment, {N, Y, Y, Y, Y}, Refusal::Kind::Error, Text::TeLaeWagwoord},
    {PayrollCommand::ClockData, {Y, N, Y, N, Y}, Refusal::Kind::Error, Text::PasswordTooLow},
    {PayrollCommand::WageRun, {Y, N, Y, N, Y}, Refusal::Kind::Error, Text::PasswordTooLow},
    {PayrollCommand::UifDeclaration, {N, N, Y, N, Y}, Refusal::Kind::Error, Text::TeLaeWagwoord},
    {PayrollCommand::MonthlyEti, {Y, Y, Y, Y, Y}, Refusal::Kind::Error, Text::None},
    {PayrollCommand::ExportToExcel, {Y, Y, Y, Y, Y}, Refusal::Kind::Error, Text::None},
    {PayrollCommand::Reports, {Y, N, Y, Y, Y}, Refusal::Kind::Error, Text::None},
    {PayrollCommand::AttendanceRegisters, {Y, Y, Y, Y, Y}, Refusal::Kind::Error, Text::None},
    {PayrollCommand::Irp5Submissions, {N, N, Y, N, Y}, Refusal::Kind::Error, Text::TeLaeWagwoord},
    {PayrollCommand::YearEnd, {N, N, N, N, Y}, Refusal::Kind::Information, Text::TeLaeWagwoord},
    {PayrollCommand::CompanyInformation, {N, N, Y, Y, Y}, Refusal::Kind::Error, Text::None},
    {PayrollCommand::ChangePasswords, {N, N, N, N, Y}, Refusal::Kind::Error, Text::AccessLevelTooLow},
};

const Gate &gateOf(PayrollCommand command)
{
    for (const Gate &gate : kGates)
        if (gate.command == command)
            return gate;
    return kGates[0]; // every command has its row
}

} // namespace

bool admits(PayrollCommand command, int level)
{
    // The range is tested before the array is read, so level 0 or 6 is refused instead of indexing
    // outside the five flags. Level 3 reads levels[2].
    return level >= 1 && level <= 5 && gateOf(command).levels[size_t(level - 1)];
}

std::optional<Refusal> refusalOf(PayrollCommand command, bool english)
{
    const Gate &gate = gateOf(command);
    switch (gate.text) {
    case Text::None:
        return std::nullopt;
    case Text::TeLaeWagwoord:
        return Refusal{gate.kind, QStringLiteral("Te lae wagwoord")};
    case Text::PasswordTooLow:
        return Refusal{gate.kind, QStringLiteral("Password too low")};
    case Text::AccessLevelTooLow:
        return Refusal{gate.kind, english ? QStringLiteral("Access level too low")
                                          : QStringLiteral("Toegangsvlak te laag")};
    }
    return std::nullopt;
}

} // namespace shell
