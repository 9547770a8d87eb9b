#pragma once

// TFormImportFormat, the information box "Formats" of the pay sheet's "Format of Imports": the
// layouts of the earnings, deductions and special import files with their examples, read-only.
// English whatever the interface language.
//
//   platform::ui::runModal<TFormImportFormat>(parent); // FormImportFormat while it exists

#include <QDialog>

class QFrame;
class QPlainTextEdit;
class QPushButton;

class TFormImportFormat : public QDialog
{
    Q_OBJECT

public:
    explicit TFormImportFormat(QWidget *parent = nullptr);
    ~TFormImportFormat() override;

    void Button1Click(); // "Okay": closes the box

    // The box's text.
    static QString formatsText();

    QPlainTextEdit *Memo5 = nullptr;
    QFrame *Panel1 = nullptr;
    QPushButton *Button1 = nullptr;
};

extern TFormImportFormat *FormImportFormat;
