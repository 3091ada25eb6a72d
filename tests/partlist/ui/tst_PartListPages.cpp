/*
 * Tests the three wizard pages one by one, without the command that normally runs them. A test
 * loads a page with InitFromOptions, drives it through real clicks and keys or through SetCell,
 * and reads the result from the page's public state. The device page works on the project's own
 * lists and writes quantities back when it receives WZ_FINISH. Pages are hosted in a property
 * sheet where visibility, focus or the Next button matters, and used bare where they do not.
 */
#include "partlist/ui/CradleSelection.h"
#include "partlist/ui/DevSelection.h"
#include "partlist/ui/PropertySheet.h"
#include "partlist/ui/RSSelection.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Fields without a parameter keep their defaults. The network default of 2 is the European entry
// of the page's list.
PartListOptions optionsWith(int baseStations, int connection, int network = 2)
{
    PartListOptions o;
    o.baseStationCount = baseStations;
    o.connection = std::uint8_t(connection);
    o.electricalNetwork = std::uint8_t(network);
    return o;
}

// Lines and devices that tell the page's filters apart. With network 2, WB fails on its RfType and
// OFF on its Selected flag, which leaves NB. The tests address devices by index: 0 is Zeta, 1 is
// Alpha, 2 is Wide. Zeta is added before Alpha so that sorting is visible.
struct TProject
{
    TProject()
    {
        addLine("NB", "Narrow band line", 2, 1);
        addLine("WB", "Wide band line", 3, 1);
        addLine("OFF", "Unselected line", 2, 0);
        addDevice("N1", "Zeta terminal", "NB");
        addDevice("N2", "Alpha terminal", "NB");
        addDevice("W1", "Wide terminal", "WB");
    }
    void addLine(const char* code, const char* name, int rf, int selected)
    {
        auto l = std::make_unique<TLDP>();
        l->Code = QString::fromLatin1(code);
        l->Description = QString::fromLatin1(name);
        l->RfType = std::uint8_t(rf);
        l->Selected = selected;
        lines.Add(std::move(l));
    }
    void addDevice(const char* code, const char* name, const char* line, int quantity = 0)
    {
        auto d = std::make_unique<TDevice>();
        d->Code = QString::fromLatin1(code);
        d->Description = QString::fromLatin1(name);
        d->ProductLine = QString::fromLatin1(line);
        d->Quantity = quantity;
        devices.Add(std::move(d));
    }
    TDevice* device(int i) { return devices.ItemAs<TDevice>(i); }

    TMyList lines{std::make_unique<TLDP>()};
    TMyList devices{std::make_unique<TDevice>()};
    // Pages get a pointer to this value, so a test can change it before building the page.
    std::uint8_t network = 2;
};

QStringList entries(const QListWidget* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->item(i)->text());
    return out;
}

// A page shown in a wizard window of its own, as the command shows it.
template <class Page> struct THosted
{
    // The arguments go to the page's constructor unchanged, so one host serves pages with
    // different constructors.
    template <class... Args> explicit THosted(Args&&... args) : page(std::forward<Args>(args)...)
    {
        sheet.AddPage(&page);
    }
    // The page is a member, not a heap object, and the sheet is destroyed before it. If the page
    // were still a child widget of the sheet then, Qt would delete it a second time.
    ~THosted() { sheet.DestroyPages(); }
    void show()
    {
        sheet.show();
        // isVisible() is false for a child until its window is shown, and clicks and focus need
        // the window too, so the tests wait here before using them.
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    }
    bool nextEnabled() const { return sheet.btnNext->isEnabled(); }

    Page page;
    TVXPropertySheet sheet;
};

} // namespace

