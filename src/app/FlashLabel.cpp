#include "app/FlashLabel.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

TFlashLabel::TFlashLabel(QWidget* parent)
    : QLabel(parent), OnMessage([this](const QString& text, const QString& caption) {
          QMessageBox::critical(this, caption, text);
      })
{
    FTimer.setInterval(FFlashRate);
    connect(&FTimer, &QTimer::timeout, this, &TFlashLabel::TimerEvent);
}

void TFlashLabel::SetFlashRate(int value)
{
    if (value == FFlashRate)
        return;
    if (value <= 0) {
        if (OnMessage)
            OnMessage(u"Wrong value"_s, u"Error"_s);
        return;
    }
    FFlashRate = value;
    FTimer.setInterval(value);
}

void TFlashLabel::SetActive(bool value)
{
    if (value)
        FTimer.start();
    else
        FTimer.stop();
    FActive = value;
}

void TFlashLabel::StartFlashing()
{
    FTimer.start();
}

void TFlashLabel::StopFlashing()
{
    FTimer.stop();
    FShown = true;
    setVisible(true);
    if (ChangeState)
        ChangeState(this);
}

void TFlashLabel::TimerEvent()
{
    // Tracked here rather than asked of the widget, which reads as hidden
    // until its window is shown.
    FShown = !FShown;
    setVisible(FShown);
    update();
}
