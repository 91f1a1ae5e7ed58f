#pragma once
// The framework's printing: the print and preview dialogs run through the user-interaction
// service, so tests and batch runs answer them; the caller paints each page it is handed. The
// dialogs sit in a module beside the program, loaded on the first print; when it cannot be loaded
// each call says so in a message and gives false.

#include <QRect>

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace ui {

// Ids by which the service sees the two dialogs: the commands that open them.
inline constexpr unsigned kPrintDialogId = 57607;
inline constexpr unsigned kPrintPreviewDialogId = 57609;

// Paints one page: the painter is open on the printer, `page` the printable area in device
// pixels of the printer's resolution.
using PagePainter = std::function<void(QPainter& painter, const QRect& page)>;

// The print dialog, then the page on the chosen printer. False when cancelled or the printer
// could not be opened.
bool PrintPage(QWidget* owner, const PagePainter& paint);
// The preview dialog over the page; it may print from there.
bool PreviewPage(QWidget* owner, const PagePainter& paint);
// The page on a printer already set up (a file printer in batch runs and tests).
bool PaintOnPrinter(QPrinter& printer, const PagePainter& paint);

} // namespace ui
