#pragma once

// The pay-line setup: the company-wide definition of one pay-sheet line (the REKENING record whose
// No is CallerCode, 1 to 20) and, on saving, its description, carry-over rule and code copied into
// every pay-sheet row that follows the common set-up. Shown modally by the pay sheet.

#include "platform/db/DataSource.h"

#include <QDialog>

#include <array>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace platform::ui {
class DbEdit;
class DbGrid;
} // namespace platform::ui

class TFRekOpstel : public QDialog
{
    Q_OBJECT

public:
    using DbEdit = platform::ui::DbEdit;
    using DataSource = platform::db::DataSource;

    // REKENING, FIRMA, KODES and BSTAAT of the data module are open.
    explicit TFRekOpstel(QWidget *parent = nullptr);

    void BitBtn1Click(); // "Stoor en &Uitgang"
    void BitBtn2Click(); // "&Kanselleer en &Uitgang"
    void ZoemButtonClick();
    void KodesGridDblClick(); // the current KODES row
    void HerstelButtonClick();
    void ZoemKanselleerClick();
    void VasteBoxChange(int position);
    void NaturaBoxChange(int position);

    DataSource *RekSource = nullptr;   // Table1, REKENING
    DataSource *FirmaSource = nullptr; // Tablemagt, FIRMA
    DataSource *KodesSource = nullptr; // Table43, KODES

    QGroupBox *NormaalGroup = nullptr;
    DbEdit *NoEdit = nullptr, *SoortEdit = nullptr, *BeskrywingEdit = nullptr, *EenhEdit = nullptr;
    QLabel *EenhLabel = nullptr;
    QComboBox *VasteBox = nullptr;  // the carry-over rule
    QComboBox *NaturaBox = nullptr; // the payment kind
    QGroupBox *TaxGroup = nullptr;
    DbEdit *KodeEdit = nullptr, *KodeBeskrywingEdit = nullptr, *BelEdit = nullptr;
    QPushButton *ZoemButton = nullptr;
    QGroupBox *UifGroup = nullptr;
    QLabel *WvfLabel = nullptr, *UifVloerLabel = nullptr, *UifPlafonLabel = nullptr;
    DbEdit *WvfEdit = nullptr, *UifVloerEdit = nullptr, *UifPlafonEdit = nullptr;
    QGroupBox *FormulaGroup = nullptr;
    std::array<QLabel *, 7> FormulaLabels{}; // "Rek13" to "Rek19"
    std::array<DbEdit *, 7> FormulaEdits{};  // Vakb, Rek14 to Rek19
    QLabel *VloerLabel = nullptr, *PlafonLabel = nullptr;
    DbEdit *VloerEdit = nullptr, *PlafonEdit = nullptr;
    DbEdit *EtiEdit = nullptr;
    QLabel *Oortyd1Label = nullptr, *Oortyd2Label = nullptr;
    DbEdit *Oortyd1Edit = nullptr, *Oortyd2Edit = nullptr; // FIRMA.Oortydtarief1, Oortydtarief2
    DbEdit *IndikatorEdit = nullptr;                       // never shown
    // The "?" buttons and the help texts they show over the formula, UIF and tax groups.
    std::array<QToolButton *, 3> HelpButtons{};
    std::array<QLabel *, 3> HelpTexts{};

    QGroupBox *VerskilGroup = nullptr;
    QFrame *BottomPanel = nullptr;
    QLabel *ReservedLabel = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;

    // The code look-up.
    QFrame *ZoemPanel = nullptr;
    QRadioButton *LocalCodeButton = nullptr, *ForeignCodeButton = nullptr;
    platform::ui::DbGrid *KodesGrid = nullptr;
    QPushButton *HerstelButton = nullptr, *ZoemKanselleerButton = nullptr;

public slots:
    // The work of the button that closed the screen runs here, once; REKENING and FIRMA are
    // posted first, and a refusal keeps the screen open.
    void done(int result) override;

private:
    void buildCommon();
    void buildGroups();
    void buildExplanation();
    void buildBottom();
    void buildLookup();
    void FormCreate();
    void arrangeForLine(int line);
    void savePayLine();
    void cancelEdits();

    int line_ = 0;
    bool save_ = false;
    bool closed_ = false;
};
