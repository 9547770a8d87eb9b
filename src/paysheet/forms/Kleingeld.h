#pragma once

// The coin-analysis window: on creation it works out the notes and coins of every cash payee
// into KLEING.DB and FIRMA (paysheet::runCoinAnalysis) and shows the count per denomination
// above the grid of the rows. Freeing it closes KLEING.DB.
//
//   TKleingeldform coins;   // the caller set FIRMA's ranges beforehand
//   coins.show();           // without waiting

#include "paysheet/logic/CoinAnalysis.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform::db {
class DataSource;
}
namespace platform::ui {
class DbGrid;
}

class TKleingeldform : public QDialog
{
    Q_OBJECT

public:
    explicit TKleingeldform(QWidget *parent = nullptr);
    ~TKleingeldform() override;

    // Runs the analysis and shows the counts.
    void SpeedButton1Click();

    std::array<QLabel *, paysheet::kDenominations> Captions{};
    std::array<QLineEdit *, paysheet::kDenominations> Counts{};
    platform::ui::DbGrid *DBGrid1 = nullptr;
    QToolButton *SpeedButton1 = nullptr; // "Bereken kleingeld ontleding", hidden
    QPushButton *OKButton = nullptr;     // hidden

private:
    platform::db::DataSource *DataSource1 = nullptr; // Table2, KLEING.DB
};
