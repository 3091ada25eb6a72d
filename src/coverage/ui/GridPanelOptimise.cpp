// Automatic placement on the plan editor widget: the model walks the
// stations; with progress shown the widget repaints after every step, lets
// pending events run and counts the stations tried in a label.

#include "coverage/ui/GridPanel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

namespace {

QString TriedText(int n)
{
    return QStringLiteral("Stations tried: %1").arg(n);
}

} // namespace

QString TGridPanel::OptimiseProgressText() const
{
    return FOptimiseLabel && FOptimiseLabel->isVisible() ? FOptimiseLabel->text() : QString();
}

bool TGridPanel::Optimise(TOptimiseFlags flags, TOptimisePrecision precision, bool showProgress,
                          int& attempts, int& estimate)
{
    if (!showProgress)
        return FModel.Optimise(flags, precision, false, attempts, estimate);

    if (!FOptimiseLabel) {
        FOptimiseLabel = new QLabel(this);
        FOptimiseLabel->setAutoFillBackground(true);
        FOptimiseLabel->setMargin(4);
    }
    FOptimiseLabel->setText(TriedText(1));
    FOptimiseLabel->adjustSize();
    FOptimiseLabel->move(8, 8);
    FOptimiseLabel->show();
    FOptimiseLabel->raise();

    // Events run inside the walk: input to the plan would change the
    // stations under the run's feet, so the editor ignores it meanwhile.
    const bool wasEnabled = viewport()->isEnabled();
    viewport()->setEnabled(false);
    const auto previousEvent = FModel.OnOptimiseEvent;
    QPointer<QLabel> label = FOptimiseLabel;
    FModel.OnOptimiseEvent = [this, label, previousEvent](int n) {
        if (label) {
            // The next station is the one being tried from now on.
            label->setText(TriedText(n + 1));
            label->adjustSize();
        }
        if (previousEvent)
            previousEvent(n);
    };
    FModel.HostProcessMessages = [] { QCoreApplication::processEvents(); };
    const bool result = FModel.Optimise(flags, precision, true, attempts, estimate);
    FModel.HostProcessMessages = nullptr;
    FModel.OnOptimiseEvent = previousEvent;
    viewport()->setEnabled(wasEnabled);
    FOptimiseLabel->hide();
    viewport()->update();
    return result;
}
