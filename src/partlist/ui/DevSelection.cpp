/*
 * Lets the user build rows of product line, device and quantity over a shared device list. A click
 * in the table passes through eventFilter to lvSelectedDevMouseDown, which records the cell in
 * EditRow and EditColumn and places an editor over it; the picked or typed text comes back through
 * SetCell, which also tells the host whether the rows are acceptable. InitFromOptions builds the
 * rows from the quantities in DeviceList, and WizardFinish writes them back. Between the two, the
 * user's edits exist only as cell text.
 */
#include "partlist/ui/DevSelection.h"

#include "partlist/ui/HeaderPicture.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

namespace {

QLabel* headerPanel(QWidget* parent, const QString& caption, int x, int width)
{
    auto* panel = new QLabel(caption, parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setGeometry(x, 8, width, 16);
    return panel;
}

// Spaces around the number are allowed; empty text, the placeholder and numbers too large for 64
// bits fail. On failure value is set to 0.
bool readsAsInteger(const QString& text, qint64* value = nullptr)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (value)
        *value = v;
    return ok;
}

// A quantity a device can have: a whole number from 0 to MaxDeviceQuantity.
bool readsAsQuantity(const QString& text, qint64* value = nullptr)
{
    qint64 v = 0;
    const bool ok = readsAsInteger(text, &v) && DeviceQuantityValid(v);
    if (value)
        *value = v;
    return ok;
}

} // namespace

// The lists and the network type are kept as pointers and read again later, so they must outlive
// the page. Null is accepted for each of them.
TVXppDevSelection::TVXppDevSelection(TMyList* deviceList, const TMyList* productLines,
                                     const std::uint8_t* networkType, QWidget* parent)
    : TWizardPage(parent), DeviceList(deviceList), ProductLines(productLines),
      NetworkType(networkType)
{
    setWindowTitle(QStringLiteral("Devices selection"));
    resize(468, 229);
    const QFont arial(QStringLiteral("Arial"));

    headerPanel(this, QStringLiteral("Product Line"), 16, 82);
    headerPanel(this, QStringLiteral("Devices"), 100, 284);
    headerPanel(this, QStringLiteral("Quantity"), 386, 70);

    lvSelectedDev = new QTableWidget(0, 3, this);
    lvSelectedDev->setGeometry(16, 24, 441, 169);
    lvSelectedDev->horizontalHeader()->hide();
    lvSelectedDev->verticalHeader()->hide();
    lvSelectedDev->setShowGrid(true);
    lvSelectedDev->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvSelectedDev->setSelectionMode(QAbstractItemView::SingleSelection);
    lvSelectedDev->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvSelectedDev->setFont(arial);
    lvSelectedDev->setWordWrap(false);
    lvSelectedDev->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* columns = lvSelectedDev->horizontalHeader();
    columns->setMinimumSectionSize(1);
    columns->setSectionResizeMode(colProductLine, QHeaderView::Fixed);
    columns->setSectionResizeMode(colDevice, QHeaderView::Stretch);
    columns->setSectionResizeMode(colQuantity, QHeaderView::Fixed);
    lvSelectedDev->setColumnWidth(colProductLine, 80);
    lvSelectedDev->setColumnWidth(colQuantity, 70);
    lvSelectedDev->verticalHeader()->setDefaultSectionSize(18);

    // The editors float over the list, inside it.
    btnShowList = new QToolButton(lvSelectedDev);
    btnShowList->setArrowType(Qt::DownArrow);
    // The button and both lists refuse the focus, so clicking them leaves it where it was and does
    // not set off the closing on focus change below.
    btnShowList->setFocusPolicy(Qt::NoFocus);
    btnShowList->resize(17, 17);
    lbLDPList = new QListWidget(lvSelectedDev);
    lbLDPList->setFont(arial);
    lbLDPList->setFocusPolicy(Qt::NoFocus);
    lbDevList = new QListWidget(lvSelectedDev);
    lbDevList->setFont(arial);
    lbDevList->setSortingEnabled(true);
    lbDevList->setFocusPolicy(Qt::NoFocus);
    edtQty = new QLineEdit(lvSelectedDev);
    edtQty->setFont(arial);
    edtQty->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; color: black; }"));
    // Children not hidden by now would appear together with the table.
    HideEditors();

    Add = new QPushButton(QStringLiteral("&Add"), this);
    Add->setGeometry(304, 200, 75, 25);
    btnRemove = new QPushButton(QStringLiteral("&Remove"), this);
    btnRemove->setGeometry(384, 200, 75, 25);
    Image1 = MakeHeaderPicture(THeaderPicture::hpDevices);

    // Mouse presses in the table go to its viewport, so the filter sits there and not on the table
    // itself.
    lvSelectedDev->viewport()->installEventFilter(this);
    lvSelectedDev->verticalScrollBar()->installEventFilter(this);
    lvSelectedDev->horizontalScrollBar()->installEventFilter(this);
    edtQty->installEventFilter(this);

    connect(Add, &QPushButton::clicked, this, &TVXppDevSelection::AddClick);
    connect(btnRemove, &QPushButton::clicked, this, &TVXppDevSelection::btnRemoveClick);
    connect(lvSelectedDev, &QTableWidget::itemSelectionChanged, this,
            &TVXppDevSelection::UpdateRemoveButton);
    connect(btnShowList, &QToolButton::clicked, this, [this] {
        QListWidget* box = EditColumn == colProductLine ? lbLDPList : lbDevList;
        box->setVisible(!box->isVisible());
        box->raise();
    });
    connect(lbLDPList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        lbLDPList->hide();
        btnShowList->hide();
        SetCell(item->text(), EditRow, colProductLine);
    });
    connect(lbDevList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        lbDevList->hide();
        btnShowList->hide();
        SetCell(item->text(), EditRow, colDevice);
    });
    // Leaving the list (and its editors) closes the editors.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now != nullptr && IsFloating(old) && !IsFloating(now))
            HideEditors();
    });
}

