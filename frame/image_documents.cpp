/*
 * Opens raster pictures as MDI documents in two steps: a picture template reads the file into a
 * CDibDoc, then a child frame is made for that document, sized to the picture and placed in the
 * client. OpenImageFile runs both steps and closes the document again when the second fails. No
 * state is kept here: the template is looked up in the application's document manager on each open
 * and registered there the first time.
 */
#include "frame/image_documents.h"

#include "frame/frame_host.h"
#include "library/dib_doc.h"
#include "library/image_view.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/frame_window.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

namespace {

// A class of its own, so that ImageTemplate can tell it by dynamic_cast from the other templates
// in the manager.
class CImageDocTemplate : public ui::DocTemplate {
public:
    explicit CImageDocTemplate(unsigned resourceId)
        : ui::DocTemplate(
              resourceId, QStringLiteral("Picture"), [] { return std::make_unique<CDibDoc>(); },
              [] { return std::make_unique<ui::DocChildFrame>(); },
              [](ui::Document* document) {
                  return std::make_unique<CImageView>(static_cast<CDibDoc*>(document));
              }) {}
};

// The picture template among the application's, made on first use.
CImageDocTemplate* ImageTemplate() {
    ui::DocManager* manager = GetFrameHost().DocumentManager();
    if (!manager)
        return nullptr;
    for (const auto& docTemplate : manager->GetTemplates())
        if (auto* images = dynamic_cast<CImageDocTemplate*>(docTemplate.get()))
            return images;
    auto made = std::make_unique<CImageDocTemplate>(GetFrameHost().DocTemplateId());
    // The plain pointer is taken before the move, which leaves `made` empty and passes ownership
    // to the manager.
    CImageDocTemplate* images = made.get();
    manager->AddDocTemplate(std::move(made));
    return images;
}

} // namespace

QSize ImageFrameSize(QSize picture, QSize client, int frameWidth, int captionHeight) {
    // With a 300 x 200 picture, a frame width of 4 and a caption of 20, the frame wants 312 x 232;
    // in a client of 1000 x 150 it becomes 312 x 150.
    const int width = picture.width() + 2 * frameWidth + 4;
    const int height = picture.height() + captionHeight + 2 * frameWidth + 4;
    return {std::min(width, client.width()), std::min(height, client.height())};
}

CDibDoc* OpenImageDocument(const QString& path, QString* why) {
    CImageDocTemplate* images = ImageTemplate();
    if (!images) {
        if (why)
            *why = QStringLiteral("No picture documents can be opened here.");
        return nullptr;
    }
    // A failed read returns no document to ask afterwards, so the error text is copied out while
    // the callback still has the failed one.
    ui::Document* document = images->ReadDocumentFile(path, [why](const ui::Document& failed) {
        if (why)
            *why = static_cast<const CDibDoc&>(failed).OpenError();
    });
    if (document)
        document->SetTitle(path);
    return static_cast<CDibDoc*>(document);
}

bool CreateImageViewFrame(CDibDoc* document, const QString& title, ui::Window* mdiFrame, bool activate) {
    auto* mdi = dynamic_cast<ui::MdiFrameWindow*>(mdiFrame ? mdiFrame : ui::mainWindow());
    ui::DocTemplate* images = document ? document->GetDocTemplate() : nullptr;
    if (!mdi || !images)
        return false;
    // Taken before the new frame exists, because creating and showing that frame can change which
    // child is active.
    ui::MdiChildWindow* previous = mdi->activeChild();
    const bool maximized = previous && previous->subWindow() && previous->subWindow()->isMaximized();
    ui::DocChildFrame* frame = images->CreateNewFrame(document, false);
    if (!frame)
        return false;
    QMdiSubWindow* sub = frame->subWindow();
    const QStyle* style = sub->style();
    const QSize size = ImageFrameSize(document->GetPictureSize(), mdi->mdiArea()->viewport()->size(),
                                      style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub),
                                      style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub));
    sub->setGeometry(QRect(QPoint(0, 0), size));
    frame->setText(title);
    if (maximized || mdi->mdiArea()->viewMode() == QMdiArea::TabbedView)
        sub->showMaximized();
    else
        sub->show();
    // The previous child is activated first, so that it is the one used just before the new frame.
    // Without `activate` it gets the activation back, and the new frame is activated only when
    // there was no other child.
    if (activate) {
        if (previous)
            mdi->activateChild(previous);
        mdi->activateChild(frame);
    } else {
        mdi->activateChild(previous ? previous : frame);
    }
    return true;
}

CDibDoc* OpenImageFile(const QString& path, const QString& title, ui::Window* mdiFrame, bool activate) {
    QString why;
    CDibDoc* document = OpenImageDocument(path, &why);
    if (!document) {
        // Both values go into one arg call, so a "%2" inside the path is not taken for the place
        // of the reason.
        platform::ShowMessageBox(QStringLiteral("The picture \"%1\" cannot be opened: %2").arg(path, why),
                                 QString(), platform::MessageButtons::Ok, platform::MessageIcon::Error);
        return nullptr;
    }
    // A document without a frame would have no window to close it from, so it is closed here. This
    // failure shows no message, unlike a failed read.
    if (!CreateImageViewFrame(document, title, mdiFrame, activate)) {
        document->OnCloseDocument();
        return nullptr;
    }
    return document;
}