class TestPartListPages : public QObject
{
    Q_OBJECT

private slots:
    // RS232 is open with exactly one base station. With none or with two, a previous choice of 1
    // is turned into 2; with one station the previous choice stands.
    void connectionPage_data()
    {
        QTest::addColumn<int>("stations");
        QTest::addColumn<int>("previous");
        QTest::addColumn<bool>("rs232Enabled");
        QTest::addColumn<int>("connection");
        QTest::newRow("no station") << 0 << 1 << false << 2;
        QTest::newRow("one station, RS232") << 1 << 1 << true << 1;
        QTest::newRow("one station, RS485") << 1 << 2 << true << 2;
        QTest::newRow("two stations") << 2 << 1 << false << 2;
    }

    void connectionPage()
    {
        QFETCH(int, stations);
        QFETCH(int, previous);
        QFETCH(bool, rs232Enabled);
        QFETCH(int, connection);
        THosted<TVXppRSSelection> h(true);
        // The page is built the same way in each row of the table, so the difference in rdbRS232
        // comes from the station count loaded here.
        h.page.InitFromOptions(optionsWith(stations, previous));
        h.show();
        QCOMPARE(h.page.rdbRS232->isEnabled(), rs232Enabled);
        QCOMPARE(int(h.page.Connection), connection);
        QCOMPARE(h.page.rdbRS485->isChecked(), connection == 2);
        // The warning shows exactly when RS485 is chosen.
        QCOMPARE(h.page.groupBoxWarning->isVisible(), connection == 2);
        QVERIFY(h.nextEnabled());
        QCOMPARE(h.sheet.HeaderText(),
                 QStringLiteral("Select a connection type for the installed Network..."));
        // click() does nothing on a disabled button, so the switch back and forth is tried where
        // RS232 is enabled.
        if (rs232Enabled) {
            h.page.rdbRS232->click();
            QCOMPARE(int(h.page.Connection), 1);
            QVERIFY(!h.page.groupBoxWarning->isVisible());
            h.page.rdbRS485->click();
            QCOMPARE(int(h.page.Connection), 2);
            QVERIFY(h.page.groupBoxWarning->isVisible());
        }
    }

    void connectionPageTextsClearTheirNeighbours()
    {
        // In the wizard's font the radio buttons and the label end before the
        // texts and the list placed to their right.
        THosted<TVXppRSSelection> h(true);
        h.show();
        // The widths below depend on the font, so its size is checked first, on the page and on a
        // button that should inherit it.
        QCOMPARE(h.page.font().pointSize(), 8);
        QCOMPARE(h.page.rdbRS232->font().pointSize(), 8);
        // The x position that neither radio button may pass with its full text.
        const int right = 256;
        QVERIFY2(h.page.rdbRS232->x() + h.page.rdbRS232->sizeHint().width() <= right,
                 qPrintable(QString::number(h.page.rdbRS232->sizeHint().width())));
        QVERIFY(h.page.rdbRS485->x() + h.page.rdbRS485->sizeHint().width() <= right);
        const auto labels = h.page.findChildren<QLabel*>();
        // Without this flag the test would pass unnoticed if the label's text changed and the loop
        // matched nothing.
        bool found = false;
        for (const QLabel* label : labels) {
            if (label->text() != QStringLiteral("Select electrical network :"))
                continue;
            found = true;
            QVERIFY(label->x() + label->fontMetrics().horizontalAdvance(label->text()) <=
                    h.page.cmbElectrSelection->x());
        }
        QVERIFY(found);
    }

