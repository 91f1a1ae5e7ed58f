#include "platform/ui/printing.h"

#include "platform/core/user_interaction.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace ui {

bool PaintOnPrinter(QPrinter& printer, const PagePainter& paint) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the printable area's corner.
    paint(painter, QRect(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size()));
    return painter.end();
}

bool PrintPage(QWidget* owner, const PagePainter& paint) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, owner);
    if (platform::CurrentUserInteraction().RunDialog({&dialog, kPrintDialogId}) != platform::DialogResult::Ok)
        return false;
    return PaintOnPrinter(printer, paint);
}

bool PreviewPage(QWidget* owner, const PagePainter& paint) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, owner);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* target) { PaintOnPrinter(*target, paint); });
    return platform::CurrentUserInteraction().RunDialog({&dialog, kPrintPreviewDialogId}) ==
           platform::DialogResult::Ok;
}

} // namespace ui