// The table counts as one of its own editors, so moving the focus between it and the quantity
// field closes nothing.
bool TVXppDevSelection::IsFloating(const QWidget* widget) const
{
    return widget != nullptr &&
           (widget == lvSelectedDev || widget == edtQty || widget == lbLDPList ||
            widget == lbDevList || widget == btnShowList);
}

// Rebuilds the rows from the devices with a quantity above 0; the options are not used. A device
// names its product line by code while the cell shows the description, and a code without a match
// leaves the cell blank.
void TVXppDevSelection::InitFromOptions(const PartListOptions&)
{
    lvSelectedDev->setRowCount(0);
    if (!DeviceList)
        return;
    for (int i = 0; i < DeviceList->Count(); ++i) {
        const auto* device = DeviceList->ItemAs<TDevice>(i);
        if (!device || device->Quantity <= 0)
            continue;
        QString lineName;
        for (int l = 0; ProductLines && l < ProductLines->Count(); ++l) {
            const auto* line = ProductLines->ItemAs<TLDP>(l);
            if (line && line->Code == device->ProductLine) {
                lineName = line->Description;
                break;
            }
        }
        const int row = lvSelectedDev->rowCount();
        lvSelectedDev->insertRow(row);
        lvSelectedDev->setItem(row, colProductLine, new QTableWidgetItem(lineName));
        lvSelectedDev->setItem(row, colDevice, new QTableWidgetItem(device->Description));
        auto* quantity = new QTableWidgetItem(QString::number(device->Quantity));
        quantity->setTextAlignment(Qt::AlignCenter);
        lvSelectedDev->setItem(row, colQuantity, quantity);
    }
}

void TVXppDevSelection::PageShow()
{
    SendHeaderText(QStringLiteral("Select the device type and quantity"));
    SendHeaderImage(Image1);
    HideEditors();
    const int network = NetworkType ? *NetworkType : 0;
    // With network 0 the product lines are refilled at each showing, otherwise only when the
    // network differs from the one last shown.
    if (network == 0 || network != ShownNetworkType) {
        ShownNetworkType = network;
        FillProductLines();
    }
    UpdateRemoveButton();
    if (lvSelectedDev->rowCount() == 0)
        AddEmptyRow();
    SendSelectionState();
}

void TVXppDevSelection::FillProductLines()
{
    lbLDPList->clear();
    const int network = NetworkType ? *NetworkType : 0;
    for (int i = 0; ProductLines && i < ProductLines->Count(); ++i) {
        const auto* line = ProductLines->ItemAs<TLDP>(i);
        if (line && line->Selected != 0 && (network == 0 || line->RfType == network))
            lbLDPList->addItem(line->Description);
    }
}

