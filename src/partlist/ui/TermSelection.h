#pragma once

// Second page of the new-project wizard (and a tab of the Options dialog): the
// product lines (device models) the network will use, one ticked row per
// chosen line. Only the lines of the network type chosen on the first page are
// listed. Next / Finish (or the Options dialog's OK) may be pressed while at
// least one row is ticked.
//
// The page writes the lines' Selected flags only when Finish is pressed, so a
// cancelled wizard leaves them as they were.

#include "partlist/Records.h"
#include "partlist/ui/WizardPage.h"

#include <cstdint>

class QLabel;
class QTreeWidget;

class Tpp_TermSelection : public TWizardPage
{
    Q_OBJECT

public:
    // `productLines` is the project's list (observed); `networkType` is read
    // each time the page is shown (the first page's NetworkType in the
    // wizard, the project's network type in the Options dialog).
    Tpp_TermSelection(TMyList* productLines, const std::uint8_t* networkType,
                      QWidget* parent = nullptr);

    // Tells the host whether Next may be pressed (some row ticked).
    void ListView1Click();
    bool AnyRowChecked() const;

    TMyList* ProductLines;
    const std::uint8_t* NetworkType;
    // The network type the list was last filled for; the list is refilled
    // only when the type changed, so ticks survive going back and forth.
    int ShownNetworkType = 0;

    QTreeWidget* ListView1 = nullptr;
    QLabel* Label1 = nullptr; // hidden: the header text
    QImage Image1;            // the header picture

protected:
    void PageShow() override;
    void WizardFinish() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillList(int networkType);
};
