#pragma once

// The wizard window: shows a sequence of pages one at a time under a header
// (text and picture), counts the steps in its caption and offers Back, Next /
// Finish and Cancel. It knows its pages only as TWizardPage; the pages know it
// only as a TWizardHost.
//
// Ownership: the caller creates the pages and frees them. AddPage makes the
// window their parent for display only; DestroyPages and the destructor hand
// them back (unparented), so the window never deletes a page.

#include "partlist/ui/WizardPage.h"

#include <QDialog>
#include <QList>
#include <QRect>

class QFrame;
class QLabel;
class QPushButton;

class TVXPropertySheet : public QDialog, public TWizardHost
{
    Q_OBJECT

public:
    // Results of a run (the dialog's result code).
    static constexpr int mrOk = 1;     // finished: every page was sent the finish message
    static constexpr int mrCancel = 2; // cancelled or closed: no page was told

    // The room the window has before any page makes it grow.
    static constexpr int DesignClientWidth = 483;
    static constexpr int DesignClientHeight = 310;

    explicit TVXPropertySheet(int finishMessage = WZ_FINISH, QWidget* parent = nullptr);
    ~TVXPropertySheet() override;

    // -1 for no page; otherwise adopts the page (borderless, hidden until its
    // turn), appends it and returns the new page count.
    int AddPage(TWizardPage* page);
    // Empties the page list (the pages are not freed) and goes back to page 0.
    void DestroyPages();
    void UpdateButtons();

    const QList<TWizardPage*>& Pages() const { return FPages; }
    int CurrentPage() const { return FCurrentPage; }
    int FinishMessage() const { return FFinishMessage; }

    // What the header shows (for the pages' tests and the window's own).
    QString HeaderText() const;
    QImage HeaderImage() const;
    // The rectangle pages are placed in, in the window's client coordinates.
    QRect PageArea() const;

    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnCancel = nullptr;

    // TWizardHost
    void WizardEnableNext(bool enable) override;
    void WizardHeaderText(const QString& text) override;
    void WizardHeaderImage(const QImage& picture) override;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum Anchor
    {
        akLeft = 1,
        akTop = 2,
        akRight = 4,
        akBottom = 8
    };
    struct TAnchored
    {
        QWidget* widget;
        QRect design; // at the design client size
        int anchors;
    };

    void Place(QWidget* widget, const QRect& design, int anchors);
    void SetClientSize(int width, int height);
    QRect PageAreaDesign() const;
    void PrepareShow();
    void ShowCurrentPage();
    void SetCaption();
    void ClearHeaderText();
    void btnNextClick();
    void btnPrevClick();
    void ForgetPage(const TWizardPage* page);

    QList<TWizardPage*> FPages; // not owned
    int FCurrentPage = 0;
    int FFinishMessage;

    QList<TAnchored> FAnchored;
    QWidget* FHeaderBand = nullptr;
    QLabel* FHeaderText = nullptr;
    QLabel* FHeaderPicture = nullptr;
    QImage FHeaderImage;
    QLabel* FPageArea = nullptr;
};
