/*
 * Offers two radio buttons and a list whose first row stands for browsing and whose other rows are
 * recent files. Showing the dialog fills the list; the radio buttons then enable or disable it and
 * set or clear its selection. OK and a double click both copy the selected text to SelectedFile
 * and accept. The caller afterwards asks NewProjectChosen and MoreFilesChosen before it uses
 * SelectedFile, because that text can also be the browse row's caption.
 */
#include "app/StartDialog.h"

#include "app/KestaArt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

const QString TStartDialog::MoreFilesText = u"More files ..."_s;

TStartDialog::TStartDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"StartDialog"_s);
    setWindowTitle(u"KESTA"_s);
    setFixedSize(426, 340);

    auto* header = new QWidget(this);
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    // The text colour is set along with the background, so the header stays readable under a dark
    // palette.
    white.setColor(QPalette::WindowText, Qt::black);
    header->setPalette(white);
    auto* headerText = new QLabel(u"Create a new project or select an existing one"_s, header);
    headerText->setFont(kestaart::DisplayFont(13, true));
    auto* headerPicture = new QLabel(header);
    headerPicture->setPixmap(kestaart::MastPicture(40));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 8, 12, 8);
    headerLayout->addWidget(headerText, 1);
    headerLayout->addWidget(headerPicture);

    // Both radio buttons need the same parent: Qt makes sibling radio buttons exclude each other.
    rbNewProject = new QRadioButton(u"New project"_s, this);
    rbNewProject->setObjectName(u"rbNewProject"_s);
    rbNewProject->setChecked(true);
    rbOpenExisting = new QRadioButton(u"Open existing project"_s, this);
    rbOpenExisting->setObjectName(u"rbOpenExisting"_s);
    auto* newPicture = new QLabel(this);
    newPicture->setPixmap(kestaart::NewProjectPicture(32));
    auto* openPicture = new QLabel(this);
    openPicture->setPixmap(kestaart::OpenProjectPicture(32));

    lstRecentlyFiles = new QListWidget(this);
    lstRecentlyFiles->setObjectName(u"lstRecentlyFiles"_s);
    lstRecentlyFiles->setSelectionMode(QAbstractItemView::SingleSelection);

    btnOk = new QPushButton(u"&OK"_s, this);
    btnOk->setObjectName(u"btnOk"_s);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(u"&Cancel"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);

    auto* choices = new QGridLayout;
    choices->addWidget(newPicture, 0, 0);
    choices->addWidget(rbNewProject, 0, 1);
    choices->addWidget(openPicture, 1, 0);
    choices->addWidget(rbOpenExisting, 1, 1);
    choices->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 12);
    body->addLayout(choices);
    body->addWidget(lstRecentlyFiles, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addLayout(body, 1);

    // clicked, unlike toggled, is not emitted by setChecked(), so checking a button in code does
    // not update the list.
    connect(rbNewProject, &QRadioButton::clicked, this, &TStartDialog::NewProjectClick);
    connect(rbOpenExisting, &QRadioButton::clicked, this, &TStartDialog::OpenExistingClick);
    connect(btnOk, &QPushButton::clicked, this, &TStartDialog::OkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstRecentlyFiles, &QListWidget::itemDoubleClicked, this,
            &TStartDialog::RecentFilesDblClick);
    // A Ctrl-click would leave the enabled list without a choice; keep one.
    connect(lstRecentlyFiles, &QListWidget::itemSelectionChanged, this, [this] {
        // The enabled test lets NewProjectClick clear the selection without it being put back
        // here. Selecting the current item emits this signal again, but the selection is then no
        // longer empty and the nested call does nothing.
        if (lstRecentlyFiles->isEnabled() && lstRecentlyFiles->selectedItems().isEmpty() &&
            lstRecentlyFiles->currentItem())
            lstRecentlyFiles->currentItem()->setSelected(true);
    });
}

void TStartDialog::showEvent(QShowEvent* event)
{
    lstRecentlyFiles->clear();
    lstRecentlyFiles->addItem(MoreFilesText);
    // The recent files start at row 1, in the caller's order. A null pointer leaves only the
    // browse row.
    if (RecentFiles)
        lstRecentlyFiles->addItems(*RecentFiles);
    lstRecentlyFiles->setEnabled(false);
    QDialog::showEvent(event);
}

QString TStartDialog::SelectedText() const
{
    const QList<QListWidgetItem*> selected = lstRecentlyFiles->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TStartDialog::NewProjectClick()
{
    // Disabling must come before clearing: the selection handler restores a lost selection while
    // the list is enabled.
    lstRecentlyFiles->setEnabled(false);
    lstRecentlyFiles->clearSelection();
}

void TStartDialog::OpenExistingClick()
{
    lstRecentlyFiles->setEnabled(true);
    // A row that is already selected is kept; otherwise the browse row becomes the choice. Making
    // it current as well gives the selection handler an item to fall back on.
    if (lstRecentlyFiles->selectedItems().isEmpty() && lstRecentlyFiles->count() > 0) {
        lstRecentlyFiles->setCurrentRow(0);
        lstRecentlyFiles->item(0)->setSelected(true);
    }
}

void TStartDialog::OkClick()
{
    // Stored before accept(), since the caller may read it as soon as the dialog ends. With "New
    // project" the cleared selection makes this an empty string. Cancel goes straight to reject()
    // and leaves SelectedFile untouched.
    SelectedFile = SelectedText();
    accept();
}

void TStartDialog::RecentFilesDblClick()
{
    // The first click of the pair has already selected the row, so this is the text of the row
    // clicked. A disabled list receives no mouse input, so this does not run while "New project"
    // holds it disabled.
    SelectedFile = SelectedText();
    accept();
}

bool TStartDialog::NewProjectChosen() const
{
    return rbNewProject->isChecked();
}

bool TStartDialog::MoreFilesChosen() const
{
    // Tests the position, not the text, so a recent file with the same caption would not be
    // mistaken for it. The list is empty until the first show; item(0) is then null and the answer
    // is false.
    const QListWidgetItem* first = lstRecentlyFiles->item(0);
    return first && first->isSelected();
}
