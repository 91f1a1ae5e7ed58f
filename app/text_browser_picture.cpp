/*
 * Turns rich or plain text into a recorded vector picture for a text browser library, with a modal
 * edit in between when the library passes text. The call-back fills a text document, lets the user
 * change it, writes the result back, measures the layout and paints it into a picture. Sizes pass
 * through three units: layout pixels at 96 to the inch, hundredths of a millimetre for the frame,
 * and device pixels for the viewport. Buffers and pictures handed out are allocated here and come
 * back through the release calls at the end, so allocation and release must stay matched.
 */
#include "app/text_browser_picture.h"

#include "platform/core/user_interaction.h"
#include "platform/ui/window.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Pixels of the layout of a document that has no device of its own.
constexpr double kLayoutDpi = 96.0;
constexpr double kMmPerLayoutPixel = 25.4 / kLayoutDpi;
constexpr int kMaxPictureSize = 32000;

// Computes a * b / c, rounded to the nearest whole number with halves away from zero. A zero
// divisor gives -1, which the scaling below treats as having no size.
int MulDiv(long long a, long long b, long long c) {
    return c == 0 ? -1 : int(std::llround(double(a) * double(b) / double(c)));
}

// Uses the screen of the main window, or the primary screen when there is no such window. Pixels
// and millimetres are replaced together, because only their ratio matters; a screen that reports
// less than one millimetre leaves the default set untouched.
ReferenceDevice MainWindowDevice() {
    const ui::Window* main = ui::mainWindow();
    const QScreen* screen =
        main && main->widget() ? main->widget()->screen() : QGuiApplication::primaryScreen();
    ReferenceDevice device{1920, 1080, 508, 286}; // 96 dots an inch without a screen
    if (screen && screen->physicalSize().width() >= 1 && screen->physicalSize().height() >= 1) {
        device.horizontalPixels = screen->geometry().width();
        device.verticalPixels = screen->geometry().height();
        device.widthMm = int(screen->physicalSize().width());
        device.heightMm = int(screen->physicalSize().height());
    }
    return device;
}

