#include "app/OptionForm.h"

#include "app/KestaArt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int PageWidth = 479;
constexpr int PageHeight = 220;

} // namespace

TfrmOption::TfrmOption(const QIcon& devicesIcon, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"frmOption"_s);
    setWindowTitle(u"Options"_s);

    auto* header = new QWidget(this);
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    header->setPalette(white);
    auto* headerRow = new QHBoxLayout(header);
    lblHeader = new QLabel(u"Set the application options"_s, header);
    lblHeader->setFont(kestaart::DisplayFont(16, true));
    headerRow->addWidget(lblHeader);
    headerRow->addStretch();

    PageControl1 = new QTabWidget(this);
    tsDevices = new QWidget;
    tsDevices->setObjectName(u"tsDevices"_s);
    tsDevices->setMinimumSize(PageWidth, PageHeight);
    auto* pageLayout = new QVBoxLayout(tsDevices);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    PageControl1->addTab(tsDevices, devicesIcon, u"Devices"_s);

    btnOk = new QPushButton(u"&OK"_s, this);
    btnOk->setObjectName(u"btnOk"_s);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(u"Cancel"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnCancel->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, &TfrmOption::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(header);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(PageControl1);
    body->addLayout(buttons);
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TfrmOption::~TfrmOption()
{
    // The pages are children of the tab; freeing them here keeps them from
    // talking to a half-destroyed host.
    for (const QPointer<TWizardPage>& page : FPages)
        delete page.data();
}

void TfrmOption::AddPage(TWizardPage* page)
{
    if (page == nullptr)
        return;
    page->setParent(tsDevices, Qt::Widget);
    tsDevices->layout()->addWidget(page);
    page->hide();
    FPages.append(page);
}

QList<TWizardPage*> TfrmOption::Pages() const
{
    QList<TWizardPage*> pages;
    for (const QPointer<TWizardPage>& page : FPages)
        if (page)
            pages.append(page.data());
    return pages;
}

void TfrmOption::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QList<TWizardPage*> pages = Pages();
    if (!pages.isEmpty())
        pages.first()->show();
}

void TfrmOption::btnOkClick()
{
    for (TWizardPage* page : Pages())
        page->WizardMessage(WZ_FINISH);
    accept();
}

void TfrmOption::WizardEnableNext(bool enable)
{
    btnOk->setEnabled(enable);
}

// The options window has no header band for the pages: their header text and
// picture are not shown.
void TfrmOption::WizardHeaderText(const QString&) {}
void TfrmOption::WizardHeaderImage(const QImage&) {}
