#include "partlist/ui/WizardPage.h"

#include <QShowEvent>

TWizardPage::TWizardPage(QWidget* parent) : QWidget(parent) {}

bool TWizardPage::WizardMessage(int message)
{
    if (message != WZ_FINISH)
        return false;
    WizardFinish();
    return true;
}

TWizardHost* TWizardPage::Host() const
{
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* host = dynamic_cast<TWizardHost*>(w))
            return host;
    }
    return nullptr;
}

QSize TWizardPage::PageSize() const
{
    if (testAttribute(Qt::WA_Resized))
        return size();
    return sizeHint().expandedTo(minimumSize()).expandedTo(QSize(0, 0));
}

void TWizardPage::SendMessage(int message, const QString& text, const QImage& picture)
{
    TWizardHost* host = Host();
    if (host == nullptr)
        return;
    switch (message) {
    case WZ_ENABLE_NEXT:
        host->WizardEnableNext(true);
        break;
    case WZ_DISABLE_NEXT:
        host->WizardEnableNext(false);
        break;
    case WZ_HEADER_TEXT:
        host->WizardHeaderText(text);
        break;
    case WZ_HEADER_IMAGE:
        host->WizardHeaderImage(picture);
        break;
    default:
        break;
    }
}

void TWizardPage::SendNextEnabled(bool enable)
{
    SendMessage(enable ? WZ_ENABLE_NEXT : WZ_DISABLE_NEXT);
}

void TWizardPage::SendHeaderText(const QString& text)
{
    SendMessage(WZ_HEADER_TEXT, text);
}

void TWizardPage::SendHeaderImage(const QImage& picture)
{
    SendMessage(WZ_HEADER_IMAGE, {}, picture);
}

void TWizardPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        PageShow();
}
