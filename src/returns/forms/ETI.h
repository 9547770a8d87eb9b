#pragma once

#include <QWidget>

// The employment-tax-incentive window ("ETI Monthly distribution"). One instance is created at
// start-up and stays hidden; the monthly ETI command shows an instance of its own.
class TFormETI : public QWidget
{
    Q_OBJECT

public:
    explicit TFormETI(QWidget *parent = nullptr);
};

extern TFormETI *FormETI;
