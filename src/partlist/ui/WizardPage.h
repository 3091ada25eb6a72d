#pragma once

// The page protocol of the wizard window: a page never knows the class of the
// window that hosts it. It tells its host when Next may be pressed and what the
// header shows; the host tells every page when Finish was pressed.
//
// The message numbers are the ones the protocol has always used; only the host's
// finish message is passed around as a number (a host is given the number it
// sends when Finish is pressed, and a page reacts to WZ_FINISH only).

#include <QImage>
#include <QString>
#include <QWidget>

inline constexpr int WZ_FINISH = 0x8190;       // host -> every page: store your choices
inline constexpr int WZ_ENABLE_NEXT = 0x8191;  // page -> host: Next / Finish may be pressed
inline constexpr int WZ_DISABLE_NEXT = 0x8192; // page -> host: Next / Finish may not be pressed
inline constexpr int WZ_HEADER_TEXT = 0x8193;  // page -> host: show this header text
inline constexpr int WZ_HEADER_IMAGE = 0x8194; // page -> host: show this header picture

// What a page may tell the window it lives in. The wizard window implements it;
// so can any dialog that shows a page on its own (its OK button then stands in
// for Next, and it calls the page's WizardMessage(WZ_FINISH) on OK).
class TWizardHost
{
public:
    virtual ~TWizardHost() = default;

    virtual void WizardEnableNext(bool enable) = 0;            // WZ_ENABLE_NEXT / _DISABLE_
    virtual void WizardHeaderText(const QString& text) = 0;    // WZ_HEADER_TEXT
    virtual void WizardHeaderImage(const QImage& picture) = 0; // WZ_HEADER_IMAGE
};

// Base of every wizard page: a borderless widget whose window title is the
// page's caption (the host shows it in its own caption) and whose size is the
// room it needs. A page sends its header and one Next message from PageShow()
// and the Next message again after every change of its input.
class TWizardPage : public QWidget
{
    Q_OBJECT

public:
    explicit TWizardPage(QWidget* parent = nullptr);

    // A message from the host, sent synchronously. Returns whether the page
    // handled it; WZ_FINISH runs WizardFinish().
    virtual bool WizardMessage(int message);

    // The window this page talks to: the nearest enclosing widget that is a
    // host, or none while the page stands alone (messages then go nowhere).
    TWizardHost* Host() const;

    // The size the host makes room for: the size the page was given, or its
    // size hint when it was never sized.
    QSize PageSize() const;

protected:
    // The page became visible (not sent again when the host is merely restored).
    virtual void PageShow() {}
    // The user pressed Finish: write the choices where the creator wants them.
    virtual void WizardFinish() {}

    // Page -> host messages, by number or by name.
    void SendMessage(int message, const QString& text = {}, const QImage& picture = {});
    void SendNextEnabled(bool enable);
    void SendHeaderText(const QString& text);
    void SendHeaderImage(const QImage& picture);

    void showEvent(QShowEvent* event) override;
};
