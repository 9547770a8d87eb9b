#pragma once

// The pay sheet's "KorvelBoer PieceWork Import". English whatever the interface language; no
// access check beyond the pay-sheet screen's.
//
//   TFormbstaat::importFromFile = [](TFormbstaat &) { reports::importPieceWorkFromFile(); };
//   TFormbstaat::importFromCloud = [](TFormbstaat &screen) {
//       platform::ui::runModal<TFormKorvelBoerPiecework>(&screen);
//   };
//
// TFormKorvelBoerPiecework lists the upload log of the open payroll and current period, fetched
// from the customer's folder (UploadFolder.txt in the program folder) on the installation's
// upload server into the payroll folder; "Import" fetches the chosen line's file there and
// imports it. A failed fetch leaves the local file as it was, and after a failed fetch of the
// chosen file nothing is imported.

#include <QDialog>

class QListWidget;
class QPushButton;
class QResizeEvent;
class QShowEvent;

namespace reports {

// "Import From File": the file dialog (no filter or title; a cancel ends it), then the piece-work
// file read, checked and written; a failure is shown, the end is not.
void importPieceWorkFromFile();

} // namespace reports

class TFormKorvelBoerPiecework : public QDialog
{
    Q_OBJECT

public:
    explicit TFormKorvelBoerPiecework(QWidget *parent = nullptr);
    ~TFormKorvelBoerPiecework() override;

    // On the first showing: the message naming UploadFolder.txt when it is missing, otherwise
    // ListUploads; a failure to read UploadFolder.txt or the local copy of the log: "Something
    // went wrong, please try again.".
    void FormShow();
    // Fetches the upload log ("Problem connecting with server. Please check internet
    // connection." when that fails) and fills the list from its local copy; false when
    // UploadFolder.txt or that copy cannot be read.
    bool ListUploads();
    // "Import": the chosen file fetched, imported, "Done" and the window closed; stops at the
    // first failure with its message and the window open.
    void Button1Click();
    // The chosen line's file fetched into the payroll folder; its name, or empty after the
    // failure was shown.
    QString DownloadSelectedFile();
    // The file of the payroll folder imported; false after its failure was shown.
    bool ImportSelectedFile(const QString &fileName);

    QPushButton *Button1 = nullptr;
    QListWidget *ListBox1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool shown_ = false;
};

extern TFormKorvelBoerPiecework *FormKorvelBoerPiecework;
