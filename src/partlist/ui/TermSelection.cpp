/*
 * Lists the product lines of one network type as rows with check boxes and keeps the ticks in the
 * rows until WizardFinish copies them to the lines' Selected flags. PageShow refills the list when
 * the type has changed, then reports whether Next may be pressed. Later ticks report through
 * ListView1Click. Rows hold only a description, so that text is what leads back to a line.
 */
#include "partlist/ui/TermSelection.h"

#include "partlist/ui/HeaderPicture.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

Tpp_TermSelection::Tpp_TermSelection(TMyList* productLines, const std::uint8_t* networkType,
                                     QWidget* parent)
    : TWizardPage(parent), ProductLines(productLines), NetworkType(networkType)
{
    setWindowTitle(QStringLiteral("RF Device Model Selection"));
    // The list does not exist yet, but resizeEvent can use it: Qt holds back the resize event of a
    // hidden widget until just before it is shown.
    resize(479, 220);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setFont(QFont(QStringLiteral("Arial")));
    ListView1->setColumnCount(1);
    ListView1->setHeaderLabels({QStringLiteral("Devices")});
    ListView1->header()->setStretchLastSection(true);
    ListView1->header()->setSectionsClickable(false);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setGeometry(rect());

    Label1 =
        new QLabel(QStringLiteral("Select the devices to be installed in your network."), this);
    Label1->hide();
    Image1 = MakeHeaderPicture(THeaderPicture::hpDeviceModels);

    connect(ListView1, &QTreeWidget::itemClicked, this, &Tpp_TermSelection::ListView1Click);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &Tpp_TermSelection::ListView1Click);
    // A tick made with the keyboard counts as much as one made with the mouse.
    connect(ListView1, &QTreeWidget::itemChanged, this, &Tpp_TermSelection::ListView1Click);
}

void Tpp_TermSelection::resizeEvent(QResizeEvent* event)
{
    TWizardPage::resizeEvent(event);
    ListView1->setGeometry(rect());
}

void Tpp_TermSelection::FillList(int networkType)
{
    // Adding and ticking rows would otherwise emit itemChanged and make ListView1Click report on a
    // half-filled list.
    const QSignalBlocker blocker(ListView1);
    ListView1->clear();
    if (ProductLines == nullptr)
        return;
    for (int i = 0; i < ProductLines->Count(); ++i) {
        const auto* line = ProductLines->ItemAs<TLDP>(i);
        if (line == nullptr || line->RfType != networkType)
            continue;
        auto* row = new QTreeWidgetItem(ListView1, {line->Description});
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                      Qt::ItemNeverHasChildren);
        // Ticks start from the stored flags, so a refill drops any ticks not yet written by
        // WizardFinish.
        row->setCheckState(0, line->Selected > 0 ? Qt::Checked : Qt::Unchecked);
    }
}

bool Tpp_TermSelection::AnyRowChecked() const
{
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        if (ListView1->topLevelItem(i)->checkState(0) == Qt::Checked)
            return true;
    }
    return false;
}

void Tpp_TermSelection::ListView1Click()
{
    // Counts the rows afresh each time, so it does no harm when one click raises several of the
    // connected signals.
    SendNextEnabled(AnyRowChecked());
}

void Tpp_TermSelection::PageShow()
{
    const int networkType = NetworkType != nullptr ? *NetworkType : 0;
    // ShownNetworkType starts at 0, so the first showing with type 2 or 3 fills the list. A
    // missing NetworkType pointer counts as 0 and leaves it empty.
    if (networkType != ShownNetworkType) {
        ShownNetworkType = networkType;
        FillList(networkType);
    }
    // Called explicitly because FillList blocks the signals and an unchanged list emits none, yet
    // the host needs the state for this page.
    ListView1Click();
    SendHeaderImage(Image1);
    SendHeaderText(Label1->text());
}

void Tpp_TermSelection::WizardFinish()
{
    if (ProductLines == nullptr)
        return;
    // If the page was never shown there are no rows, and the flags stay as they are.
    for (int r = 0; r < ListView1->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* row = ListView1->topLevelItem(r);
        // The first listed line of that name: two lines that share a name
        // both set the first one's flag. Lines of other network types were
        // not listed and keep their flags.
        for (int i = 0; i < ProductLines->Count(); ++i) {
            auto* line = ProductLines->ItemAs<TLDP>(i);
            // Compares with the type the rows were filled for, not the current *NetworkType, which
            // may have changed since the page was last shown.
            if (line == nullptr || line->RfType != ShownNetworkType ||
                line->Description != row->text(0))
                continue;
            line->Selected = row->checkState(0) == Qt::Checked ? 1 : 0;
            break;
        }
    }
}