bool EditInModalWindow(QTextDocument& document) {
    const ui::Window* main = ui::mainWindow();
    QDialog dialog(main ? main->widget() : nullptr);
    dialog.setWindowTitle(QStringLiteral("Ostrel CAD"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* editor = new QTextEdit(&dialog);
    editor->setObjectName(QStringLiteral("RichTextEditor"));
    editor->setDocument(&document);
    editor->setMinimumSize(480, 320);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(editor);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    const bool ok = platform::CurrentUserInteraction().RunDialog({&dialog, kRichTextEditorTemplate}) ==
                    platform::DialogResult::Ok;
    // The document belongs to the caller, who reads it after the dialog and its editor are gone,
    // so it is detached first.
    editor->setDocument(nullptr);
    return ok;
}

// The size of what the document draws, in millimetres; empty when it draws nothing.
QSizeF MeasuredSize(const QTextDocument& document) {
    if (document.isEmpty())
        return {};
    return QSizeF(document.idealWidth(), document.size().height()) * kMmPerLayoutPixel;
}

// Matches the new[] with which the call-back allocates the edited document.
void FreeBuffer(unsigned char* buffer) {
    delete[] buffer;
}

void DeletePicture(TextBrowserPicture* picture) {
    delete picture;
}

} // namespace

// On a device 1920 pixels and 508 mm wide, a frame 1000000 wide is 37795 pixels; if the height
// needs fewer, the factor is 2 and the window becomes 500000 wide. A frame without size gives
// factor 0 and returns early, before the divisions by it; its viewport is 1 x 1.
PictureScale ScaleOfPicture(int width, int height, const ReferenceDevice& device) {
    const int px = MulDiv(width, device.horizontalPixels, (long long)device.widthMm * 100);
    const int py = MulDiv(height, device.verticalPixels, (long long)device.heightMm * 100);
    const int n = px > py ? px : py;
    const int k = n <= 0 ? 0 : int(std::ceil(double(n) / kMaxPictureSize));
    if (k == 0)
        return {QSize(0, 0), QSize(1, 1)};
    width /= k;
    height /= k;
    // A device narrower than the factor would divide by zero: one millimetre at least.
    const long long widthMm = std::max(device.widthMm / k, 1), heightMm = std::max(device.heightMm / k, 1);
    return {QSize(width, height), QSize(MulDiv(width, device.horizontalPixels, widthMm * 100),
                                        MulDiv(height, device.verticalPixels, heightMm * 100))};
}

// The document is filled from the buffer if that has content, otherwise from the text, never from
// both. Returns null when both buffer pointers are missing, the user cancels or painting cannot
// start.
extern "C" TextBrowserPicture* CreateEnhMetafileCallback(unsigned char** buffer, unsigned* count,
                                                         std::wstring* text) {
    if (!buffer && !count)
        return nullptr;
    // Either pointer missing counts as no buffer, in and out.
    const bool bufferArguments = buffer && count;
    QTextDocument document;
    if (bufferArguments && *buffer && *count) {
        // The count is in bytes of UTF-8, not in characters. The caller's pointer and count are
        // cleared at once, so after a cancelled edit they are null and 0.
        document.setHtml(QString::fromUtf8(reinterpret_cast<const char*>(*buffer), qsizetype(*count)));
        *buffer = nullptr; // the caller keeps its buffer
        *count = 0;
    } else if (text && !text->empty()) {
        QTextCursor(&document).insertText(QString::fromStdWString(*text));
    }
    if (text) {
        if (!EditInModalWindow(document))
            return nullptr;
        *text = document.toPlainText().toStdWString();
        if (bufferArguments) {
            // The count handed back is again the number of UTF-8 bytes, and no terminating zero is
            // added.
            const QByteArray written = document.toHtml().toUtf8();
            *count = unsigned(written.size());
            *buffer = new unsigned char[std::size_t(written.size())];
            std::memcpy(*buffer, written.constData(), std::size_t(written.size()));
        }
    }
    // Measured after the edit, so the frame fits what the user left in the document.
    const QSizeF box = MeasuredSize(document);
    const int width = int(box.width() * 100), height = int(box.height() * 100);
    auto picture = std::make_unique<TextBrowserPicture>();
    picture->frame = QRect(0, 0, width, height);
    picture->description = QStringLiteral("Ostrel CAD");
    const PictureScale scale = ScaleOfPicture(width, height, MainWindowDevice());
    picture->windowExtent = scale.window;
    picture->viewportExtent = scale.viewport;
    QPainter painter;
    if (!painter.begin(&picture->picture))
        return nullptr;
    // Window and viewport together map the frame's units to device pixels; the drawing below works
    // in window units.
    painter.setWindow(QRect(QPoint(0, 0), scale.window));
    painter.setViewport(QRect(QPoint(0, 0), scale.viewport));
    const QPalette palette = QApplication::palette();
    painter.fillRect(QRect(QPoint(0, 0), scale.window), palette.color(QPalette::Base));
    // An empty document has width 0 and would divide by zero here, so its picture stays without
    // text. For a layout 96 pixels wide, the frame is 2540 units; with shrink factor 1 the scale
    // is 2540 / 96, about 26.46.
    if (!scale.window.isEmpty() && width > 0) {
        // Layout pixels to the window's units: hundredths of a millimetre over the shrink factor.
        const double toWindow = double(scale.window.width()) / (box.width() / kMmPerLayoutPixel);
        painter.scale(toWindow, toWindow);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
        document.documentLayout()->draw(&painter, context);
    }
    // Ends the recording before the picture is handed over.
    painter.end();
    // From here on the library owns the picture and gives it back through deletePicture.
    return picture.release();
}

const TextBrowserRelease& TextBrowserReleaseCalls() {
    // Static, so the address that a library receives stays valid after the registering call has
    // returned.
    static const TextBrowserRelease calls{&FreeBuffer, &DeletePicture};
    return calls;
}
