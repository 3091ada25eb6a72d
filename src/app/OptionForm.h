#pragma once

// TfrmOption: the options window. It hosts wizard pages on its "Devices" tab
// and speaks the page protocol to them: a page enables or disables OK, and OK
// tells every page to store its choices before the window closes.
//
// Ownership: the window owns the pages added to it and frees them with itself.

#include "partlist/ui/WizardPage.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPointer>

class QLabel;
class QPushButton;
class QTabWidget;

class TfrmOption : public QDialog, public TWizardHost
{
    Q_OBJECT

public:
    // `devicesIcon` is the tab's picture, from the main window's image list.
    explicit TfrmOption(const QIcon& devicesIcon = {}, QWidget* parent = nullptr);
    ~TfrmOption() override;

    // Adopts the page (borderless, on the "Devices" tab, filling its client
    // area) and appends it to the list.
    void AddPage(TWizardPage* page);
    QList<TWizardPage*> Pages() const;

    QLabel* lblHeader = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* tsDevices = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    // TWizardHost
    void WizardEnableNext(bool enable) override;
    void WizardHeaderText(const QString& text) override;
    void WizardHeaderImage(const QImage& picture) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnOkClick();

    QList<QPointer<TWizardPage>> FPages;
};
