#pragma once

// The borderless window shown while the program starts.

#include <QWidget>

class TSplashForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DisplayMs = 2500;

    explicit TSplashForm(QWidget* parent = nullptr);

    // How long the start shows the splash: 2500 ms, or less when the
    // environment variable KESTA_SPLASH_MS asks for less (tests, screenshots).
    static int DisplayMilliseconds();

    // Shows the window centred, lets it paint, waits, then closes it.
    void ShowFor(int milliseconds);
};
