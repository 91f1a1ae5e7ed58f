/*
 * Forwards the three printing calls to functions looked up by name in a shared module, and shows a
 * message box when they are not to be had. Module() loads the library on first use and keeps the
 * table of pointers and the error text; the public calls test their pointer in it and otherwise
 * end in CannotPrint(), which gives false.
 */
#include "platform/ui/printing.h"

#include "platform/core/program_folder.h"
#include "platform/core/shared_library.h"
#include "platform/core/user_interaction.h"

#include <QGuiApplication>

namespace ui {

namespace {

constexpr char kPrintingModule[] = "OstrelPrinting.so";

// The printing module's entry points, loaded on the first print; all null when it cannot be loaded.
struct PrintingModule {
    bool (*paintOnPrinter)(QPrinter&, const PagePainter&) = nullptr;
    bool (*printPage)(QWidget*, const PagePainter&) = nullptr;
    bool (*previewPage)(QWidget*, const PagePainter&) = nullptr;
    QString error;
};

const PrintingModule& Module() {
    // A static local is initialised once, so a failed load is remembered as well: later calls show
    // the same message without a new attempt.
    static const PrintingModule module = [] {
        PrintingModule entries;
        const platform::SharedLibrary library = platform::SharedLibrary::Load(
            platform::AppendProgramPath(QString::fromLatin1(kPrintingModule)), &entries.error);
        // The cast takes its type from the field, but nothing checks it against the module's
        // function: a changed signature has to change on both sides.
        entries.paintOnPrinter =
            reinterpret_cast<decltype(entries.paintOnPrinter)>(library.Symbol("OstrelPaintOnPrinter"));
        entries.printPage = reinterpret_cast<decltype(entries.printPage)>(library.Symbol("OstrelPrintPage"));
        entries.previewPage =
            reinterpret_cast<decltype(entries.previewPage)>(library.Symbol("OstrelPreviewPage"));
        // All or nothing: one missing symbol drops the other two, so the module is never half
        // usable. The error text is carried over for the message.
        if (!entries.paintOnPrinter || !entries.printPage || !entries.previewPage)
            entries = {nullptr, nullptr, nullptr, entries.error};
        return entries;
    }();
    return module;
}

// Says that nothing can be printed, and why.
bool CannotPrint() {
    const QString why = Module().error.isEmpty() ? QString() : QStringLiteral("\n") + Module().error;
    platform::ShowMessageBox(QStringLiteral("Cannot load module %1").arg(QLatin1String(kPrintingModule)) +
                                 why,
                             QGuiApplication::applicationDisplayName(), platform::MessageButtons::Ok,
                             platform::MessageIcon::Error);
    return false;
}

} // namespace

bool PaintOnPrinter(QPrinter& printer, const PagePainter& paint) {
    return Module().paintOnPrinter ? Module().paintOnPrinter(printer, paint) : CannotPrint();
}

bool PrintPage(QWidget* owner, const PagePainter& paint) {
    return Module().printPage ? Module().printPage(owner, paint) : CannotPrint();
}

bool PreviewPage(QWidget* owner, const PagePainter& paint) {
    return Module().previewPage ? Module().previewPage(owner, paint) : CannotPrint();
}

} // namespace ui
