#pragma once

// First page of the part-list wizard: how the base stations reach the PC
// (stand-alone RS232 or an RS485 network) and the electrical network. RS232
// can be chosen only with exactly one base station on the plan; the warning
// about custom cabling shows exactly when RS485 is chosen.

#include "partlist/Records.h"
#include "partlist/ui/WizardPage.h"

#include <cstdint>

class QComboBox;
class QGroupBox;
class QRadioButton;

class TVXppRSSelection : public TWizardPage
{
    Q_OBJECT

public:
    explicit TVXppRSSelection(bool rs232Allowed, QWidget* parent = nullptr);

    // Takes the electrical network and connection of the previous part list;
    // RS232 is allowed when the options count exactly one base station.
    void InitFromOptions(const PartListOptions& options);

    // List item <-> electrical-network code: 0 -> 1, 1 -> 2, 2 -> 4, 3 -> 5;
    // no item -> 0, other codes -> no item (-1).
    static std::uint8_t ElectricalNetworkOfIndex(int index);
    static int IndexOfElectricalNetwork(int network);

    std::uint8_t Connection = 1;
    std::uint8_t ElectricalNetwork = 2;
    bool RS232Allowed = false;

    QRadioButton* rdbRS232 = nullptr;
    QRadioButton* rdbRS485 = nullptr;
    QComboBox* cmbElectrSelection = nullptr;
    QGroupBox* groupBoxWarning = nullptr;
    QImage Image2;

protected:
    void PageShow() override;

private:
    void rdbRS232Click();
    void rdbRS485Click();
    void cmbElectrSelectionChange(int index);
};
