/*
 * Opens, paints, zooms, prints and saves small two-coloured pictures through a real main frame,
 * then checks pixels, offsets and files. The fixture builds the frame; Open() hands a saved
 * picture to OpenImageFile and resizes the child frame until the scroll area has the client size a
 * test asked for. Tests drive the view or its document by command ids or direct calls and read the
 * result from State(), a grab of the viewport or the file written. Where a dialog or message is
 * expected, a scripted user interaction is installed before the call that raises it.
 */
#include "frame/frame_host.h"
#include "frame/image_documents.h"
#include "frame/main_frame.h"
#include "library/dib_doc.h"
#include "library/image_view.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/printing.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A picture with a red left half and a blue right half, so that where it lands can be seen.
QImage HalvesPicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    // The whole picture is blue first and the left part is then overwritten, so with an odd width
    // the middle column stays blue: at width 5 only columns 0 and 1 turn red.
    picture.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    return picture;
}

struct PictureViewFixture : ::testing::Test {
    void SetUp() override {
        // Hooks set by an earlier test must not reach this one. The hook set next captures the
        // fixture, which is why TearDown replaces the host again before the fixture's members go.
        GetFrameHost() = FrameHost{};
        GetFrameHost().DocumentManager = [this] { return &documents; };
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->Create());
        ui::setMainWindow(frame.get());
        frame->widget()->resize(1000, 800);
        // In tabbed view the active child fills the area, so Open() could not give it a chosen
        // size.
        Mdi()->mdiArea()->setViewMode(QMdiArea::SubWindowView);
        frame->widget()->show();
    }
    void TearDown() override {
        // The frame goes first, while the main window pointer, the host hook and the document
        // manager it may still use are in place.
        frame.reset();
        ui::setMainWindow(nullptr);
        GetFrameHost() = FrameHost{};
    }
    ui::MdiFrameWindow* Mdi() const { return static_cast<ui::MdiFrameWindow*>(frame.get()); }
    // Opens the picture file in a frame of the given client size; its view.
    CImageView* Open(const QString& path, QSize client) {
        if (!OpenImageFile(path, path, nullptr, true))
            return nullptr;
        // Relies on the frame just opened being the active child.
        auto* child = static_cast<ui::DocChildFrame*>(Mdi()->activeChild());
        auto* view = dynamic_cast<CImageView*>(child->GetView());
        QMdiSubWindow* sub = child->subWindow();
        // The frame's borders are known once it is laid out.
        for (int pass = 0; pass < 3 && view->ScrollArea()->size() != client; ++pass) {
            QApplication::processEvents();
            sub->resize(sub->size() - view->ScrollArea()->size() + client);
        }
        // Delivers what the last resize left pending and paints at once, so that callers read
        // State() after a paint at the final size.
        QApplication::processEvents();
        view->ScrollArea()->viewport()->repaint();
        return view;
    }
    // Grabs the viewport alone, so pixel (0, 0) is the client corner and scroll bars are not in
    // the image.
    QImage Shown(CImageView* view) const { return view->ScrollArea()->viewport()->grab().toImage(); }
    QString Save(const QImage& picture, const QString& name) {
        // QImage picks the format from the suffix. The tests use .bmp here because it is lossless
        // and colours can be compared exactly.
        const QString path = dir.filePath(name);
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    QTemporaryDir dir;
    ui::DocManager documents;
    std::unique_ptr<CMainFrame> frame;
};

} // namespace