    // The codes are not simply index plus one: 3 is skipped, so index 2 gives 4 and index 3 gives
    // 5. No selection, -1, pairs with code 0. Each row is checked in both directions.
    void electricalNetwork_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("network");
        QTest::newRow("U.S.A.") << 0 << 1;
        QTest::newRow("European") << 1 << 2;
        QTest::newRow("English") << 2 << 4;
        QTest::newRow("Australian") << 3 << 5;
        QTest::newRow("none") << -1 << 0;
    }

    void electricalNetwork()
    {
        QFETCH(int, index);
        QFETCH(int, network);
        QCOMPARE(int(TVXppRSSelection::ElectricalNetworkOfIndex(index)), network);
        QCOMPARE(TVXppRSSelection::IndexOfElectricalNetwork(network), index);
    }

    void electricalNetworkOnThePage()
    {
        THosted<TVXppRSSelection> h(false);
        // Before any options are loaded the page stands on index 1, which is network 2.
        QCOMPARE(h.page.cmbElectrSelection->currentIndex(), 1);
        h.page.InitFromOptions(optionsWith(1, 1, 4));
        h.show();
        QCOMPARE(h.page.cmbElectrSelection->currentText(), QStringLiteral("English - 240 V."));
        QCOMPARE(int(h.page.ElectricalNetwork), 4);
        // Index 3 gives code 5; the page's value follows the list at once.
        h.page.cmbElectrSelection->setCurrentIndex(3);
        QCOMPARE(int(h.page.ElectricalNetwork), 5);
        // Code 3 has no entry in the list, so it maps to no selection.
        QCOMPARE(TVXppRSSelection::IndexOfElectricalNetwork(3), -1);
    }

    // Walks one row from placeholders to a stored quantity: line, device, number, Finish. The
    // steps build on each other, since the device list depends on the line in the row and Next
    // opens only when the row is complete.
    void devicePageStartsEmpty()
    {
        TProject p;
        THosted<TVXppDevSelection> h(&p.devices, &p.lines, &p.network);
        QStringList messages;
        h.page.OnMessage = [&](const QString& text, const QString& caption) {
            messages.append(caption + u':' + text);
        };
        h.page.InitFromOptions(PartListOptions());
        h.show();
        QCOMPARE(h.sheet.HeaderText(), QStringLiteral("Select the device type and quantity"));
        // No device has a quantity, so the page offers one row of placeholders. Columns 0, 1 and 2
        // are line, device and quantity.
        QCOMPARE(h.page.RowCount(), 1);
        for (int c = 0; c < 3; ++c)
            QCOMPARE(h.page.Cell(0, c), QStringLiteral("------"));
        QVERIFY(!h.nextEnabled());
        // Only the selected lines of the project's network are offered.
        QCOMPARE(entries(h.page.lbLDPList), QStringList{QStringLiteral("Narrow band line")});

        QTableWidget* list = h.page.lvSelectedDev;
        // Computes the cell's centre at the moment of each click. The positions are relative to
        // the viewport, which is also the widget that must receive the clicks.
        const auto centre = [&](int row, int column) {
            return QRect(list->columnViewportPosition(column), list->rowViewportPosition(row),
                         list->columnWidth(column), list->rowHeight(row))
                .center();
        };
        // The product-line cell: an arrow button opens the list of lines.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre(0, 0));
        // The first click on a cell brings up just the arrow button; the list waits for a click on
        // that button.
        QVERIFY(h.page.btnShowList->isVisible());
        QVERIFY(!h.page.lbLDPList->isVisible());
        h.page.btnShowList->click();
        QVERIFY(h.page.lbLDPList->isVisible());
        QListWidget* lines = h.page.lbLDPList;
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {},
                          lines->visualItemRect(lines->item(0)).center());
        QVERIFY(!lines->isVisible());
        QCOMPARE(h.page.Cell(0, 0), QStringLiteral("Narrow band line"));
        // A line without a device is still an incomplete row.
        QVERIFY(!h.nextEnabled());

        // The device cell offers the devices of the row's line, sorted.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre(0, 1));
        // The list is already filled when the cell is clicked, before the arrow button opens it.
        QCOMPARE(entries(h.page.lbDevList),
                 (QStringList{QStringLiteral("Alpha terminal"), QStringLiteral("Zeta terminal")}));
        QCOMPARE(h.page.lbDevList->currentRow(), 0);
        h.page.btnShowList->click();
        QListWidget* devices = h.page.lbDevList;
        // Item 1 of the sorted list is Zeta terminal, which is device 0 of the project.
        QTest::mouseClick(devices->viewport(), Qt::LeftButton, {},
                          devices->visualItemRect(devices->item(1)).center());
        QCOMPARE(h.page.Cell(0, 1), QStringLiteral("Zeta terminal"));
        // A device without quantity does not allow Finish.
        QVERIFY(!h.nextEnabled());

        // The quantity: not an integer is refused and leaves the cell alone.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre(0, 2));
        QVERIFY(h.page.edtQty->isVisible());
        QCOMPARE(h.page.edtQty->text(), QStringLiteral("------"));
        // What is typed replaces the placeholder.
        QTest::keyClicks(h.page.edtQty, QStringLiteral("12a"));
        QCOMPARE(h.page.edtQty->text(), QStringLiteral("12a"));
        QTest::keyClick(h.page.edtQty, Qt::Key_Return);
        QCOMPARE(messages, QStringList{QStringLiteral("Error:Please digit an integer value")});
        QCOMPARE(h.page.Cell(0, 2), QStringLiteral("------"));
        // The refused text stays open for correction and is not lost.
        QVERIFY(h.page.edtQty->isVisible());
        h.page.edtQty->setText(QStringLiteral("5"));
        // Key_Enter is the keypad's key; it must commit just as Key_Return does.
        QTest::keyClick(h.page.edtQty, Qt::Key_Enter);
        QVERIFY(!h.page.edtQty->isVisible());
        QCOMPARE(h.page.Cell(0, 2), QStringLiteral("5"));
        QVERIFY(h.nextEnabled());
        // Editing again replaces the old quantity.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre(0, 2));
        QTest::keyClicks(h.page.edtQty, QStringLiteral("30"));
        QTest::keyClick(h.page.edtQty, Qt::Key_Return);
        QCOMPARE(h.page.Cell(0, 2), QStringLiteral("30"));

        // Finish stores the quantities.
        h.page.WizardMessage(WZ_FINISH);
        // Zeta's row held 30. Alpha has no row and stays at 0.
        QCOMPARE(p.device(0)->Quantity, 30);
        QCOMPARE(p.device(1)->Quantity, 0);
    }

    // There are two ways out of the quantity editor. Return validates and refuses bad text, while
    // losing the focus writes the text unchecked, so the page itself must then keep Next disabled.
    void quantityLeftByFocusKeepsFinishDisabled()
    {
        TProject p;
        // Gives the page a complete row from the start, so that Next is enabled before the bad
        // text is entered.
        p.device(1)->Quantity = 2;
        THosted<TVXppDevSelection> h(&p.devices, &p.lines, &p.network);
        h.page.InitFromOptions(PartListOptions());
        h.show();
        QVERIFY(h.nextEnabled());
        QTableWidget* list = h.page.lvSelectedDev;
        const QPoint cell = QRect(list->columnViewportPosition(2), list->rowViewportPosition(0),
                                  list->columnWidth(2), list->rowHeight(0))
                                .center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
        // The next step relies on a focus change, which closes the editor only if it has the focus
        // now.
        QVERIFY(h.page.edtQty->hasFocus());
        h.page.edtQty->setText(QStringLiteral("3x"));
        // Moving the focus away writes the text as it stands.
        h.page.Add->setFocus(Qt::TabFocusReason);
        QCOMPARE(h.page.Cell(0, 2), QStringLiteral("3x"));
        QVERIFY(!h.page.edtQty->isVisible());
        QVERIFY(!h.nextEnabled());
        // Correcting the cell from code is enough to have the row checked again and Next reopened.
        h.page.SetCell(QStringLiteral("3"), 0, 2);
        QVERIFY(h.nextEnabled());
    }

    // Quantities are whole numbers from 0 to MaxDeviceQuantity: -5 was taken
    // (and the devices silently left out of the part list), 2147483647 twice
    // wrapped the cradle total.
    void quantityRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("negative") << QStringLiteral("-5") << false;
        // One above the limit of 100000, the smallest value that must be refused.
        QTest::newRow("above the maximum") << QStringLiteral("100001") << false;
        QTest::newRow("int32 limit") << QStringLiteral("2147483647") << false;
        // Too big for an int, yet it must get the range message and not the one for text that is
        // no integer.
        QTest::newRow("beyond int32") << QStringLiteral("99999999999") << false;
        QTest::newRow("maximum") << QStringLiteral("100000") << true;
        QTest::newRow("zero") << QStringLiteral("0") << true;
    }

    void quantityRange()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        TProject p;
        // Gives row 0 the quantity 2, which is also the value the cell must still show after a
        // refusal.
        p.device(1)->Quantity = 2;
        THosted<TVXppDevSelection> h(&p.devices, &p.lines, &p.network);
        QStringList messages;
        h.page.OnMessage = [&](const QString& text, const QString& caption) {
            messages.append(caption + u':' + text);
        };
        h.page.InitFromOptions(PartListOptions());
        h.show();
        QTableWidget* list = h.page.lvSelectedDev;
        const QPoint cell = QRect(list->columnViewportPosition(2), list->rowViewportPosition(0),
                                  list->columnWidth(2), list->rowHeight(0))
                                .center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
        QTest::keyClicks(h.page.edtQty, typed);
        QTest::keyClick(h.page.edtQty, Qt::Key_Return);
        if (accepted) {
            QCOMPARE(messages, QStringList{});
            QCOMPARE(h.page.Cell(0, 2), typed);
            // Holds for a typed 0 as well: a zero is a valid quantity and does not close Next.
            QVERIFY(h.nextEnabled());
            h.page.WizardMessage(WZ_FINISH);
            QCOMPARE(p.device(1)->Quantity, typed.toInt());
            return;
        }
        QCOMPARE(messages, QStringList{QStringLiteral(
                               "Error:Quantities are whole numbers from 0 to 100000.")});
        // Return refused the text, so the cell keeps its old value and the editor stays open.
        QCOMPARE(h.page.Cell(0, 2), QStringLiteral("2"));
        QVERIFY(h.page.edtQty->isVisible());
        // Left by moving the focus away, the text stands in the cell and
        // Finish stays disabled.
        h.page.Add->setFocus(Qt::TabFocusReason);
        QCOMPARE(h.page.Cell(0, 2), typed);
        QVERIFY(!h.nextEnabled());
    }

    // Rows of one device add up; their sum is a quantity like any other.
    void rowsOfOneDeviceStayInRange()
    {
        TProject p;
        p.device(1)->Quantity = 60000;
        // No sheet is needed here: IsSelectionValid gives the answer that the hosted tests read
        // from the Next button.
        TVXppDevSelection page(&p.devices, &p.lines, &p.network);
        QStringList messages;
        page.OnMessage = [&](const QString& text, const QString&) { messages << text; };
        page.InitFromOptions(PartListOptions());
        QVERIFY(page.IsSelectionValid());
        page.AddEmptyRow();
        page.SetCell(QStringLiteral("Narrow band line"), 1, 0);
        page.SetCell(QStringLiteral("Alpha terminal"), 1, 1);
        page.SetCell(QStringLiteral("40000"), 1, 2);
        QVERIFY(page.IsSelectionValid());
        // Each row is within range by itself, but 60000 + 40001 = 100001 is one above the limit.
        // With 40000 the sum is exactly the limit and is accepted.
        page.SetCell(QStringLiteral("40001"), 1, 2);
        QVERIFY(!page.IsSelectionValid());
        page.SetCell(QStringLiteral("40000"), 1, 2);
        page.WizardMessage(WZ_FINISH);
        QCOMPARE(p.device(1)->Quantity, MaxDeviceQuantity);
    }

    void rowsWithTheSameDeviceAddUp()
    {
        TProject p;
        p.device(2)->Quantity = 9;
        TVXppDevSelection page(&p.devices, &p.lines, &p.network);
        page.InitFromOptions(PartListOptions());
        QCOMPARE(page.RowCount(), 1);
        // A device that already has a quantity gets its row even though its line, with RfType 3,
        // would not be offered for network 2.
        QCOMPARE(page.Cell(0, 0), QStringLiteral("Wide band line"));
        QCOMPARE(page.Cell(0, 1), QStringLiteral("Wide terminal"));
        QCOMPARE(page.Cell(0, 2), QStringLiteral("9"));
        page.AddEmptyRow();
        page.AddEmptyRow();
        page.AddEmptyRow();
        // Column 0 of the added rows keeps its placeholder; the device name and the quantity are
        // enough to make them valid.
        page.SetCell(QStringLiteral("Alpha terminal"), 1, 1);
        page.SetCell(QStringLiteral("3"), 1, 2);
        page.SetCell(QStringLiteral("Alpha terminal"), 2, 1);
        page.SetCell(QStringLiteral("4"), 2, 2);
        // A name that matches no device does not make the selection invalid. Its 8 is added to no
        // device on Finish.
        page.SetCell(QStringLiteral("No such device"), 3, 1);
        page.SetCell(QStringLiteral("8"), 3, 2);
        QVERIFY(page.IsSelectionValid());
        page.WizardMessage(WZ_FINISH);
        QCOMPARE(p.device(0)->Quantity, 0);
        // Rows 1 and 2 both name Alpha terminal, so 3 + 4 = 7 is stored.
        QCOMPARE(p.device(1)->Quantity, 7);
        QCOMPARE(p.device(2)->Quantity, 9);
    }

    void finishWithoutDevicesChangesNothing()
    {
        // The object passed to the list is not one of its items: the list counts 0 until something
        // is added.
        TMyList devices(std::make_unique<TDevice>());
        TMyList lines(std::make_unique<TLDP>());
        std::uint8_t network = 0;
        TVXppDevSelection page(&devices, &lines, &network);
        page.AddEmptyRow();
        // The row of placeholders meets an empty device list, and Finish must not create a device
        // for it.
        page.WizardMessage(WZ_FINISH);
        QCOMPARE(devices.Count(), 0);
    }

    void removeRows()
    {
        TProject p;
        p.device(0)->Quantity = 1;
        p.device(1)->Quantity = 2;
        p.device(2)->Quantity = 3;
        THosted<TVXppDevSelection> h(&p.devices, &p.lines, &p.network);
        h.page.InitFromOptions(PartListOptions());
        h.show();
        // Rows are there, but none is selected yet, so there is nothing to remove.
        QVERIFY(!h.page.btnRemove->isEnabled());
        h.page.lvSelectedDev->selectRow(1);
        QVERIFY(h.page.btnRemove->isEnabled());
        h.page.btnRemoveClick();
        QCOMPARE(h.page.RowCount(), 2);
        // The rows were Zeta, Alpha and Wide. Removing row 1 moves Wide up into its place, and the
        // selection stays on row 1 so that Remove can be used again.
        QCOMPARE(h.page.Cell(1, 1), QStringLiteral("Wide terminal"));
        QCOMPARE(h.page.lvSelectedDev->currentRow(), 1);
        h.page.btnRemoveClick();
        // The removed row was the last one, so the selection steps back to the row before it.
        QCOMPARE(h.page.lvSelectedDev->selectionModel()->selectedRows().first().row(), 0);
        h.page.btnRemoveClick();
        QCOMPARE(h.page.RowCount(), 0);
        QVERIFY(!h.page.btnRemove->isEnabled());
        // An empty table counts as incomplete, so the wizard cannot go on without a row.
        QVERIFY(!h.nextEnabled());
        h.page.Add->click();
        QCOMPARE(h.page.RowCount(), 1);
    }

    void productLinesForAnyNetwork()
    {
        TProject p;
        // Network 0 drops the network filter: both selected lines appear, with RfType 2 and 3. The
        // unselected line is still left out.
        p.network = 0;
        TVXppDevSelection page(&p.devices, &p.lines, &p.network);
        page.FillProductLines();
        QCOMPARE(entries(page.lbLDPList), (QStringList{QStringLiteral("Narrow band line"),
                                                       QStringLiteral("Wide band line")}));
        // A placeholder in the line column names no line, so no devices are offered.
        page.FillDevices(QStringLiteral("------"));
        QCOMPARE(page.lbDevList->count(), 0);
    }

    // Fixes the edges of the cells. Coordinates start at 1 and a cell includes its far edge, so
    // row 0 covers y from 1 to h, row 1 starts at h + 1, and column 0 ends at x = 80.
    void cellAt()
    {
        TProject p;
        TVXppDevSelection page(&p.devices, &p.lines, &p.network);
        page.AddEmptyRow();
        page.AddEmptyRow();
        const int h = page.lvSelectedDev->rowHeight(0);
        int row = -1;
        int column = -1;
        QVERIFY(page.CellAt(QPoint(80, h), row, column));
        QCOMPARE(row, 0);
        QCOMPARE(column, 0);
        QVERIFY(page.CellAt(QPoint(81, h + 1), row, column));
        QCOMPARE(row, 1);
        QCOMPARE(column, 1);
        // y = 1 lies in row 0, so it is x = 0, before the first column, that makes this fail.
        QVERIFY(!page.CellAt(QPoint(0, 1), row, column));
        // Two rows end at 2 * h, so 3 * h is below the table's last row.
        QVERIFY(!page.CellAt(QPoint(5, 3 * h), row, column));
    }

    // Option values are the button index plus one: type 3 shows as index 2. Type 1 allows no
    // choice of multi-cradle option, so it sets that option to 2 and disables its group.
    void cradlePage()
    {
        THosted<TVXppCradleSelection> h;
        QCOMPARE(h.page.CradleTypeIndex(), 0);
        QCOMPARE(h.page.MultiCradleOptionIndex(), 1);
        PartListOptions o;
        o.cradleType = 3;
        o.multiCradleOption = 3;
        // The page has to carry this value through unchanged.
        o.reserved = 7;
        h.page.InitFromOptions(o);
        h.show();
        QCOMPARE(h.sheet.HeaderText(), QStringLiteral("Select the cradle options."));
        QCOMPARE(h.page.CradleTypeIndex(), 2);
        QCOMPARE(h.page.MultiCradleOptionIndex(), 2);
        QVERIFY(h.page.rgMultiCradleOption->isEnabled());
        QCOMPARE(int(h.page.Reserved), 7);

        // Button 0 stands for type 1, so the loaded option 3 is overwritten with 2.
        h.page.CradleTypeButtons->button(0)->click();
        QCOMPARE(int(h.page.CradleType), 1);
        QCOMPARE(int(h.page.MultiCradleOption), 2);
        QCOMPARE(h.page.MultiCradleOptionIndex(), 1);
        QVERIFY(!h.page.rgMultiCradleOption->isEnabled());

        h.page.CradleTypeButtons->button(1)->click();
        QCOMPARE(int(h.page.CradleType), 2);
        QVERIFY(h.page.rgMultiCradleOption->isEnabled());
        // Picks option 1, so that the return to type 1 below has a user's choice to override.
        h.page.MultiCradleButtons->button(0)->click();
        QCOMPARE(int(h.page.MultiCradleOption), 1);

        h.page.CradleTypeButtons->button(0)->click();
        QCOMPARE(int(h.page.MultiCradleOption), 2);
        QCOMPARE(h.page.MultiCradleOptionIndex(), 1);
        QVERIFY(!h.page.rgMultiCradleOption->isEnabled());
    }

    // The rule for type 1 also applies when options are loaded, not just after a click: a stored
    // type 1 with option 3 comes up as option 2 with the group disabled.
    void standardCradleForcesWhenConvenient()
    {
        THosted<TVXppCradleSelection> h;
        PartListOptions o;
        o.cradleType = 1;
        o.multiCradleOption = 3;
        h.page.InitFromOptions(o);
        h.show();
        QCOMPARE(h.page.CradleTypeIndex(), 0);
        QCOMPARE(int(h.page.MultiCradleOption), 2);
        QCOMPARE(h.page.MultiCradleOptionIndex(), 1);
        QVERIFY(!h.page.rgMultiCradleOption->isEnabled());
    }
};

QTEST_MAIN(TestPartListPages)
#include "tst_PartListPages.moc"
