#pragma once

// Employment-equity statistics: head counts of employees per occupational category, occupational
// level or reason of termination, by population group and gender, with foreign nationals apart.
//
//     employees::EquityCounts counts(employees::EquityTable::Categories);
//     employees::runEquityCommand(command, dm.Table12, &dm.TableOntslag, counts);
//     employees::fillEquityDatasets(counts, cdsOccupatCat, cdsOccupatCatT);

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace platform::db {
class Dataset;
class MemDataset;
} // namespace platform::db

namespace employees {

enum class EquityTable
{
    Categories,   // 12 rows
    Levels,       // 9 rows
    Terminations, // 7 rows
};

// Columns 1 to 10 by population group and gender, 11 the row total:
// 1-3 African, Coloured, Indian male; 4-7 African, Coloured, Indian, White female; 8 White male;
// 9 and 10 foreign national male and female.
constexpr int kEquityColumns = 11;

class EquityCounts
{
public:
    explicit EquityCounts(EquityTable table);

    EquityTable table() const { return table_; }
    int rows() const { return int(cells_.size()); }
    // Row and column from 1, as the reports number them.
    int at(int row, int column) const { return cells_[size_t(row - 1)][size_t(column - 1)]; }
    void add(int row, int column) { ++cells_[size_t(row - 1)][size_t(column - 1)]; }
    void set(int row, int column, int value) { cells_[size_t(row - 1)][size_t(column - 1)] = value; }
    void reset();

private:
    EquityTable table_;
    std::vector<std::array<int, kEquityColumns>> cells_;
};

// What the counting reads of one employee.
struct EquityPerson
{
    QString designation;
    QString gender; // Geslag: "Manlik" is male, anything else female
    QString category;
    QString level;
    bool permanent = false;
    QString terminationReason; // EquityReason of the last ONTSLAG row
};

// The column of a person, 0 when the designation is not counted.
int equityColumn(const EquityPerson &person);

// Count one person into the table; a person matching no row is not counted.
void countCategory(EquityCounts &counts, const EquityPerson &person);
void countLevel(EquityCounts &counts, const EquityPerson &person);
void countTermination(EquityCounts &counts, const EquityPerson &person);
void count(EquityCounts &counts, const EquityPerson &person);

// Row totals (column 11) and the total rows of the table.
void totalCategory(EquityCounts &counts);
void totalLevels(EquityCounts &counts);
void totalTerminations(EquityCounts &counts);
void total(EquityCounts &counts);

// The labels of the table's rows in its report.
QStringList equityRowLabels(EquityTable table);

// One command of the "E&quity" menu: its caption, the flags a record must have (a logical field
// passes only when true) and the table it counts into.
struct EquityCommand
{
    const char *caption;
    const char *menu;    // the submenu, or "" for the menu itself
    bool active = false; // Aktief is "Aktief"
    bool disabled = false;
    bool equity = false;
    const char *flag = nullptr;     // Recruited, Promoted, Terminated or Trained
    const char *function = nullptr; // Function: "Operational" or "Supportive"
    EquityTable table = EquityTable::Categories;
};

const std::vector<EquityCommand> &equityCommands();

// Counts every record of the employee dataset that passes the command's filter, from its first
// record to its end (as the list shows it), and leaves it on its last record. The terminations
// dataset follows the employee dataset as its detail; its last row (highest Nr) gives the reason.
void runEquityCommand(const EquityCommand &command, platform::db::Dataset &employees,
                      platform::db::Dataset *terminations, EquityCounts &counts);

// The report datasets: CDS_OccupatCat with the 120 text fields "11" ... "1210" declared column by
// column, CDS_OccupatCatT with "T1" ... "T12". Declares the fields of closed datasets.
void declareEquityDatasets(platform::db::MemDataset &cells, platform::db::MemDataset &totals);
// Copies the table into the current record of each (a new one in an empty dataset), as decimal text.
void fillEquityDatasets(const EquityCounts &counts, platform::db::MemDataset &cells,
                        platform::db::MemDataset &totals);

} // namespace employees
