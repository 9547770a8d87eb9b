#pragma once

// TFormImportFormatForm3800P, the info box "Import Format" of the first clock screen's "Import
// CSV File Format": the layout of the CSV clock file with its example, read-only. English only.
//
//   platform::ui::runModal<TFormImportFormatForm3800P>(parent);

#include <QDialog>

class QFrame;
class QPlainTextEdit;
class QPushButton;

class TFormImportFormatForm3800P : public QDialog
{
    Q_OBJECT

public:
    explicit TFormImportFormatForm3800P(QWidget *parent = nullptr);
    ~TFormImportFormatForm3800P() override;

    void CloseClick(); // "Close"

    // The box's lines.
    static QStringList formatLines();

    QPlainTextEdit *Memo1 = nullptr;
    QFrame *Panel1 = nullptr;
    QPushButton *CloseButton = nullptr;
};
