#pragma once

#include <QWidget>

class QTableWidget;

// A maximised window with a row of buttons over a grid. It has no behaviour and nothing shows it;
// it exists from start-up to the end of the run.
class TFormWageRun : public QWidget
{
    Q_OBJECT

public:
    explicit TFormWageRun(QWidget *parent = nullptr);

    QTableWidget *StringGrid1 = nullptr;
};

extern TFormWageRun *FormWageRun;
