#include "returns/forms/ETI.h"

TFormETI *FormETI = nullptr;

TFormETI::TFormETI(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormETI"));
    setWindowTitle(QStringLiteral("ETI Monthly distribution"));
}
