#pragma once

// The wizard as the main window keeps it: one wizard window, created with the
// standard finish message and freed with this object, reused for every run.
// Like the window that opens it, this object is a child of that window.

#include "partlist/ui/PropertySheet.h"

#include <QObject>
#include <QPointer>

class TVXWizard : public QObject
{
    Q_OBJECT

public:
    // `parentWindow` (observed) keeps the wizard above the window that opens it.
    explicit TVXWizard(QWidget* parentWindow = nullptr);
    ~TVXWizard() override;

    int AddPage(TWizardPage* page) { return FSheet->AddPage(page); }
    // Shows the wizard modally: TVXPropertySheet::mrOk when finished,
    // TVXPropertySheet::mrCancel when cancelled.
    int ShowWizard();
    // Empties the page list and goes back to page 0; the pages are not freed.
    void DestroyPages() { FSheet->DestroyPages(); }

    TVXPropertySheet* PropertySheet() const { return FSheet; }

private:
    // Owned; guarded because the parent window also frees its child windows.
    QPointer<TVXPropertySheet> FSheet;
};
