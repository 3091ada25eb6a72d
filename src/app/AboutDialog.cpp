#include "app/AboutDialog.h"

#include "app/KestaArt.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The maker's site; .example can never belong to anybody else.
const QString TdlgAbout::WebAddress = u"http://www.vantorix.example/kesta"_s;

namespace {

QLabel* MakeLabel(const QString& text, QWidget* parent, const QFont& font, const QString& colour)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setStyleSheet(u"background: transparent; color: "_s + colour + u';');
    label->adjustSize();
    return label;
}

QFont SansFont(int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies({u"MS Sans Serif"_s, u"DejaVu Sans"_s});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    Highlight(false);
}

void TLinkLabel::Highlight(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, on ? QColor(Qt::red) : QColor(Qt::cyan));
    setPalette(p);
}

void TLinkLabel::enterEvent(QEnterEvent* event)
{
    Highlight(true);
    QLabel::enterEvent(event);
}

void TLinkLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit LinkClicked();
    QLabel::mousePressEvent(event);
}

TdlgAbout::TdlgAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      UrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(u"dlgAbout"_s);
    setWindowTitle(u"About KESTA"_s);
    setFixedSize(398, 365);

    auto* header = new QWidget(this);
    header->setGeometry(0, 0, 398, 56);
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    header->setPalette(white);
    MakeLabel(u"About KESTA"_s, header, kestaart::DisplayFont(16, true), u"black"_s)->move(12, 6);
    MakeLabel(u"Radio network planning for plants and warehouses"_s, header, SansFont(11, false),
              u"black"_s)
        ->move(24, 32);
    auto* mast = new QLabel(header);
    mast->setPixmap(kestaart::MastPicture(44));
    mast->setGeometry(398 - 52, 6, 44, 44);

    imgBackground = new QLabel(this);
    imgBackground->setObjectName(u"imgBackground"_s);
    imgBackground->setGeometry(0, 56, 400, 300 - 40);
    imgBackground->setScaledContents(true);
    imgBackground->setPixmap(kestaart::CoveragePicture(QSize(400, 300)));
    imgBackground->setMouseTracking(true);
    imgBackground->installEventFilter(this);

    const QString aqua = u"aqua"_s;
    MakeLabel(u"Version"_s, imgBackground, SansFont(16, true), aqua)->move(16, 14);
    MakeLabel(u"1.0"_s, imgBackground, SansFont(16, false), aqua)->move(100, 14);
    MakeLabel(u"Web"_s, imgBackground, SansFont(16, true), aqua)->move(16, 40);
    lblWeb = new TLinkLabel(WebAddress, imgBackground);
    lblWeb->setObjectName(u"lblWeb"_s);
    lblWeb->setFont(SansFont(16, false));
    lblWeb->Highlight(false);
    lblWeb->adjustSize();
    lblWeb->move(100, 40);
    MakeLabel(u"\u00A9 Vantorix. All rights reserved."_s, imgBackground, SansFont(12, false), aqua)
        ->move(16, 68);
    auto* name = MakeLabel(u"KESTA"_s, imgBackground, kestaart::DisplayFont(64), u"red"_s);
    name->move(60, 150);
    QFont trademarkFont;
    trademarkFont.setFamilies({u"Arial"_s, u"Liberation Sans"_s, u"DejaVu Sans"_s});
    trademarkFont.setPixelSize(29);
    trademarkFont.setBold(true);
    MakeLabel(u"\u2122"_s, imgBackground, trademarkFont, u"red"_s)
        ->move(name->geometry().right() + 2, name->y() + 6);

    btnOk = new QPushButton(u"OK"_s, this);
    btnOk->setObjectName(u"btnOk"_s);
    btnOk->setDefault(true);
    btnOk->setGeometry(398 - 88, 365 - 36, 76, 26);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(lblWeb, &TLinkLabel::LinkClicked, this, &TdlgAbout::WebClick);
}

bool TdlgAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgBackground) {
        // Moves over the link itself may reach the picture too; only the
        // picture around the link restores the plain look.
        if (event->type() == QEvent::MouseMove) {
            const QPointF at = static_cast<QMouseEvent*>(event)->position();
            if (!lblWeb->geometry().contains(at.toPoint()))
                lblWeb->Highlight(false);
        } else if (event->type() == QEvent::Enter) {
            lblWeb->Highlight(false);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TdlgAbout::WebClick()
{
    if (UrlOpener)
        UrlOpener(QUrl(lblWeb->text()));
}