// Goes from the line's description to its code, then lists the devices carrying that code. An
// unknown or placeholder line leaves the list empty.
void TVXppDevSelection::FillDevices(const QString& productLineName)
{
    lbDevList->clear();
    if (productLineName == EmptyCellText)
        return;
    const TLDP* found = nullptr;
    for (int i = 0; ProductLines && i < ProductLines->Count() && !found; ++i) {
        const auto* line = ProductLines->ItemAs<TLDP>(i);
        if (line && line->Description == productLineName)
            found = line;
    }
    if (!found)
        return;
    for (int i = 0; DeviceList && i < DeviceList->Count(); ++i) {
        const auto* device = DeviceList->ItemAs<TDevice>(i);
        if (device && device->ProductLine == found->Code)
            lbDevList->addItem(device->Description);
    }
    if (lbDevList->count() > 0)
        lbDevList->setCurrentRow(0);
}

QString TVXppDevSelection::Cell(int row, int column) const
{
    const QTableWidgetItem* item = lvSelectedDev->item(row, column);
    return item ? item->text() : QString();
}

int TVXppDevSelection::RowCount() const
{
    return lvSelectedDev->rowCount();
}

// Rows left wholly at the placeholder are ignored, but at least one row must have both device and
// quantity. A quantity without a device is accepted if it is in range, yet does not make its row
// complete.
bool TVXppDevSelection::IsSelectionValid() const
{
    bool complete = false;
    for (int row = 0; row < RowCount(); ++row) {
        const QString device = Cell(row, colDevice);
        const QString quantity = Cell(row, colQuantity);
        const bool hasDevice = device != EmptyCellText;
        const bool hasQuantity = quantity != EmptyCellText;
        // A quantity that is not a number, or a device without one, would
        // leave Finish to guess; one out of range would be dropped or wrap.
        qint64 value = 0;
        if ((hasQuantity && !readsAsQuantity(quantity, &value)) || (hasDevice && !hasQuantity))
            return false;
        // The limit holds for a device over all its rows: 60000 in one row and 50000 in another
        // make 110000, which is refused though each fits alone.
        if (hasDevice && !DeviceQuantityValid(DeviceTotal(device, row) + value))
            return false;
        complete = complete || (hasDevice && hasQuantity);
    }
    return complete;
}

// Leaves out exceptRow so the caller can add that row's new value in place of the old one.
// Unreadable quantities count as nothing.
qint64 TVXppDevSelection::DeviceTotal(const QString& device, int exceptRow) const
{
    qint64 total = 0;
    for (int row = 0; row < RowCount(); ++row) {
        qint64 value = 0;
        if (row != exceptRow && Cell(row, colDevice) == device &&
            readsAsQuantity(Cell(row, colQuantity), &value))
            total += value;
    }
    return total;
}

void TVXppDevSelection::SendSelectionState()
{
    SendNextEnabled(IsSelectionValid());
}

void TVXppDevSelection::AddEmptyRow()
{
    const int row = lvSelectedDev->rowCount();
    lvSelectedDev->insertRow(row);
    for (int column = 0; column < 3; ++column) {
        auto* item = new QTableWidgetItem(EmptyCellText);
        if (column == colQuantity)
            item->setTextAlignment(Qt::AlignCenter);
        lvSelectedDev->setItem(row, column, item);
    }
}

void TVXppDevSelection::AddClick()
{
    AddEmptyRow();
    // The new empty row changes nothing the host needs to know, but keeps
    // the state current after an edit in progress was written.
    SendSelectionState();
}

void TVXppDevSelection::UpdateRemoveButton()
{
    btnRemove->setEnabled(lvSelectedDev->rowCount() > 0 &&
                          lvSelectedDev->selectionModel()->hasSelection());
}

