#include "returns/forms/ETI.h"

#include "platform/ui/Seam.h"

#include <memory>

TFormETI *FormETI = nullptr;

TFormETI::TFormETI(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormETI"));
    setWindowTitle(QStringLiteral("ETI Monthly distribution"));
}

void showMonthlyEti(QWidget *parent)
{
    TFormETI *const startUpInstance = FormETI;
    struct Restore
    {
        TFormETI *instance;
        ~Restore() { FormETI = instance; }
    } restore{startUpInstance};
    const auto form = std::make_unique<TFormETI>(parent);
    FormETI = form.get();
    platform::ui::showModal(*form);
}
