#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The feedback note: where to take a problem or a question, and an invitation to suggest
// improvements. Afrikaans in both interface languages.
class TTerugVoeringForm : public QDialog
{
    Q_OBJECT

public:
    explicit TTerugVoeringForm(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Gaan Terug"
};