TEST_F(PictureViewFixture, ASmallPictureShowsCentredWithoutScrollBars) {
    CImageView* view = Open(Save(HalvesPicture({100, 60}), "small.bmp"), {400, 300});
    ASSERT_NE(view, nullptr);
    const QImage shown = Shown(view);
    ASSERT_EQ(shown.size(), QSize(400, 300));
    // Half of the free space on each side: (400 - 100) / 2 = 150 and (300 - 60) / 2 = 120. The
    // picture thus covers x 150 to 249 and y 120 to 179, and its halves meet at x = 200.
    EXPECT_EQ(view->State().offsetX, 150);
    EXPECT_EQ(view->State().offsetY, 120);
    EXPECT_EQ(QColor(shown.pixel(160, 150)), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(240, 150)), QColor(Qt::blue));
    EXPECT_NE(QColor(shown.pixel(140, 150)), QColor(Qt::red)) << "the band beside the picture is erased";
    // Ten pixels above the picture's top edge, in a column that would be blue inside it.
    EXPECT_NE(QColor(shown.pixel(200, 110)), QColor(Qt::blue));
    EXPECT_FALSE(view->ScrollArea()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view->ScrollArea()->verticalScrollBar()->isVisible());
}

TEST_F(PictureViewFixture, ZoomingKeepsTheCentreAndScrollingStopsAtTheEnds) {
    CImageView* view = Open(Save(HalvesPicture({200, 100}), "plan.bmp"), {400, 300});
    ASSERT_NE(view, nullptr);
    // Sends the command by the view's routing rather than calling a zoom method, and answers
    // whether it was handled.
    const auto run = [view](unsigned id) { return view->OnCmdMsg(id, 0, nullptr, nullptr); };
    // At zoom 4 the picture (800 x 400) is larger than the window; the window's centre stays on
    // the picture's middle, where red meets blue.
    ASSERT_TRUE(run(CImageView::kZoomIn));
    ASSERT_TRUE(run(CImageView::kZoomIn));
    EXPECT_EQ(view->State().zoom, 4.0);
    QScrollBar* across = view->ScrollArea()->horizontalScrollBar();
    EXPECT_TRUE(across->isVisible());
    EXPECT_TRUE(view->ScrollArea()->verticalScrollBar()->isVisible());
    // Read after zooming because the vertical bar takes part of the 400 pixels. If the viewport is
    // left with 385, the range must end at 800 - 385 = 415.
    const int width = view->ScrollArea()->viewport()->width();
    EXPECT_EQ(across->pageStep(), width);
    EXPECT_EQ(across->maximum(), 800 - width);
    QImage shown = Shown(view);
    // The halves meet at x = 200, the middle of the client before the bars appeared. The two
    // samples lie four pixels to either side, which is one picture pixel at this zoom.
    EXPECT_EQ(QColor(shown.pixel(196, 100)), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(204, 100)), QColor(Qt::blue));

    struct Step {
        QAbstractSlider::SliderAction action;
        int offset;
    };
    // The order matters, as each step starts where the one before it stopped. The offset is the
    // slider position negated; a page step at the right end and a single step at the left end must
    // change nothing. A single step is a tenth of the width, at least 1: 38 pixels for a width of
    // 385.
    const Step steps[] = {
        {QAbstractSlider::SliderToMaximum, -(800 - width)},
        {QAbstractSlider::SliderPageStepAdd, -(800 - width)},
        {QAbstractSlider::SliderToMinimum, 0},
        {QAbstractSlider::SliderSingleStepSub, 0},
        {QAbstractSlider::SliderSingleStepAdd, -std::max(1, width / 10)},
    };
    for (const Step& step : steps) {
        // Moves the bar the way a click or key would, so the view has to follow the bar's own
        // signals.
        across->triggerAction(step.action);
        EXPECT_EQ(view->State().offsetX, step.offset) << step.action;
    }
    across->triggerAction(QAbstractSlider::SliderToMaximum);
    shown = Shown(view);
    EXPECT_EQ(QColor(shown.pixel(width - 2, 100)), QColor(Qt::blue)) << "the right end shows";

    ASSERT_TRUE(run(CImageView::kZoomOne));
    shown = Shown(view);
    EXPECT_EQ(view->State().zoom, 1.0);
    // At zoom 1 the 200 x 100 picture fits again, so the bar has to hide and the viewport regains
    // its full width, which the next check reads anew.
    EXPECT_FALSE(across->isVisible());
    EXPECT_EQ(view->State().offsetX, (view->ScrollArea()->viewport()->width() - 200) / 2) << "centred again";
}

