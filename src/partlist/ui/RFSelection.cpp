/*
 * Offers the network types as two radio buttons and keeps the choice in NetworkType, which the
 * click handlers write. PageShow hands the header text and picture to the host and enables Next.
 */
#include "partlist/ui/RFSelection.h"

#include "partlist/ui/HeaderPicture.h"

#include <QFont>
#include <QLabel>
#include <QRadioButton>

namespace {

QRadioButton* networkButton(const QString& caption, int y, QWidget* parent)
{
    auto* button = new QRadioButton(caption, parent);
    button->setFont(QFont(QStringLiteral("Arial")));
    button->move(56, y);
    // Comes after the font is set, so that the button is sized for the text as drawn.
    button->adjustSize();
    return button;
}

} // namespace

Tpp_RFSelection::Tpp_RFSelection(QWidget* parent) : TWizardPage(parent)
{
    setWindowTitle(QStringLiteral("RF Network Type Selection"));
    resize(464, 176);

    rb433MHz = networkButton(QStringLiteral("Corvallo\u2122 RF Narrow Band Solution"), 48, this);
    rb433MHz->setObjectName(QStringLiteral("rb433MHz"));
    // Matches NetworkType's initial value. setChecked does not emit clicked, so no handler would
    // bring the two into line.
    rb433MHz->setChecked(true);
    rb24GHz = networkButton(QStringLiteral("RF 2.4 GHz Network"), 96, this);
    rb24GHz->setObjectName(QStringLiteral("rb24GHz"));
    rb24GHz->setEnabled(false);

    Label1 = new QLabel(QStringLiteral("Choose the network type."), this);
    Label1->hide();
    Image1 = MakeHeaderPicture(THeaderPicture::hpNetworkType);

    // clicked, not toggled: the type follows the user's clicks only.
    connect(rb433MHz, &QRadioButton::clicked, this, &Tpp_RFSelection::rb433MHzClick);
    connect(rb24GHz, &QRadioButton::clicked, this, &Tpp_RFSelection::rb24GHzClick);
}

void Tpp_RFSelection::rb433MHzClick()
{
    NetworkType = NarrowBandNetwork;
}

void Tpp_RFSelection::rb24GHzClick()
{
    NetworkType = Network24GHz;
}

void Tpp_RFSelection::PageShow()
{
    SendHeaderText(Label1->text());
    SendHeaderImage(Image1);
    // Sent on each showing, because the host's Next button keeps whatever state it was last given.
    SendNextEnabled(true);
}
