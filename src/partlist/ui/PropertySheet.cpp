/*
 * Runs a list of pages as one fixed-size dialog. The constructor records each placed control with
 * its design rectangle, and resizeEvent lays the controls out again from those records. AddPage
 * fills FPages; showing the window calls PrepareShow, which grows the window to fit the pages and
 * shows the one at FCurrentPage. Next and Back then move FCurrentPage, while the Wizard methods
 * let a page change the header or enable Next. Pages should be added before the window is shown,
 * because fitting and centring happen only then.
 */
#include "partlist/ui/PropertySheet.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {

const QString EmptySheetText = QStringLiteral("Empty PropertySheet");
const QString StepText = QStringLiteral(" - Step ");
const QString OfText = QStringLiteral(" of ");
const QString BackCaption = QStringLiteral("< &Back");
const QString NextCaption = QStringLiteral("&Next >");
const QString FinishCaption = QStringLiteral("&Finish");
const QString OkCaption = QStringLiteral("OK");
const QString CancelCaption = QStringLiteral("Cancel");
const QString ProductName = QStringLiteral("KESTA");
const QString HostFontFamily = QStringLiteral("MS Sans Serif");
constexpr int HostFontPointSize = 8;

constexpr int HeaderPictureSide = 32;

QFrame* bevelLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QPushButton* wizardButton(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    // Enter belongs to the pages (an edit may take it); only the buttons'
    // own clicks and Escape act on the window.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

// CustomizeWindowHint drops the default title-bar hints, so the window asks for a title only. The
// order matters: controls are placed before SetClientSize, and UpdateButtons needs the buttons and
// the page area to exist.
TVXPropertySheet::TVXPropertySheet(int finishMessage, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FFinishMessage(finishMessage)
{
    setSizeGripEnabled(false);
    // The window's font, which the pages inherit: their fixed layouts were
    // drawn for it (a family the system lacks falls back to its sans serif,
    // at this size).
    QFont hostFont(HostFontFamily);
    hostFont.setPointSize(HostFontPointSize);
    setFont(hostFont);

    FHeaderBand = new QWidget(this);
    FHeaderBand->setAutoFillBackground(true);
    QPalette bandPalette = FHeaderBand->palette();
    // Auto-fill paints with the Window role, so that role takes the Base colour to give the band
    // the background of an edit field. WizardHeaderImage reads the same role back.
    bandPalette.setColor(QPalette::Window, bandPalette.color(QPalette::Base));
    FHeaderBand->setPalette(bandPalette);
    Place(FHeaderBand, QRect(0, 0, 484, 57), akLeft | akTop | akRight);

    FHeaderText = new QLabel(FHeaderBand);
    FHeaderText->setObjectName(QStringLiteral("memoHeader"));
    QFont headerFont(QStringLiteral("Arial"));
    headerFont.setPointSize(8);
    headerFont.setBold(true);
    FHeaderText->setFont(headerFont);
    FHeaderText->setWordWrap(true);
    FHeaderText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FHeaderText->setTextFormat(Qt::PlainText);
    Place(FHeaderText, QRect(8, 8, 361, 41), akLeft | akTop);

    FHeaderPicture = new QLabel(FHeaderBand);
    FHeaderPicture->setObjectName(QStringLiteral("imgHeader"));
    // These coordinates are the band's, not the window's. The right anchor still works, because
    // the band widens by the same amount as the window.
    Place(FHeaderPicture, QRect(432, 13, HeaderPictureSide, HeaderPictureSide), akTop | akRight);

    Place(bevelLine(this), QRect(2, 57, 475, 2), akLeft | akTop | akRight);

    FPageArea = new QLabel(this);
    FPageArea->setObjectName(QStringLiteral("pnlPages"));
    FPageArea->setAlignment(Qt::AlignCenter);
    Place(FPageArea, QRect(0, 60, 481, 190), akLeft | akTop | akRight | akBottom);

    Place(bevelLine(this), QRect(56, 252, 423, 2), akLeft | akRight | akBottom);

    auto* productName = new QLabel(ProductName, this);
    QFont productFont(QStringLiteral("HandelGothic BT"));
    productFont.setPixelSize(13);
    productName->setFont(productFont);
    productName->setEnabled(false);
    // sizeHint is asked only after the font is set; otherwise the label would be sized for the
    // inherited font.
    Place(productName, QRect(QPoint(0, 248), productName->sizeHint()), akLeft | akBottom);

    btnPrev = wizardButton(BackCaption, this);
    btnPrev->setObjectName(QStringLiteral("btnPrev"));
    Place(btnPrev, QRect(231, 269, 75, 25), akRight | akBottom);
    btnNext = wizardButton(NextCaption, this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    Place(btnNext, QRect(305, 269, 75, 25), akRight | akBottom);
    btnCancel = wizardButton(CancelCaption, this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    Place(btnCancel, QRect(393, 269, 75, 25), akRight | akBottom);

    connect(btnNext, &QPushButton::clicked, this, &TVXPropertySheet::btnNextClick);
    connect(btnPrev, &QPushButton::clicked, this, &TVXPropertySheet::btnPrevClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    SetClientSize(DesignClientWidth, DesignClientHeight);
    UpdateButtons();
}

TVXPropertySheet::~TVXPropertySheet()
{
    // The pages belong to their creator: never let the widget tree free them.
    DestroyPages();
}

void TVXPropertySheet::Place(QWidget* widget, const QRect& design, int anchors)
{
    // The design rectangle is kept because resizeEvent works from it. A control positioned without
    // Place would stay put when the window grows.
    FAnchored.append({widget, design, anchors});
    widget->setGeometry(design);
}

void TVXPropertySheet::SetClientSize(int width, int height)
{
    // A dialog border: the user cannot resize the window, only its pages can.
    if (minimumSize() != QSize(width, height) || maximumSize() != QSize(width, height))
        setFixedSize(width, height);
}

void TVXPropertySheet::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Keep every control's distance to the edges it is anchored to.
    const int dx = width() - DesignClientWidth;
    const int dy = height() - DesignClientHeight;
    // Each rectangle is computed from the design, not from the current geometry, so repeated
    // resizes add no drift. At 600 x 400, dx is 117 and dy is 90: the page area, anchored on all
    // sides, goes from 481 x 190 to 598 x 280, while Next keeps its size and moves from (305, 269)
    // to (422, 359).
    for (const TAnchored& a : FAnchored) {
        QRect r = a.design;
        if (a.anchors & akRight) {
            if (a.anchors & akLeft)
                r.setWidth(r.width() + dx);
            else
                r.translate(dx, 0);
        }
        if (a.anchors & akBottom) {
            if (a.anchors & akTop)
                r.setHeight(r.height() + dy);
            else
                r.translate(0, dy);
        }
        a.widget->setGeometry(r);
    }
}

int TVXPropertySheet::AddPage(TWizardPage* page)
{
    if (page == nullptr)
        return -1;
    page->setParent(this, Qt::Widget);
    // Qt shows children together with their parent unless they were hidden explicitly, so without
    // this call all pages would appear at once.
    page->hide();
    FPages.append(page);
    // A caller that frees a page without emptying the list must not leave a
    // dangling entry behind. By the time destroyed() is emitted the page is
    // only a QObject (its own destructors have run), so neither a downcast nor
    // qobject_cast of the signal's argument can name it: the pointer taken
    // here is compared instead.
    connect(page, &QObject::destroyed, this, [this, page] { ForgetPage(page); });
    // A provisional position; PrepareShow places the page again once the window has its final
    // size.
    page->setGeometry(QRect(PageArea().topLeft(), page->PageSize()));
    return int(FPages.size());
}

void TVXPropertySheet::ForgetPage(const TWizardPage* page)
{
    // Compares addresses only and never dereferences the page, which is already being destroyed.
    FPages.removeIf([page](const TWizardPage* p) { return p == page; });
    // Keeps the index inside the list: with three pages and the last one current, losing a page
    // moves the index from 2 to 1. An empty list goes back to 0.
    if (FCurrentPage >= FPages.size())
        FCurrentPage = FPages.isEmpty() ? 0 : int(FPages.size()) - 1;
}

void TVXPropertySheet::DestroyPages()
{
    // Works on a copy so that FPages is already empty while the pages are being detached.
    const QList<TWizardPage*> pages = FPages;
    FPages.clear();
    FCurrentPage = 0;
    for (TWizardPage* page : pages) {
        // Otherwise a page freed later would still call ForgetPage, and a page added again would
        // be connected twice.
        disconnect(page, &QObject::destroyed, this, nullptr);
        page->hide();
        page->setParent(nullptr);
    }
}

QRect TVXPropertySheet::PageArea() const
{
    return FPageArea->geometry();
}

QRect TVXPropertySheet::PageAreaDesign() const
{
    for (const TAnchored& a : FAnchored) {
        if (a.widget == FPageArea)
            return a.design;
    }
    return {};
}

QString TVXPropertySheet::HeaderText() const
{
    return FHeaderText->text();
}

QImage TVXPropertySheet::HeaderImage() const
{
    return FHeaderImage;
}

void TVXPropertySheet::ClearHeaderText()
{
    FHeaderText->clear();
}

void TVXPropertySheet::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Preparing again then would clear the header and move the window while the user is
    // working.
    if (!event->spontaneous())
        PrepareShow();
    QDialog::showEvent(event);
}

void TVXPropertySheet::PrepareShow()
{
    ClearHeaderText();

    // Grow so that every page fits the page area (which stretches with the
    // window). The window starts from its design size on every run, so that
    // showing it again does not creep.
    const QRect designArea = PageAreaDesign();
    // w and h accumulate over the pages, so each page adds only what the earlier ones did not
    // already need. A 500 x 240 page against the 481 x 190 area adds 19 and 50, giving 502 x 360.
    int w = DesignClientWidth;
    int h = DesignClientHeight;
    for (TWizardPage* page : std::as_const(FPages)) {
        const QSize need = page->PageSize();
        const int areaHeight = designArea.height() + (h - DesignClientHeight);
        const int areaWidth = designArea.width() + (w - DesignClientWidth);
        if (areaHeight < need.height())
            h += need.height() - areaHeight;
        if (areaWidth < need.width())
            w += need.width() - areaWidth;
    }
    // The two extra pixels leave a one-pixel margin around the largest page, matching the (1, 1)
    // offset of the page origin below.
    SetClientSize(w + 2, h + 2);
    const QPoint pageOrigin = PageArea().topLeft() + QPoint(1, 1);
    for (TWizardPage* page : std::as_const(FPages))
        page->setGeometry(QRect(pageOrigin, page->PageSize()));

    // Must follow SetClientSize, since centring uses the final width and height.
    if (QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    if (!FPages.isEmpty()) {
        // FCurrentPage is not reset here, so a window shown again with the same pages opens where
        // it was left. DestroyPages is what returns it to 0.
        for (int i = 0; i < FPages.size(); ++i) {
            if (i != FCurrentPage)
                FPages[i]->hide();
        }
        ShowCurrentPage();
    }
    UpdateButtons();
}

void TVXPropertySheet::ShowCurrentPage()
{
    // Needs a non-empty list and a valid FCurrentPage; the callers check for an empty list first.
    TWizardPage* page = FPages[FCurrentPage];
    page->raise();
    page->show();
    SetCaption();
}

void TVXPropertySheet::SetCaption()
{
    if (FPages.isEmpty())
        return;
    // A page's own window title serves as its step name: the first of three pages titled "Network
    // Connections" gives "Network Connections - Step 1 of 3".
    setWindowTitle(FPages[FCurrentPage]->windowTitle() + StepText +
                   QString::number(FCurrentPage + 1) + OfText + QString::number(FPages.size()));
}

// Sets the buttons from the page count and FCurrentPage, so it must run after either changes. It
// disables Next for an empty list but never enables it again: since the constructor runs this with
// no pages, the first page has to enable Next through WizardEnableNext.
void TVXPropertySheet::UpdateButtons()
{
    const int count = int(FPages.size());
    if (count == 0) {
        btnPrev->setEnabled(false);
        btnNext->setEnabled(false);
        FPageArea->setText(EmptySheetText);
        return;
    }
    FPageArea->clear();
    btnPrev->setEnabled(true);
    // A single page has nowhere to go back to and acts as a plain dialog, with OK in place of
    // Finish.
    if (count == 1) {
        btnPrev->setVisible(false);
        btnNext->setText(OkCaption);
        return;
    }
    btnPrev->setVisible(true);
    btnPrev->setEnabled(FCurrentPage > 0);
    btnNext->setText(FCurrentPage == count - 1 ? FinishCaption : NextCaption);
}

void TVXPropertySheet::btnNextClick()
{
    // Cleared before the page changes, so that a page which sends no text does not show its
    // predecessor's.
    ClearHeaderText();
    if (FPages.isEmpty())
        return;
    if (FCurrentPage >= FPages.size() - 1) {
        // The loop runs over a copy, so a page that changes the list while handling the message
        // cannot disturb it. All pages get the message before done() ends the run, so their
        // results are written when the caller gets control back.
        const QList<TWizardPage*> pages = FPages;
        for (TWizardPage* page : pages)
            page->WizardMessage(FFinishMessage);
        done(mrOk);
        return;
    }
    FPages[FCurrentPage]->hide();
    ++FCurrentPage;
    ShowCurrentPage();
    // With pages present this leaves Next's enabled state alone, so whatever the new page sent
    // while being shown stands.
    UpdateButtons();
}

void TVXPropertySheet::btnPrevClick()
{
    ClearHeaderText();
    if (FPages.isEmpty() || FCurrentPage == 0)
        return;
    FPages[FCurrentPage]->hide();
    --FCurrentPage;
    ShowCurrentPage();
    UpdateButtons();
    // The page being left may have disabled Next; that must not block the way forward again.
    // Coming last, this also overrides a state sent while the earlier page was being shown.
    btnNext->setEnabled(true);
}

void TVXPropertySheet::reject()
{
    // Escape and closing the window arrive here. QDialog's own version would end with 0, whereas
    // this gives the same result as the Cancel button.
    done(mrCancel);
}

void TVXPropertySheet::WizardEnableNext(bool enable)
{
    btnNext->setEnabled(enable);
}

void TVXPropertySheet::WizardHeaderText(const QString& text)
{
    FHeaderText->setText(text);
}

void TVXPropertySheet::WizardHeaderImage(const QImage& picture)
{
    QImage box(HeaderPictureSide, HeaderPictureSide, QImage::Format_ARGB32_Premultiplied);
    // Filled with the band's colour so that transparent parts of the picture blend in. A null
    // picture leaves just this plain box, which removes the previous picture.
    box.fill(FHeaderBand->palette().color(QPalette::Window));
    if (!picture.isNull()) {
        QPainter painter(&box);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Stretches the picture to the full square without keeping its proportions. The enclosing
        // block ends the painter before the image is shared below.
        painter.drawImage(box.rect(), picture);
    }
    FHeaderImage = box;
    FHeaderPicture->setPixmap(QPixmap::fromImage(box));
    FHeaderPicture->update();
}
