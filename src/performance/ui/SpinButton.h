#pragma once

// A pair of small up and down arrow buttons with separate click events, for
// stepping a number in the edit beside it.

#include <QWidget>

class QToolButton;

class TSpinButton : public QWidget
{
    Q_OBJECT

public:
    explicit TSpinButton(QWidget* parent = nullptr);

    QToolButton* UpButton() const { return FUp; }
    QToolButton* DownButton() const { return FDown; }

signals:
    void UpClick();
    void DownClick();

private:
    QToolButton* FUp = nullptr;
    QToolButton* FDown = nullptr;
};
