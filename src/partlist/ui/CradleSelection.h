#pragma once

// Third page of the part-list wizard: the cradle type and the multi-cradle
// option. "Standard (auto)" always goes with "Use Multi Cradle when
// convenient" (the option group is then disabled). The page never blocks
// Finish.

#include "partlist/Records.h"
#include "partlist/ui/WizardPage.h"

#include <cstdint>

class QButtonGroup;
class QGroupBox;

class TVXppCradleSelection : public TWizardPage
{
    Q_OBJECT

public:
    explicit TVXppCradleSelection(QWidget* parent = nullptr);

    void InitFromOptions(const PartListOptions& options);

    // The chosen item of each group (-1 for none); item i stands for i + 1.
    int CradleTypeIndex() const;
    int MultiCradleOptionIndex() const;

    std::uint8_t CradleType = 1;
    std::uint8_t MultiCradleOption = 2;
    std::uint8_t Reserved = 1;

    QGroupBox* rgCradleType = nullptr;
    QGroupBox* rgMultiCradleOption = nullptr;
    QButtonGroup* CradleTypeButtons = nullptr;
    QButtonGroup* MultiCradleButtons = nullptr;
    QImage Image1;

protected:
    void PageShow() override;

private:
    void rgCradleTypeClick(int index);
    void rgMultiCradleOptionClick(int index);
    void SetMultiIndex(int index);
};
