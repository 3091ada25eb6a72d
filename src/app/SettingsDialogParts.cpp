/*
 * Supplies free functions that build the rays group and the OK/Cancel row of a settings window and
 * handle its Escape key. They keep no state: the controls are handed back through reference
 * parameters, and the caller fills them and connects their signals.
 */
#include "app/SettingsDialogParts.h"

#include "app/SettingsArt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int EditWidth = 80;
constexpr int RaysPictureSide = 40;

QLabel* unitLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(20);
    return label;
}

} // namespace

QLineEdit* NumberEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(EditWidth);
    return edit;
}

// The edits and labels are children of the group, so the pointers put in edits are valid only
// while the group lives. The labels have no text yet; the caller sets the unit.
QGroupBox* MakeRaysGroup(const QString& title, QWidget* parent, TRaysEdits& edits)
{
    auto* group = new QGroupBox(title, parent);
    auto* row = new QHBoxLayout(group);
    auto* picture = new QLabel(group);
    picture->setPixmap(settingsart::RaysPicture(RaysPictureSide));
    picture->setFixedSize(RaysPictureSide, RaysPictureSide);
    row->addWidget(picture);
    row->addSpacing(8);
    auto* rays = new QGridLayout;
    edits.Min = NumberEdit(u"edtCoveredMin"_s, group);
    edits.Max = NumberEdit(u"edtCoveredMax"_s, group);
    edits.UnitMin = unitLabel(u"lblUnitMin"_s, group);
    edits.UnitMax = unitLabel(u"lblUnitMax"_s, group);
    rays->addWidget(new QLabel(u"Min"_s, group), 0, 0);
    rays->addWidget(edits.Min, 0, 1);
    rays->addWidget(edits.UnitMin, 0, 2);
    rays->addWidget(new QLabel(u"Max"_s, group), 1, 0);
    rays->addWidget(edits.Max, 1, 1);
    rays->addWidget(edits.UnitMax, 1, 2);
    row->addLayout(rays);
    row->addStretch();
    return group;
}

// The buttons belong to parent, but the row has no owner until the caller adds it to a layout. No
// click handlers are connected here.
QHBoxLayout* MakeOkCancelRow(const QString& okCaption, const QString& cancelCaption,
                             QWidget* parent, QPushButton*& ok, QPushButton*& cancel)
{
    ok = new QPushButton(okCaption, parent);
    ok->setObjectName(u"btnOk"_s);
    ok->setDefault(true);
    cancel = new QPushButton(cancelCaption, parent);
    cancel->setObjectName(u"btnCancel"_s);
    // Keeps Enter on OK even while Cancel has the focus.
    cancel->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// Answers true when the key was used up, so a key handler can pass the event on only after false.
// Escape together with a modifier is not taken.
bool CancelOnEscape(const QKeyEvent* event, QPushButton* cancel)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    // A click, rather than closing the window directly, runs whatever the caller connected to the
    // button; cancel must not be null.
    cancel->click();
    return true;
}