void TVXppDevSelection::btnRemoveClick()
{
    const QModelIndexList selected = lvSelectedDev->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    // Done while the row still exists, because EditRow keeps its number and would afterwards point
    // at the row that moved up.
    HideEditors();
    lvSelectedDev->removeRow(row);
    lvSelectedDev->clearSelection();
    // Selects the row that moved into the gap, or the new last one when the bottom row went:
    // removing row 2 of rows 0 to 2 selects row 1.
    if (row < lvSelectedDev->rowCount())
        lvSelectedDev->selectRow(row);
    else if (row - 1 >= 0)
        lvSelectedDev->selectRow(row - 1);
    UpdateRemoveButton();
    SendSelectionState();
}

void TVXppDevSelection::HideEditors()
{
    btnShowList->hide();
    lbLDPList->hide();
    lbDevList->hide();
    edtQty->hide();
}

// A point on a shared edge belongs to the left or upper cell: with a first column 80 wide, x = 80
// is column 0 and x = 81 is column 1. Row positions are relative to the viewport, so scrolling is
// taken into account.
bool TVXppDevSelection::CellAt(const QPoint& point, int& row, int& column) const
{
    row = -1;
    column = -1;
    int left = 0;
    for (int c = 0; c < 3; ++c) {
        const int right = left + lvSelectedDev->columnWidth(c);
        if (left < point.x() && point.x() <= right) {
            column = c;
            break;
        }
        left = right;
    }
    for (int r = 0; r < lvSelectedDev->rowCount(); ++r) {
        const int top = lvSelectedDev->rowViewportPosition(r);
        const int bottom = top + lvSelectedDev->rowHeight(r);
        if (top < point.y() && point.y() <= bottom) {
            row = r;
            break;
        }
    }
    return row >= 0 && column >= 0;
}

QRect TVXppDevSelection::CellRect(int row, int column) const
{
    const QRect inViewport(lvSelectedDev->columnViewportPosition(column),
                           lvSelectedDev->rowViewportPosition(row),
                           lvSelectedDev->columnWidth(column), lvSelectedDev->rowHeight(row));
    // The editors are children of the table, not of its viewport, so the viewport's offset has to
    // be added.
    return inViewport.translated(lvSelectedDev->viewport()->pos());
}

void TVXppDevSelection::PlaceListBox(QListWidget* box, const QRect& cell, const QString& text)
{
    // Between one and six rows are shown; for an empty list sizeHintForRow gives -1 and the cell's
    // height stands in. Ten entries of height 16 with a frame of 1 give 6 * 16 + 2 = 98.
    const int rows = qBound(1, box->count(), 6);
    const int rowHeight = box->sizeHintForRow(0) > 0 ? box->sizeHintForRow(0) : cell.height();
    const int width = std::max(cell.width(), box->sizeHintForColumn(0) + 2 * box->frameWidth() + 4);
    box->setGeometry(cell.left(), cell.bottom() + 1, width,
                     rows * rowHeight + 2 * box->frameWidth());
    const QList<QListWidgetItem*> matches = box->findItems(text, Qt::MatchExactly);
    if (!matches.isEmpty())
        box->setCurrentItem(matches.first());
    box->hide();
}

void TVXppDevSelection::lvSelectedDevMouseDown(const QPoint& point)
{
    lvSelectedDev->viewport()->update();
    // Comes before EditRow and EditColumn change: a quantity still being edited is written when
    // its field loses the focus, and must land in its own cell.
    HideEditors();
    int row = -1;
    int column = -1;
    if (!CellAt(point, row, column))
        return;
    EditRow = row;
    EditColumn = column;
    const QString text = Cell(row, column);
    const QRect cell = CellRect(row, column);
    switch (column) {
    case colProductLine:
    case colDevice: {
        // Sets the button against the right edge: QRect::right() is the last pixel inside, so
        // right() = 365 and width 17 give left = 349, covering 349 to 365.
        btnShowList->setGeometry(cell.right() + 1 - btnShowList->width(), cell.top(),
                                 btnShowList->width(), cell.height());
        btnShowList->show();
        btnShowList->raise();
        // Filling has to come before placing, which sizes the box from its entries.
        if (column == colDevice)
            FillDevices(Cell(row, colProductLine));
        PlaceListBox(column == colProductLine ? lbLDPList : lbDevList, cell, text);
        break;
    }
    case colQuantity:
        edtQty->setGeometry(cell);
        edtQty->setText(text);
        // Typing replaces the cell text: the placeholder "------" (or an
        // old quantity) must not stay in front of what the user types.
        edtQty->selectAll();
        edtQty->show();
        edtQty->raise();
        // Without the focus there would be no later FocusOut to write the text back.
        edtQty->setFocus();
        break;
    default:
        break;
    }
}

