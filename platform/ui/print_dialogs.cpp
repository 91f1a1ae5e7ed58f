// The printing module: the print and preview dialogs over Qt PrintSupport, which the program
// loads only when something is printed (platform/ui/printing.cpp).
#include "platform/ui/printing.h"

#include "platform/core/user_interaction.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

using ui::PagePainter;

extern "C" {

bool OstrelPaintOnPrinter(QPrinter& printer, const PagePainter& paint) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the printable area's corner.
    paint(painter, QRect(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size()));
    return painter.end();
}

bool OstrelPrintPage(QWidget* owner, const PagePainter& paint) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, owner);
    if (platform::CurrentUserInteraction().RunDialog({&dialog, ui::kPrintDialogId}) !=
        platform::DialogResult::Ok)
        return false;
    return OstrelPaintOnPrinter(printer, paint);
}

bool OstrelPreviewPage(QWidget* owner, const PagePainter& paint) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, owner);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* target) { OstrelPaintOnPrinter(*target, paint); });
    return platform::CurrentUserInteraction().RunDialog({&dialog, ui::kPrintPreviewDialogId}) ==
           platform::DialogResult::Ok;
}

} // extern "C"
