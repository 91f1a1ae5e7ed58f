/*
 * Checks how a window splits what is dropped on it: local files arrive as a DropFiles message,
 * other data goes to the registered DropTarget. The site window is its own target and records both
 * paths, while a helper sends it synthetic enter and drop events and reports whether they were
 * accepted. One site serves the whole test, so its counts add up from step to step and the order
 * of the offers matters.
 */
#include "platform/ui/drop_target.h"
#include "platform/ui/message.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Keeps the files dropped on it; its target takes data of one format.
class DropSite : public ui::Window, public ui::DropTarget {
public:
    DropSite() {
        attachWidget(new QWidget, "Site");
        ui::acceptDrops(*this, this);
    }
    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override {
        // The file list is copied out of the payload, so the test can read it once the event is
        // over.
        if (m.id == ui::msg::DropFiles)
            if (const auto* drop = ui::payloadAs<ui::DroppedFiles>(m))
                dropped.push_back(drop->files);
        return ui::Window::OnWndMsg(m, result);
    }
    // Answers None whatever the data, so an accepted enter event for x-site data cannot stem from
    // this answer; the Move comes from OnDragOver.
    ui::DropEffect OnDragEnter(const QMimeData&, QPoint) override {
        ++entered;
        return ui::DropEffect::None;
    }
    ui::DropEffect OnDragOver(const QMimeData& data, QPoint) override {
        return data.hasFormat("x-site") ? ui::DropEffect::Move : ui::DropEffect::None;
    }
    void OnDragLeave() override {}
    ui::DropEffect OnDrop(const QMimeData& data, QPoint) override {
        // The bool adds 1 for x-site data and 0 for anything else.
        targetDrops += data.hasFormat("x-site");
        return ui::DropEffect::None;
    }
    std::vector<QStringList> dropped;
    int entered = 0;
    int targetDrops = 0;
};

bool Offer(DropSite& site, const QMimeData& data, QEvent::Type type) {
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDropEvent* event = type == QEvent::Drop ? &drop : &enter;
    // Clears the accepted flag first, so a true result means that the handling of the event set
    // it.
    event->ignore();
    QApplication::sendEvent(site.widget(), event);
    return event->isAccepted();
}

} // namespace

TEST(DropTarget, DesktopFilesArriveAsDropFilesAndOtherDataGoesToTheTarget) {
    DropSite site;
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/d/a.grb"), QUrl("https://example.org/b.grb"),
                   QUrl::fromLocalFile("/d/c d.bmp")});
    EXPECT_TRUE(Offer(site, files, QEvent::DragEnter));
    EXPECT_TRUE(Offer(site, files, QEvent::Drop));
    // Three addresses make one message, which leaves out the remote one and keeps the order and
    // the space in the name.
    ASSERT_EQ(site.dropped.size(), 1u);
    EXPECT_EQ(site.dropped[0], QStringList({"/d/a.grb", "/d/c d.bmp"}));

    QMimeData remoteOnly;
    remoteOnly.setUrls({QUrl("https://example.org/b.grb")});
    EXPECT_FALSE(Offer(site, remoteOnly, QEvent::DragEnter));

    QMimeData own;
    own.setData("x-site", {});
    EXPECT_TRUE(Offer(site, own, QEvent::DragEnter));
    // The remote-only and the x-site enters make 2; had the enter with local files reached
    // OnDragEnter too, this would be 3.
    EXPECT_EQ(site.entered, 2); // the remote addresses were offered to it too
    // The result is not checked because OnDrop answers None; the count shows that the drop
    // arrived.
    Offer(site, own, QEvent::Drop);
    EXPECT_EQ(site.targetDrops, 1);
    QMimeData text;
    text.setText("x");
    EXPECT_FALSE(Offer(site, text, QEvent::DragEnter));
    EXPECT_EQ(site.dropped.size(), 1u);
}