TEST_F(PictureViewFixture, PrintingGivesAPageWithThePicture) {
    CImageView* view = Open(Save(HalvesPicture({200, 100}), "plan.bmp"), {400, 300});
    ASSERT_NE(view, nullptr);
    const QString pdf = dir.filePath("printed.pdf");
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    // The handler receives the real print dialog and points its printer at a PDF file, so no
    // printer is needed. It holds pdf by reference, so that string must outlive the scripted
    // service; it is declared earlier for that.
    scripted->SetDialogHandler([&pdf](const platform::DialogRequest& request) {
        auto* dialog = qobject_cast<QPrintDialog*>(request.dialog);
        if (!dialog)
            return platform::DialogResult::Cancel;
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        return platform::DialogResult::Ok;
    });
    platform::ScopedUserInteraction user(std::move(scripted));
    // Ownership has moved into the scope object, so the scripted service is reached through it
    // from here on.
    auto& asked = static_cast<platform::ScriptedUserInteraction&>(user.Service());

    struct Road {
        const char* name;
        std::function<bool()> print;
    };
    auto* picture = static_cast<CDibDoc*>(view->GetDocument());
    const Road roads[] = {
        {"the view as it shows", [view] { return view->OnCmdMsg(CImageView::kPrint, 0, nullptr, nullptr); }},
        {"the picture on its page", [picture] { return picture->PrintPicture(); }},
    };
    for (const Road& road : roads) {
        // Without this the file from the first road would satisfy the existence check of the
        // second.
        QFile::remove(pdf);
        ASSERT_TRUE(road.print()) << road.name;
        EXPECT_EQ(asked.Dialogs().back(), ui::kPrintDialogId) << road.name;
        ASSERT_TRUE(QFile::exists(pdf)) << road.name;
        const QString prefix = dir.filePath("page");
        QProcess pdftoppm;
        // A resolution of 40 keeps the page image small, and -singlefile writes one page to
        // exactly the prefix plus .png, with no page number in the name.
        pdftoppm.start(QStringLiteral("pdftoppm"), {"-r", "40", "-png", "-singlefile", pdf, prefix});
        ASSERT_TRUE(pdftoppm.waitForFinished(30000)) << "pdftoppm (poppler-utils) runs";
        const QImage page(prefix + ".png");
        ASSERT_FALSE(page.isNull()) << road.name;
        int red = 0, blue = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // Each comparison adds 0 or 1. White paper has both channels high and is counted
                // for neither colour, and the margins of 200 and 60 leave out blended pixels along
                // the edges.
                red += c.red() > 200 && c.blue() < 60;
                blue += c.blue() > 200 && c.red() < 60;
            }
        EXPECT_GT(red, 20) << road.name;
        EXPECT_GT(blue, 20) << road.name;
        // The halves may differ by a fifth of their sum: 3000 red and 2800 blue pixels differ by
        // 200 where 1160 is allowed. A picture cut off on one side would exceed this.
        EXPECT_NEAR(red, blue, (red + blue) / 5) << road.name << ": both halves are on the page";
    }
    // A cancelled print dialog prints nothing.
    user.Service();
    static_cast<platform::ScriptedUserInteraction&>(user.Service()).SetDialogHandler({});
    QFile::remove(pdf);
    EXPECT_FALSE(view->Print());
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PictureViewFixture, SavingWritesThePictureInTheFormatItsNameGives) {
    CImageView* view = Open(Save(HalvesPicture({30, 20}), "scan.bmp"), {200, 200});
    ASSERT_NE(view, nullptr);
    auto* picture = static_cast<CDibDoc*>(view->GetDocument());
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    platform::ScopedUserInteraction user(std::move(scripted));
    auto& asked = static_cast<platform::ScriptedUserInteraction&>(user.Service());

    struct Case {
        const char* chosen;
        const char* written; // empty: nothing is written
        const char* format;
    };
    // Creates a regular file called folder, so a path below it cannot be created.
    QFile(dir.filePath("folder")).open(QIODevice::WriteOnly);
    const Case cases[] = {
        {"copy.png", "copy.png", "png"}, {"copy.bmp", "copy.bmp", "bmp"},
        {"bare", "bare.png", "png"},     {"folder/inside.png", "", ""}, // a path under a regular file
        {"copy.notapicture", "", ""},
    };
    for (const Case& c : cases) {
        asked.QueueFile(dir.filePath(c.chosen));
        // Taken before the command, so that a refused save can be shown to raise exactly one
        // message.
        const std::size_t messages = asked.Asked().size();
        // The first character of written is zero for the refused cases, which makes saved false
        // there; the message count is what checks them.
        const bool saved = picture->OnCmdMsg(CDibDoc::kSavePictureAs, 0, nullptr, nullptr) && *c.written &&
                           QFile::exists(dir.filePath(c.written));
        EXPECT_EQ(saved, *c.written != 0) << c.chosen;
        if (!*c.written) {
            EXPECT_EQ(asked.Asked().size(), messages + 1) << c.chosen << ": says why";
            continue;
        }
        QImageReader reader(dir.filePath(c.written));
        // The suffix alone would not do: a reader that cannot decode the content is passed over,
        // so BMP data under a .png name would be reported as bmp.
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.chosen;
        const QImage back = reader.read();
        EXPECT_EQ(back.size(), QSize(30, 20)) << c.chosen;
        EXPECT_EQ(QColor(back.pixel(2, 2)), QColor(Qt::red)) << c.chosen;
    }
    // Saving under another name works as an export, leaving both the document's path and its
    // modified flag as they were.
    EXPECT_EQ(picture->GetPathName(), dir.filePath("scan.bmp")) << "the document keeps its own file";
    EXPECT_FALSE(picture->IsModified());
    // A cancelled chooser writes nothing.
    EXPECT_FALSE(picture->SavePictureAs());
    // The framework's save writes the picture too, and answers whether it did.
    EXPECT_TRUE(picture->OnSaveDocument(dir.filePath("framework.bmp")));
    EXPECT_EQ(QImage(dir.filePath("framework.bmp")).size(), QSize(30, 20));
    EXPECT_FALSE(picture->OnSaveDocument(dir.filePath("folder/x.bmp")));
}

