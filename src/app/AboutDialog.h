#pragma once

// The about box: version, the maker's web address (a link that opens in the
// user's browser) and the product name.

#include <QDialog>
#include <QLabel>
#include <QUrl>

#include <functional>

// The maker's web address label: red and underlined under the mouse, and a
// click opens its text.
class TLinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLinkLabel(const QString& text, QWidget* parent = nullptr);
    void Highlight(bool on);

signals:
    void LinkClicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

class TdlgAbout : public QDialog
{
    Q_OBJECT

public:
    static const QString WebAddress;

    explicit TdlgAbout(QWidget* parent = nullptr);

    // Opens the link; the desktop's browser unless replaced (tests). A failed
    // open shows nothing.
    std::function<bool(const QUrl&)> UrlOpener;

    TLinkLabel* lblWeb = nullptr;
    QLabel* imgBackground = nullptr;
    QPushButton* btnOk = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WebClick();
};