// Stores the text without checking it; a bad one is then caught by IsSelectionValid, which turns
// Next off. EditRow is tested because its row may have been removed meanwhile.
void TVXppDevSelection::WriteQuantityFromEdit()
{
    if (EditColumn == colQuantity && EditRow >= 0 && EditRow < RowCount())
        SetCell(edtQty->text(), EditRow, colQuantity);
}

// True means the key was handled, for a refusal too, and eventFilter then stops it from going
// further. An accepted entry is written and closes the field; a refused one stays open with its
// text.
bool TVXppDevSelection::edtQtyKeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    qint64 value = 0;
    QString refusal;
    // The row being edited is left out of the total, since its cell still holds the old quantity:
    // with 99990 in the device's other rows, typing 20 gives 100010 and is refused. A row without
    // a device is checked on its number alone.
    if (!readsAsInteger(edtQty->text(), &value))
        refusal = NotAnIntegerText;
    else if (!DeviceQuantityValid(value) ||
             (EditRow >= 0 && EditRow < RowCount() && Cell(EditRow, colDevice) != EmptyCellText &&
              !DeviceQuantityValid(DeviceTotal(Cell(EditRow, colDevice), EditRow) + value)))
        refusal = DeviceQuantityRangeText;
    if (refusal.isEmpty()) {
        WriteQuantityFromEdit();
        edtQty->hide();
    } else {
        if (OnMessage)
            OnMessage(refusal, QStringLiteral("Error"));
        else
            QMessageBox::critical(this, QStringLiteral("Error"), refusal);
        edtQty->setFocus();
    }
    return true;
}

// A position outside the table is ignored and reports nothing to the host; a write that happens is
// followed by a fresh check of all rows.
void TVXppDevSelection::SetCell(const QString& text, int row, int column)
{
    if (row < 0 || row >= RowCount() || column < 0 || column > 2)
        return;
    QTableWidgetItem* item = lvSelectedDev->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        lvSelectedDev->setItem(row, column, item);
    }
    item->setText(text);
    SendSelectionState();
}

// Of the events seen here, only a handled Enter key is swallowed; a click that opens an editor
// still goes on to the table and can select its row.
bool TVXppDevSelection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvSelectedDev->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            lvSelectedDevMouseDown(mouse->position().toPoint());
    } else if ((watched == lvSelectedDev->verticalScrollBar() ||
                watched == lvSelectedDev->horizontalScrollBar()) &&
               event->type() == QEvent::MouseButtonPress) {
        // The editors have fixed positions and would not follow the rows when the list scrolls.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            HideEditors();
    } else if (watched == edtQty) {
        if (event->type() == QEvent::KeyPress) {
            if (edtQtyKeyDown(static_cast<QKeyEvent*>(event)->key()))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // A message box or another window taking the focus is not the
            // user moving away from the cell.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                WriteQuantityFromEdit();
        }
    }
    return TWizardPage::eventFilter(watched, event);
}

// Turns the rows back into quantities. They are all reset first because a device may have several
// rows, which are added up: 3 and 4 give 7. Devices without a row end at 0.
void TVXppDevSelection::WizardFinish()
{
    if (!DeviceList || DeviceList->IsEmpty())
        return;
    for (int i = 0; i < DeviceList->Count(); ++i)
        if (auto* device = DeviceList->ItemAs<TDevice>(i))
            device->Quantity = 0;
    for (int row = 0; row < RowCount(); ++row) {
        qint64 quantity = 0;
        if (!readsAsQuantity(Cell(row, colQuantity), &quantity))
            continue;
        const QString name = Cell(row, colDevice);
        for (int i = 0; i < DeviceList->Count(); ++i) {
            auto* device = DeviceList->ItemAs<TDevice>(i);
            if (device && device->Description == name) {
                // Adding in 64 bits and taking the minimum keeps the sum within MaxDeviceQuantity
                // before it is narrowed to 32 bits.
                device->Quantity = std::int32_t(
                    std::min<qint64>(qint64(device->Quantity) + quantity, MaxDeviceQuantity));
                break;
            }
        }
    }
}
