#pragma once

// Second page of the part-list wizard: the devices and their quantities, as
// rows of (product line, device, quantity) edited in place. A click on a cell
// opens its editor over the list: a drop-down of product lines, a drop-down of
// the devices of the row's line, or the yellow quantity edit.
//
// Finish may be pressed when some row names a device with an integer
// quantity and no row holds a quantity that is not an integer (a chosen
// device without quantity counts as such): the quantities the page would
// store are then never a guess. On Finish every device's quantity is the sum
// of the rows that name it.

#include "partlist/Records.h"
#include "partlist/ui/WizardPage.h"

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QToolButton;

inline const QString EmptyCellText = QStringLiteral("------");
inline const QString NotAnIntegerText = QStringLiteral("Please digit an integer value");

class TVXppDevSelection : public TWizardPage
{
    Q_OBJECT

public:
    enum TColumn
    {
        colProductLine = 0,
        colDevice = 1,
        colQuantity = 2
    };

    // The lists are the project's (observed); `networkType` is read when the
    // page is shown.
    TVXppDevSelection(TMyList* deviceList, const TMyList* productLines,
                      const std::uint8_t* networkType, QWidget* parent = nullptr);

    // One row per device with a quantity, in list order.
    void InitFromOptions(const PartListOptions& options);

    void FillProductLines();
    void FillDevices(const QString& productLineName);
    // Every row with a device has a quantity from 0 to MaxDeviceQuantity, the
    // rows of one device add up to no more, and at least one row is complete.
    bool IsSelectionValid() const;
    // The quantities of `device` in every row but `exceptRow`.
    qint64 DeviceTotal(const QString& device, int exceptRow = -1) const;
    void AddEmptyRow();
    void HideEditors();
    // Writes a cell and tells the host whether Finish may be pressed.
    void SetCell(const QString& text, int row, int column);
    QString Cell(int row, int column) const;
    int RowCount() const;
    // The cell under a point of the list's viewport; false when none.
    bool CellAt(const QPoint& point, int& row, int& column) const;

    // The handlers, callable as the events call them.
    void lvSelectedDevMouseDown(const QPoint& point);
    void AddClick();
    void btnRemoveClick();

    // (text, caption) of an error box; a modal box when not set.
    std::function<void(const QString& text, const QString& caption)> OnMessage;

    TMyList* DeviceList;
    const TMyList* ProductLines;
    const std::uint8_t* NetworkType;
    int ShownNetworkType = 0;
    int EditRow = -1;
    int EditColumn = -1;

    QTableWidget* lvSelectedDev = nullptr;
    QToolButton* btnShowList = nullptr;
    QListWidget* lbLDPList = nullptr;
    QListWidget* lbDevList = nullptr;
    QLineEdit* edtQty = nullptr;
    QPushButton* Add = nullptr;
    QPushButton* btnRemove = nullptr;
    QImage Image1;

protected:
    void PageShow() override;
    void WizardFinish() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateRemoveButton();
    void SendSelectionState();
    void PlaceListBox(QListWidget* box, const QRect& cell, const QString& text);
    bool edtQtyKeyDown(int key);
    void WriteQuantityFromEdit();
    QRect CellRect(int row, int column) const; // in the list's coordinates
    bool IsFloating(const QWidget* widget) const;
};
