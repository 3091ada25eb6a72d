/*
 * Shows a borderless framed picture with a title and holds the caller for a set time. The
 * constructor lays everything out at fixed pixel positions; ShowFor then shows the window, runs a
 * local event loop until a timer ends it, and closes the window.
 */
#include "app/SplashForm.h"

#include "app/KestaArt.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

using namespace Qt::StringLiterals;

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(u"SplashForm"_s);
    setFixedSize(512, 281);

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    panel->setGeometry(rect());

    auto* picture = new QLabel(panel);
    picture->setGeometry(6, 6, 500, 269);
    picture->setScaledContents(true);
    picture->setPixmap(kestaart::CoveragePicture(QSize(500, 269)));

    auto* title = new QLabel(u"Vantorix KESTA Release 1.0"_s, picture);
    title->setObjectName(u"lblTitle"_s);
    title->setAttribute(Qt::WA_TranslucentBackground);
    title->setFont(kestaart::DisplayFont(19));
    title->setStyleSheet(u"color: red; background: transparent;"_s);
    title->adjustSize();
    // The width is right only after adjustSize(); the title then ends 14 pixels inside the
    // picture's right edge.
    title->move(picture->width() - title->width() - 14, 12);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

int TSplashForm::DisplayMilliseconds()
{
    bool ok = false;
    const int requested = qEnvironmentVariableIntValue("KESTA_SPLASH_MS", &ok);
    // Unset, non-numeric, negative and too large values all give the full 2500 ms. 0 is accepted
    // and makes ShowFor skip its wait.
    if (!ok || requested < 0 || requested > DisplayMs)
        return DisplayMs;
    return requested;
}

void TSplashForm::ShowFor(int milliseconds)
{
    show();
    QCoreApplication::processEvents();
    repaint();
    if (milliseconds > 0) {
        // The splash has no behaviour; a local loop keeps it painted meanwhile.
        QEventLoop wait;
        QTimer::singleShot(milliseconds, &wait, &QEventLoop::quit);
        // Blocks until the timer started above quits the loop. Key presses and mouse clicks stay
        // queued meanwhile and are delivered later.
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    close();
}
