#pragma once

// A label that blinks: while its timer runs, every tick shows or hides it.

#include <QLabel>
#include <QTimer>

#include <functional>

class TFlashLabel : public QLabel
{
    Q_OBJECT

public:
    using TMessageEvent = std::function<void(const QString& text, const QString& caption)>;

    // Shown with its parent, like any label; the timer starts stopped.
    explicit TFlashLabel(QWidget* parent = nullptr);

    void SetFlashRate(int value);
    int GetFlashRate() const { return FFlashRate; }
    void SetActive(bool value);
    bool GetActive() const { return FActive; }
    void StartFlashing();
    void StopFlashing();
    void TimerEvent();
    bool IsFlashing() const { return FTimer.isActive(); }

    // Raised by StopFlashing with the label as sender.
    std::function<void(QObject* sender)> ChangeState;
    // "Wrong value" for a flash rate of 0 or less; an error box unless replaced.
    TMessageEvent OnMessage;

private:
    QTimer FTimer;
    int FFlashRate = 100;
    bool FActive = false;
    bool FShown = true;
};
