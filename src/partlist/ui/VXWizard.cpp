#include "partlist/ui/VXWizard.h"

TVXWizard::TVXWizard(QWidget* parentWindow)
    : QObject(parentWindow), FSheet(new TVXPropertySheet(WZ_FINISH, parentWindow))
{}

TVXWizard::~TVXWizard()
{
    delete FSheet.data();
}

int TVXWizard::ShowWizard()
{
    return FSheet->exec();
}
