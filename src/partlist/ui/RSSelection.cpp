/*
 * Keeps the user's choices in Connection (1 for RS232, 2 for RS485) and ElectricalNetwork, and
 * mirrors them in the controls. InitFromOptions loads both from earlier options, PageShow copies
 * them into the controls, and the handlers write user changes straight back. The fields are
 * therefore the state to read, and the list's selection is only brought up to date by PageShow.
 */
#include "partlist/ui/RSSelection.h"

#include "partlist/ui/HeaderPicture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>

namespace {

// Indexed by list position, so the order must match the items added to cmbElectrSelection. The
// codes skip 3, which is why position and code need converting.
const std::uint8_t NetworkCodes[] = {1, 2, 4, 5};

QLabel* label(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}

} // namespace

TVXppRSSelection::TVXppRSSelection(bool rs232Allowed, QWidget* parent)
    : TWizardPage(parent), RS232Allowed(rs232Allowed)
{
    setWindowTitle(QStringLiteral("Network Connections"));
    resize(475, 240);

    rdbRS232 = new QRadioButton(QStringLiteral("Stand Alone   - RS232"), this);
    rdbRS232->move(104, 8);
    rdbRS232->adjustSize();
    label(this, QStringLiteral("Single TELMARIC connection."), 256, 8);
    label(this, QStringLiteral("Distance PC - TELMARIC < 15m."), 256, 24);
    rdbRS485 = new QRadioButton(QStringLiteral("Network         - RS485"), this);
    rdbRS485->move(104, 56);
    rdbRS485->adjustSize();
    label(this, QStringLiteral("Up to 16 TELMARIC connection."), 256, 56);
    label(this, QStringLiteral("Distance PC - TELMARIC > 15m."), 256, 72);
    label(this, QStringLiteral("Select electrical network :"), 104, 112);

    cmbElectrSelection = new QComboBox(this);
    cmbElectrSelection->addItems(
        {QStringLiteral("U.S.A - 117 V."), QStringLiteral("European - 220 V."),
         QStringLiteral("English - 240 V."), QStringLiteral("Australian - 240 V.")});
    cmbElectrSelection->move(256, 108);
    // Item 1 has code 2, the initial ElectricalNetwork. It is set before the signal is connected,
    // so no handler runs.
    cmbElectrSelection->setCurrentIndex(1);

    groupBoxWarning = new QGroupBox(this);
    groupBoxWarning->setGeometry(16, 152, 441, 81);
    auto* warningPicture = new QLabel(groupBoxWarning);
    warningPicture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    warningPicture->setGeometry(12, 24, 32, 32);
    auto* warningText = new QLabel(
        QStringLiteral("This configuration needs  a  custom cabling. Please refer to the TELMARIC "
                       "Installation manual for additional information."),
        groupBoxWarning);
    warningText->setWordWrap(true);
    warningText->setGeometry(56, 12, 372, 60);

    Image2 = MakeHeaderPicture(THeaderPicture::hpConnection);

    // Changing the choice makes both buttons emit toggled, one of them with false. Only the button
    // switched on may set Connection.
    connect(rdbRS232, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rdbRS232Click();
    });
    connect(rdbRS485, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rdbRS485Click();
    });
    connect(cmbElectrSelection, &QComboBox::currentIndexChanged, this,
            &TVXppRSSelection::cmbElectrSelectionChange);
}

std::uint8_t TVXppRSSelection::ElectricalNetworkOfIndex(int index)
{
    // Index 2 gives code 4, while -1, the combo box's value for no selection, gives 0 instead of
    // reading outside the table.
    return index >= 0 && index < 4 ? NetworkCodes[index] : 0;
}

int TVXppRSSelection::IndexOfElectricalNetwork(int network)
{
    // Code 4 is found at index 2; code 3 is not in the table and gives -1, which clears the combo
    // box's selection.
    for (int i = 0; i < 4; ++i)
        if (NetworkCodes[i] == network)
            return i;
    return -1;
}

void TVXppRSSelection::InitFromOptions(const PartListOptions& options)
{
    ElectricalNetwork = options.electricalNetwork;
    RS232Allowed = options.baseStationCount == 1;
    if (RS232Allowed) {
        // Assigned directly because setChecked emits nothing when the button is already checked,
        // so the handler cannot be relied on to store it.
        Connection = options.connection;
        if (Connection == 1)
            rdbRS232->setChecked(true);
        else
            rdbRS485->setChecked(true);
    } else {
        // With no base station, or with two or more, RS485 is taken whatever connection the
        // options hold.
        Connection = 2;
        rdbRS485->setChecked(true);
    }
}

void TVXppRSSelection::PageShow()
{
    SendHeaderText(QStringLiteral("Select a connection type for the installed Network..."));
    SendHeaderImage(Image2);
    SendNextEnabled(true);
    rdbRS232->setEnabled(RS232Allowed);
    // Checking a button from here runs its handler too, even when it was
    // already checked, so the warning follows the choice.
    if (Connection == 2) {
        rdbRS485->setChecked(true);
        rdbRS485Click();
    } else {
        rdbRS232->setChecked(true);
        rdbRS232Click();
    }
    // Without the blocker, the handler would write back what the list shows: an unknown code 3
    // selects no item, and ElectricalNetwork would turn from 3 into 0 merely by showing the page.
    const QSignalBlocker blocker(cmbElectrSelection);
    cmbElectrSelection->setCurrentIndex(IndexOfElectricalNetwork(ElectricalNetwork));
}

void TVXppRSSelection::rdbRS232Click()
{
    Connection = 1;
    groupBoxWarning->setVisible(false);
}

void TVXppRSSelection::rdbRS485Click()
{
    Connection = 2;
    groupBoxWarning->setVisible(true);
}

void TVXppRSSelection::cmbElectrSelectionChange(int index)
{
    ElectricalNetwork = ElectricalNetworkOfIndex(index);
}
