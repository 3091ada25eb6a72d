/*
 * Shows two radio groups and keeps the choices as one-based numbers in CradleType and
 * MultiCradleOption, while the button ids count from zero. InitFromOptions fills the numbers,
 * PageShow carries them to the buttons, and clicks carry the buttons back to the numbers. Checking
 * a button from code does not emit idClicked, so code that does this must also set the number
 * itself.
 */
#include "partlist/ui/CradleSelection.h"

#include "partlist/ui/HeaderPicture.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// An item's position becomes its button id, so the order of the items fixes the numbers the page
// stores: the second item has id 1 and is stored as 2.
QButtonGroup* radioGroup(QGroupBox* box, const QStringList& items)
{
    auto* group = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], box);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return group;
}

} // namespace

TVXppCradleSelection::TVXppCradleSelection(QWidget* parent) : TWizardPage(parent)
{
    setWindowTitle(QStringLiteral("Cradle Options"));
    resize(472, 231);
    rgCradleType = new QGroupBox(QStringLiteral("Cradle type"), this);
    rgCradleType->setGeometry(48, 8, 369, 89);
    CradleTypeButtons = radioGroup(
        rgCradleType, {QStringLiteral("Standard (auto)"), QStringLiteral("Battery charger only"),
                       QStringLiteral("Battery charger with transceiver for each device")});
    rgMultiCradleOption = new QGroupBox(QStringLiteral("Multicradle options"), this);
    rgMultiCradleOption->setGeometry(48, 104, 369, 105);
    MultiCradleButtons = radioGroup(
        rgMultiCradleOption, {QStringLiteral("Use always Single Cradle"),
                              QStringLiteral("Use Multi Cradle when convenient"),
                              QStringLiteral("Use always Multi Cradle for multiple devices")});
    CradleTypeButtons->button(0)->setChecked(true);
    MultiCradleButtons->button(1)->setChecked(true);
    Image1 = MakeHeaderPicture(THeaderPicture::hpCradle);

    connect(CradleTypeButtons, &QButtonGroup::idClicked, this,
            &TVXppCradleSelection::rgCradleTypeClick);
    connect(MultiCradleButtons, &QButtonGroup::idClicked, this,
            &TVXppCradleSelection::rgMultiCradleOptionClick);
}

// Touches no button; the choice becomes visible at the next PageShow.
void TVXppCradleSelection::InitFromOptions(const PartListOptions& options)
{
    CradleType = options.cradleType;
    MultiCradleOption = options.multiCradleOption;
    Reserved = options.reserved;
}

int TVXppCradleSelection::CradleTypeIndex() const
{
    return CradleTypeButtons->checkedId();
}

int TVXppCradleSelection::MultiCradleOptionIndex() const
{
    return MultiCradleButtons->checkedId();
}

void TVXppCradleSelection::SetMultiIndex(int index)
{
    if (QAbstractButton* button = MultiCradleButtons->button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = MultiCradleButtons->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // this one step. It is reached when the index has no button, as with option 0, which gives
        // -1.
        MultiCradleButtons->setExclusive(false);
        checked->setChecked(false);
        MultiCradleButtons->setExclusive(true);
    }
}

void TVXppCradleSelection::PageShow()
{
    SendHeaderText(QStringLiteral("Select the cradle options."));
    SendHeaderImage(Image1);
    // Type 1 forces option 2 even when InitFromOptions brought another one. A type outside 1 to 3
    // leaves the cradle buttons and the enabled state of the other group as they were.
    if (CradleType == 1) {
        CradleTypeButtons->button(0)->setChecked(true);
        MultiCradleOption = 2;
        rgMultiCradleOption->setEnabled(false);
    } else if (CradleType == 2 || CradleType == 3) {
        CradleTypeButtons->button(CradleType - 1)->setChecked(true);
        rgMultiCradleOption->setEnabled(true);
    }
    SetMultiIndex(MultiCradleOption - 1);
}

void TVXppCradleSelection::rgCradleTypeClick(int index)
{
    switch (index) {
    case 0:
        CradleType = 1;
        SetMultiIndex(1);
        MultiCradleOption = 2;
        rgMultiCradleOption->setEnabled(false);
        break;
    case 1:
    case 2:
        // Coming from the first item, option 2 stays chosen until the user picks another.
        CradleType = std::uint8_t(index + 1);
        rgMultiCradleOption->setEnabled(true);
        break;
    default:
        CradleType = 0;
        break;
    }
}

void TVXppCradleSelection::rgMultiCradleOptionClick(int index)
{
    MultiCradleOption = index >= 0 ? std::uint8_t(index + 1) : 0;
}
