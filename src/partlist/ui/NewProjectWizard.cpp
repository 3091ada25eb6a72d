/*
 * Loads the catalogue's product lines, runs two wizard pages over them and turns the choices into
 * a result. The pages share state by pointer: the second reads the first one's network type and
 * works on the caller's list, which is then used to look up the default radii.
 */
#include "partlist/ui/NewProjectWizard.h"

#include "partlist/DataUnit.h"
#include "partlist/ui/PropertySheet.h"
#include "partlist/ui/RFSelection.h"
#include "partlist/ui/TermSelection.h"

#include <QMessageBox>

#include <memory>

namespace {

// The New command asks for device product lines only.
constexpr int DeviceProductLines = 1;

} // namespace

TNewProjectResult RunNewProjectWizard(TDataModule1& data, TMyList& productLines, QWidget* window,
                                      const TNewProjectHooks& hooks)
{
    TNewProjectResult result;
    if (!data.LoadProductLines(productLines, DeviceProductLines)) {
        if (hooks.OnMessage) {
            hooks.OnMessage(SearchLDPErrorText, NewProjectErrorCaption);
        } else {
            QMessageBox box(QMessageBox::NoIcon, NewProjectErrorCaption, SearchLDPErrorText,
                            QMessageBox::Ok, window);
            box.exec();
        }
        result.Outcome = TNewProjectOutcome::CatalogError;
        return result;
    }

    // The pages are declared before the window so that they outlive it; the
    // window hands them back (unparented) when it is freed.
    auto rfPage = std::make_unique<Tpp_RFSelection>();
    auto termPage = std::make_unique<Tpp_TermSelection>(&productLines, &rfPage->NetworkType);
    auto sheet = std::make_unique<TVXPropertySheet>(WZ_FINISH, window);
    sheet->AddPage(rfPage.get());
    sheet->AddPage(termPage.get());

    const int modalResult = hooks.OnRun ? hooks.OnRun(*sheet) : sheet->exec();
    // The pages survive this call, since the unique_ptrs own them; rfPage is still read below.
    sheet->DestroyPages();
    // The result was created as Cancelled, so nothing has to be set here.
    if (modalResult != TVXPropertySheet::mrOk)
        return result;

    result.Outcome = TNewProjectOutcome::Finished;
    result.NetworkType = rfPage->NetworkType;
    // Radii that cannot be read do not undo the Finish: the outcome stays Finished and only
    // RaysRead tells the caller.
    result.RaysRead = data.GetDefaultRays(&productLines, result.MinRay, result.MaxRay);
    return result;
}
