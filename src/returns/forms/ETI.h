#pragma once

#include <QDialog>

// The employment-tax-incentive window ("ETI Monthly distribution"). One instance is created at
// start-up and stays hidden; the monthly ETI command shows an instance of its own.
class TFormETI : public QDialog
{
    Q_OBJECT

public:
    explicit TFormETI(QWidget *parent = nullptr);
};

extern TFormETI *FormETI;

// "Monthly ETI": a new window into FormETI, shown modally and freed; FormETI then names the
// start-up instance again.
void showMonthlyEti(QWidget *parent);
