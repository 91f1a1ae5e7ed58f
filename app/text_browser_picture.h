#pragma once
// The call-back that text browser libraries get: rich text or plain text becomes a recorded vector
// picture, after the user edits it when plain text is given.

#include "app/text_browser_library.h"

#include <QPicture>
#include <QRect>
#include <QSize>
#include <QString>

struct TextBrowserPicture {
    QPicture picture;
    QRect frame; // hundredths of a millimetre
    QString description;
    QSize windowExtent;
    QSize viewportExtent;
};

// The reference device's size in pixels and millimetres, as the picture's scaling reads it.
struct ReferenceDevice {
    int horizontalPixels = 0;
    int verticalPixels = 0;
    int widthMm = 0;
    int heightMm = 0;
};

// The window and viewport extents of a picture whose frame is width x height (hundredths of a
// millimetre) on the device: the frame shrinks by the least whole factor that keeps its size in
// pixels within 32000.
struct PictureScale {
    QSize window;
    QSize viewport;
};
PictureScale ScaleOfPicture(int width, int height, const ReferenceDevice& device);

extern "C" TextBrowserPicture* CreateEnhMetafileCallback(unsigned char** buffer, unsigned* count,
                                                         std::wstring* text);
const TextBrowserRelease& TextBrowserReleaseCalls();

// The modal editor of the call-back: the dialog the user-interaction service runs.
inline constexpr unsigned kRichTextEditorTemplate = 4711;
