#pragma once
// Raster images opened as MDI documents of their own, through a picture template made on first
// use among the application's templates.

#include <QSize>
#include <QString>

class CDibDoc;
namespace ui {
class Window;
}

// The picture document of the file, without a frame; null when it cannot be read (`why` then
// says why) or the application has no document manager.
CDibDoc* OpenImageDocument(const QString& path, QString* why = nullptr);
// The document's frame in the MDI client, sized to the picture and cut to the client; shown
// active, or behind the active child. True when made.
bool CreateImageViewFrame(CDibDoc* document, const QString& title, ui::Window* mdiFrame, bool activate);
// Both; a file that cannot be read gives a message saying why. The document shown, null when it
// was not.
CDibDoc* OpenImageFile(const QString& path, const QString& title, ui::Window* mdiFrame, bool activate);
// A picture's frame size: the picture plus the frame's borders and caption, cut to the client.
QSize ImageFrameSize(QSize picture, QSize client, int frameWidth, int captionHeight);