TEST_F(PictureViewFixture, PicturesThatDoNotReadOpenNothing) {
    QByteArray whole;
    {
        QBuffer buffer(&whole);
        buffer.open(QIODevice::WriteOnly);
        HalvesPicture({64, 64}).save(&buffer, "BMP");
    }
    // Shares its bytes with whole until the first write detaches it, so the cut case below still
    // starts from a correct header.
    QByteArray lying = whole;
    // The header claims a picture of 60000 x 60000 pixels.
    const auto put32 = [&lying](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            lying[at + i] = char((value >> (8 * i)) & 0xff);
    };
    put32(18, 60000);
    put32(22, 60000);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"cut.bmp", whole.left(whole.size() / 2)},
        {"lying.bmp", lying},
        {"text.bmp", "BM but nothing else"},
        {"empty.bmp", {}},
    };
    // Answers any message the failed opens raise, so that no real box waits for a user.
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    platform::ScopedUserInteraction user(std::move(scripted));
    for (const Case& c : cases) {
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        // Flushes the bytes to disk before the document opens the file by name.
        file.close();
        CDibDoc document;
        EXPECT_FALSE(document.OnOpenDocument(file.fileName())) << c.name;
        EXPECT_EQ(document.GetPictureSize(), QSize(0, 0)) << c.name;
        EXPECT_FALSE(OpenImageFile(file.fileName(), c.name, nullptr, true)) << c.name;
    }
    // The failed opens must not leave a half-made document registered with the manager.
    EXPECT_TRUE(documents.GetDocuments().empty());
}
