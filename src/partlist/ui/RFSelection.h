#pragma once

// First page of the new-project wizard: the kind of RF network the project
// plans. Only the narrow-band network is offered; the 2.4 GHz choice is shown
// but disabled. A type is always chosen, so the page never blocks Next.

#include "partlist/ui/WizardPage.h"

#include <cstdint>

class QLabel;
class QRadioButton;

// Network types as the catalogue's RF_TYPE and the project keep them.
inline constexpr std::uint8_t NarrowBandNetwork = 2;
inline constexpr std::uint8_t Network24GHz = 3;

class Tpp_RFSelection : public TWizardPage
{
    Q_OBJECT

public:
    explicit Tpp_RFSelection(QWidget* parent = nullptr);

    // The chosen type, written at once on every click; the creator reads it
    // after the wizard (the device-model page reads it when shown).
    std::uint8_t NetworkType = NarrowBandNetwork;

    QRadioButton* rb433MHz = nullptr;
    QRadioButton* rb24GHz = nullptr;
    QLabel* Label1 = nullptr; // hidden: the header text
    QImage Image1;            // the header picture

    void rb433MHzClick();
    void rb24GHzClick();

protected:
    void PageShow() override;
};
