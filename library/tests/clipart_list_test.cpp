/*
 * Checks the list of drawings and pictures that the library browser shows for a folder. The first
 * tests call the rules directly: file kinds, the style table, sort order, labels and the making of
 * one thumbnail. The later ones open a real view inside a recording main window, where rows appear
 * at once with standard images and the thumbnails arrive from background work while events are
 * processed. They therefore wait for the list to settle before they look at images, and read the
 * requests the main window has collected.
 */
#include "browser_test_windows.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/ca_list_ctrl.h"
#include "library/clipart_view.h"
#include "library/document_properties.h"
#include "platform/core/thread.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_update.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThreadPool>

#include <sys/stat.h>

#include <algorithm>

namespace {

const QString kSample = QStringLiteral(OSTREL_SAMPLE_DIR "/Fasteners/Bolt plate.grb");
// A valid drawing whose one page has nothing on it; its thumbnail is the NoBitmap image and not
// the one for a damaged file.
const QByteArray kEmptyPage =
    "OSTREL-GRB\nversion 1\nnext-id 1\nvariables 0\npages 1\npage \"S\" 100 100 0\nend\n";

// The picture is twice as wide as high, so a square thumbnail leaves empty bands above and below
// it. The format is given apart from the name, which lets a test store a PNG under the name of a
// drawing.
void SavePicture(const QString& path, QColor colour = Qt::red, const char* format = "BMP") {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(path, format));
}

// The plain green lets a test tell by one pixel whether a thumbnail came from the icon file or
// from the page.
void SaveIcon(const QString& path) {
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    ASSERT_TRUE(icon.save(path, "ICO"));
}

// A ".bmp" whose header claims 60000 x 60000 pixels over a few bytes of data.
QByteArray HugeBmpHeader() {
    // The 54 bytes are the 14-byte file header and the 40-byte info header of a BMP.
    QByteArray bmp(54, '\0');
    // Writes the lowest byte first, as the format wants: 60000 is 0xEA60 and becomes 60 EA 00 00.
    auto put = [&](int at, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp[at + i] = char((value >> (8 * i)) & 0xff);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, 54 + 16, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    // At 24 bits a pixel, 60000 by 60000 would need 10.8 billion bytes, while 16 follow the
    // header. A reader that reserved memory by the header alone would ask for all of it.
    put(18, 60000, 4);
    put(22, 60000, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    return bmp + QByteArray(16, '\x7f');
}

// Events must run during the wait, or thumbnails from the background would not reach the list.
// After five seconds it gives up without failing, so the checks that follow have to notice.
template <class Done> void WaitFor(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

TEST(ClipartList, FileKindsAndThumbnailSizes) {
    // The kind comes from the extension alone, in either case: 5 for drawings, 8 for pictures, 0
    // for files the list leaves out. The dot must be in the last path part, so "/l/x.y/grb" has no
    // extension, while the bare "/l/.grb" counts as a drawing.
    const struct {
        const char* path;
        int kind;
    } kinds[] = {
        {"/l/a.grb", 5}, {"/l/a.GRB", 5},     {"/l/a.bmp", 8},   {"/l/a.BMF", 8},
        {"/l/a.wmf", 8}, {"/l/a.Emf", 8},     {"/l/a.png", 0},   {"/l/a.txt", 0},
        {"/l/grb", 0},   {"/l/a.grb.txt", 0}, {"/l/x.y/grb", 0}, {"/l/.grb", 5},
    };
    for (const auto& c : kinds)
        EXPECT_EQ(GetFileKind(c.path), c.kind) << c.path;
    // Styles run from 0 to 5; a number on either side of that range gives -1 and not a default
    // size.
    const int sizes[][2] = {{0, 64}, {1, 32}, {2, 16}, {3, 16}, {4, 16}, {5, 128}, {6, -1}, {-1, -1}};
    for (const auto& [style, size] : sizes)
        EXPECT_EQ(GetThumbnailSize(style), size) << style;
}

TEST(ClipartList, TheStyleTable) {
    using S = ui::ListCtrl::Style;
    // The command cannot be computed from the style: 0 to 4 run from 2141 to 2145, but 5 has 2139.
    const struct {
        int style;
        unsigned command;
        S view;
        bool borderSelect;
    } styles[] = {
        {0, 2141, S::LargeIcons, true}, {1, 2142, S::LargeIcons, false}, {2, 2143, S::SmallIcons, false},
        {3, 2144, S::List, false},      {4, 2145, S::Details, false},    {5, 2139, S::LargeIcons, true},
    };
    for (const auto& c : styles) {
        const ClipartStyle* style = FindClipartStyle(c.style);
        ASSERT_NE(style, nullptr) << c.style;
        EXPECT_EQ(style->command, c.command);
        EXPECT_EQ(style->viewType, c.view) << c.style;
        EXPECT_EQ(style->borderSelect, c.borderSelect) << c.style;
        // Compares addresses: both lookups must lead to the same entry of one table.
        EXPECT_EQ(FindClipartStyleByCommand(c.command), style);
    }
    EXPECT_EQ(FindClipartStyle(6), nullptr);
    // 2140 lies between two commands in use and must not be taken for either.
    EXPECT_EQ(FindClipartStyleByCommand(2140), nullptr);
}

TEST(ClipartList, TheOrderIsUpFoldersThenFilesByExtensionAndNumberedName) {
    // Extensions decide before names, so z.bmp comes ahead of part2.grb. Within one extension
    // digits compare as numbers: 2 is before 10, although as text "10" would come first.
    const std::vector<ClipartItem> sorted{
        {"..", ClipartItem::Up},
        {"B", ClipartItem::SubFolder},
        {"a", ClipartItem::SubFolder}, // ordinal: upper case first
        {"/l/z.bmp", ClipartItem::Picture},
        {"/l/part2.grb", ClipartItem::Drawing},
        {"/l/part10.grb", ClipartItem::Drawing},
        {"/l/q.wmf", ClipartItem::Picture},
    };
    // Starts from the exact reverse, so a comparison that called everything equal would leave the
    // stable sort with the wrong order.
    std::vector<ClipartItem> items(sorted.rbegin(), sorted.rend());
    std::stable_sort(items.begin(), items.end(),
                     [](const ClipartItem& a, const ClipartItem& b) { return CompareItems(a, b) < 0; });
    for (std::size_t i = 0; i < sorted.size(); ++i)
        EXPECT_EQ(items[i].path, sorted[i].path) << i;
    // A strict weak order: never first both ways, equal names equal both ways.
    std::vector<ClipartItem> all = sorted;
    // These add a name already present in another folder and two files without an extension, the
    // pairs where a comparison could fall back on the path.
    all.push_back({"/m/part2.grb", ClipartItem::Drawing});
    all.push_back({"/m/noext", ClipartItem::Drawing});
    all.push_back({"/n/noext", ClipartItem::Drawing});
    // Only the sign of a comparison counts, so both results are reduced to -1, 0 or 1 before they
    // are compared.
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (const ClipartItem& a : all)
        for (const ClipartItem& b : all)
            EXPECT_EQ(sign(CompareItems(a, b)), -sign(CompareItems(b, a)))
                << a.path.toStdString() << " / " << b.path.toStdString();
    // The folder plays no part in the order: the same name in /m and /l is equal.
    EXPECT_EQ(CompareItems({"/m/part2.grb", 5}, {"/l/part2.grb", 5}), 0);
    EXPECT_EQ(CompareItems({"/m/noext", 5}, {"/n/noext", 5}), 0);
}

TEST(ClipartList, LabelsDropTheLastExtensionUnlessShown) {
    // Only the last extension goes, so "part.rev.grb" keeps ".rev". A name that is nothing but an
    // extension leaves an empty label.
    const struct {
        const char* path;
        bool extensions;
        const char* label;
    } cases[] = {
        {"/l/part.rev.grb", false, "part.rev"},
        {"/l/part.rev.grb", true, "part.rev.grb"},
        {"/l/plain", false, "plain"},
        {"/l/.grb", false, ""},
        {"/l/x.bmp", true, "x.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClipartItemLabel(c.path, c.extensions), c.label) << c.path;
}

TEST(ClipartList, TheThumbnailOfWhatAFileHas) {
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(name); };
    ASSERT_TRUE(QFile::copy(kSample, at("page.grb")));
    Touch(at("empty.grb"), kEmptyPage);
    // The text announces seven pages and then ends, so it starts like a drawing but cannot be read
    // as one.
    Touch(at("damaged.grb"), "OSTREL-GRB\nversion 1\nnext-id 1\npages 7\n");
    // A valid image under the name of a drawing: the extension decides how it is read, so it must
    // not be shown as a picture.
    SavePicture(at("foreign.grb"), Qt::red, "PNG");
    Touch(at("iconed.grb"), "not a drawing");
    SaveIcon(at("iconed.ico"));
    ASSERT_TRUE(QFile::copy(kSample, at("drawn.grb")));
    SaveIcon(at("drawn.ico"));
    SavePicture(at("red.bmp"));
    Touch(at("bad.bmp"), "BM not really");
    Touch(at("huge.bmp"), HugeBmpHeader());
    Touch(at("meta.wmf"), "\xd7\xcd\xc6\x9a");
    Touch(at("meta.emf"), "emf");
    Touch(at("image.bmf"), "bmf");
    // Opening a pipe for reading waits until someone writes to it. A thumbnail maker that simply
    // opened this one would hang, and the test with it.
    ASSERT_EQ(mkfifo(at("pipe.grb").toLocal8Bit().constData(), 0600), 0);

    constexpr int picture = -1; // a rendered thumbnail rather than a standard image
    // Drawings and pictures fail differently: an unreadable drawing gets the Drawing image, an
    // unreadable picture gets BadPicture. A drawing that reads well but shows nothing gets
    // NoBitmap.
    const struct {
        const char* name;
        int size;
        int image;
    } cases[] = {
        {"page.grb", 64, picture},
        {"page.grb", 16, picture},
        {"empty.grb", 32, clipart_image::NoBitmap},
        {"damaged.grb", 32, clipart_image::Drawing},
        {"foreign.grb", 64, clipart_image::Drawing},
        {"iconed.grb", 32, picture},  // the icon file beside it at 32 and 16
        {"iconed.grb", 128, picture}, // no stored image: the icon file at any size
        {"drawn.grb", 64, picture},   // the page, not the icon file
        {"missing.grb", 32, clipart_image::Drawing},
        {"pipe.grb", 32, clipart_image::Drawing},
        {"red.bmp", 64, picture},
        {"bad.bmp", 64, clipart_image::BadPicture},
        {"huge.bmp", 64, clipart_image::BadPicture},
        {"meta.wmf", 32, clipart_image::BadPicture},
        {"meta.emf", 32, clipart_image::BadPicture},
        {"image.bmf", 32, clipart_image::BadPicture},
    };
    for (const auto& c : cases) {
        const ThumbnailQueue::Answer answer = MakeClipartThumbnail(at(c.name), GetFileKind(c.name), c.size);
        if (c.image == picture) {
            EXPECT_FALSE(answer.image.isNull()) << c.name << " at " << c.size;
            // The thumbnail is the full square asked for, even when the picture is not square.
            EXPECT_EQ(answer.image.size(), QSize(c.size, c.size)) << c.name;
        } else {
            EXPECT_TRUE(answer.image.isNull()) << c.name;
            EXPECT_EQ(answer.standardImage, c.image) << c.name << " at " << c.size;
        }
    }
    // The icon file at 64 would be a scaled-up icon: the page is drawn instead.
    const QImage icon = MakeClipartThumbnail(at("iconed.grb"), 5, 32).image;
    EXPECT_EQ(icon.pixelColor(16, 16), QColor(Qt::green));
    // At 64 the centre must not be green although drawn.ico lies beside the drawing.
    EXPECT_NE(MakeClipartThumbnail(at("drawn.grb"), 5, 64).image.pixelColor(32, 32), QColor(Qt::green));
}

TEST(ClipartList, TheTransparentColourOfRenderedThumbnails) {
    QTemporaryDir dir;
    // One colour, 1, 11, 111, stands for transparent in a rendered thumbnail. The second picture
    // differs by one step of blue and must stay opaque, so the match is exact.
    SavePicture(dir.filePath("key.bmp"), QColor(1, 11, 111));
    SavePicture(dir.filePath("near.bmp"), QColor(1, 11, 112));
    const QImage key = MakeClipartThumbnail(dir.filePath("key.bmp"), 8, 32).image;
    const QImage near = MakeClipartThumbnail(dir.filePath("near.bmp"), 8, 32).image;
    // At 32 the 40 by 20 picture becomes 32 by 16 and fills rows 8 to 23, so row 16 is inside it
    // and row 1, tested below, is in the empty band.
    EXPECT_EQ(qAlpha(key.pixel(16, 16)), 0);
    EXPECT_EQ(near.pixelColor(16, 16), QColor(1, 11, 112));
    // Outside the picture's aspect the square is transparent too.
    EXPECT_EQ(qAlpha(near.pixel(16, 1)), 0);
}

namespace {

// A folder view of a folder with drawings, pictures and other files, in a main window that
// records the kernel requests.
struct ClipartPane : ::testing::Test {
    void SetUp() override {
        // The closing slash matters, because the tests build paths by appending a name to `root`.
        root = QDir(dir.path()).absolutePath() + u'/';
        QDir(root).mkpath("sub/deeper");
        ASSERT_TRUE(QFile::copy(kSample, root + "part10.grb"));
        ASSERT_TRUE(QFile::copy(kSample, root + "part2.grb"));
        SavePicture(root + "b.bmp");
        Touch(root + "c.txt");
        Touch(root + "sub/inner.grb", kEmptyPage);
    }
    // The view goes first so that it asks for nothing more; then the pool is waited for while the
    // folder still exists, because background work may still be reading files in it.
    void TearDown() override {
        view.reset();
        platform::BackgroundPool().waitForDone();
    }
    // Takes over the view and destroys the one opened before. The window must exist before its
    // content is created, and a flag that should shape the first listing has to be set before this
    // call.
    void Open(CClipartView* made) {
        view.reset(made);
        ASSERT_TRUE(view->createChild(&main, 11000, QStringLiteral("STATIC")));
        view->widget()->resize(400, 300);
        ASSERT_TRUE(view->CreateContent(nullptr));
    }
    CCAListCtrl& List() { return *view->listCtrl; }
    QStringList Labels() {
        QStringList labels;
        for (int row = 0; row < List().count(); ++row)
            labels << List().itemText(row);
        return labels;
    }
    // Looks the row up by its label as shown, so the extension belongs in it only while extensions
    // are shown. An unknown label gives -1.
    int Row(const QString& label) { return int(Labels().indexOf(label)); }
    // The last round of events lets through whatever was still queued when the list reported
    // nothing pending.
    void Settle() {
        WaitFor([&] { return !List().ThumbnailsPending(); });
        QApplication::processEvents();
    }
    // sendEvent delivers the key before it returns, so a test can check the effect on its next
    // line.
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(List().view(), &press);
    }

    QTemporaryDir dir;
    QString root;
    MainWindow main;
    std::unique_ptr<CClipartView> view;
};

} // namespace

TEST_F(ClipartPane, AFolderListsItsDrawingsAndPicturesInOrder) {
    Open(new CClipartView(root));
    // c.txt is left out because of its kind, and "sub" because folders are not shown yet.
    EXPECT_EQ(Labels(), QStringList({"b", "part2", "part10"}));
    view->showFolders = true;
    view->showExtensions = true;
    // The two flags show in the list after this refresh.
    view->Refresh();
    // In folder mode the up item comes whenever the file system lists "..".
    EXPECT_EQ(Labels(), QStringList({"..", "sub", "b.bmp", "part2.grb", "part10.grb"}));
    EXPECT_EQ(List().itemImage(Row("..")), clipart_image::Up);
    EXPECT_EQ(List().itemImage(Row("sub")), clipart_image::SubFolder);
}

TEST_F(ClipartPane, TheUpItemIsListedInALibrarysSubFolderButNotAtItsRoot) {
    CWorkSpace workspace;
    workspace.Create("W");
    CZRLibrary* library = workspace.CreateLibrary("Lib", root);
    ASSERT_NE(library, nullptr);
    auto* made = new CClipartView(library);
    // Set before Open so that the first listing already has the folders.
    made->showFolders = true;
    Open(made);
    EXPECT_EQ(Labels(), QStringList({"sub", "b", "part2", "part10"}));
    List().select(Row("sub"), true);
    Key(Qt::Key_Return);
    // The subfolder is kept relative to the library's root and with its closing slash; at the root
    // it is empty, and that is where the up item must not appear, unlike in folder mode.
    EXPECT_EQ(view->SubFolder(), "sub/");
    EXPECT_EQ(Labels(), QStringList({"..", "deeper", "inner"}));
    List().select(Row(".."), true);
    Key(Qt::Key_Return);
    EXPECT_EQ(view->SubFolder(), "");
    EXPECT_EQ(Labels(), QStringList({"sub", "b", "part2", "part10"}));
}

TEST_F(ClipartPane, FoldersThatCannotBeListedListNothing) {
    // A file, used below as if it were a folder. Together with an absent, a relative and an empty
    // path it must give an empty list while the view itself still opens.
    Touch(root + "plain");
    for (const QString& folder :
         {root + "missing/", root + "plain/", QStringLiteral("relative/"), QString()}) {
        Open(new CClipartView(folder));
        EXPECT_EQ(List().count(), 0) << folder.toStdString();
    }
}

TEST_F(ClipartPane, ThumbnailsComeOffTheWindowsThreadOnceEach) {
    Open(new CClipartView(root));
    // At once the standard images; the thumbnails when they come.
    EXPECT_EQ(List().itemImage(Row("part2")), clipart_image::Drawing);
    // A picture waits under the same image that a broken picture keeps, so this index alone does
    // not mean that reading failed.
    EXPECT_EQ(List().itemImage(Row("b")), clipart_image::BadPicture);
    Settle();
    const int drawing = List().itemImage(Row("part2")), picture = List().itemImage(Row("b"));
    // Rendered thumbnails are added behind the standard images, so an index from StandardCount on
    // means a rendered one.
    EXPECT_GE(drawing, clipart_image::StandardCount);
    EXPECT_GE(picture, clipart_image::StandardCount);
    const int images = List().imageCount();
    // One image for each of b, part2 and part10: the two drawings are copies of the same sample,
    // yet each has its own entry.
    EXPECT_EQ(images, clipart_image::StandardCount + 3);
    // A refresh takes them from the cache: the image list does not grow.
    for (int i = 0; i < 3; ++i)
        view->Refresh();
    // Checked before events run again: the cached image must be back right after the refresh,
    // without falling back to the standard one.
    EXPECT_EQ(List().itemImage(Row("part2")), drawing);
    Settle();
    EXPECT_EQ(List().imageCount(), images);
    // A changed file is drawn again.
    Touch(root + "part2.grb", kEmptyPage);
    // The time is moved a minute ahead so that the change shows even if the file was rewritten
    // within the same clock tick.
    QFile(root + "part2.grb")
        .setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    view->Refresh();
    Settle();
    EXPECT_EQ(List().itemImage(Row("part2")), clipart_image::NoBitmap);
}

TEST_F(ClipartPane, ANewListingDropsTheAnswersOfTheLastOne) {
    // Fifty drawings make it likely that many thumbnails are still under way when the view moves
    // to another folder without waiting.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(QFile::copy(kSample, root + QStringLiteral("sub/deeper/d%1.grb").arg(i)));
    Open(new CClipartView(root + "sub/deeper/"));
    view->SetFolderPath(root + "sub/");
    view->Refresh();
    Settle();
    EXPECT_EQ(Labels(), QStringList({"inner"}));
    EXPECT_EQ(List().itemImage(0), clipart_image::NoBitmap);
    // Only what this listing asked for entered the image list.
    EXPECT_EQ(List().imageCount(), clipart_image::StandardCount);
}

TEST_F(ClipartPane, AFileDeletedBeforeItsThumbnailKeepsItsStandardImage) {
    Open(new CClipartView(root));
    QFile::remove(root + "part10.grb");
    Settle();
    // Either the worker was quicker or the file was gone: never another file's picture.
    const int image = List().itemImage(Row("part10"));
    EXPECT_TRUE(image == clipart_image::Drawing || image >= clipart_image::StandardCount);
    // The row of the deleted file is still listed, as no refresh has run; an answer matched to the
    // wrong row would show here as b's picture.
    EXPECT_NE(image, List().itemImage(Row("b")));
}

TEST_F(ClipartPane, StyleChangesSizeTheThumbnails) {
    Open(new CClipartView(root));
    const struct {
        int style;
        ui::ListCtrl::Style view;
        int size;
    } steps[] = {
        {5, ui::ListCtrl::Style::LargeIcons, 128}, {3, ui::ListCtrl::Style::List, 16},
        {2, ui::ListCtrl::Style::SmallIcons, 16},  {0, ui::ListCtrl::Style::LargeIcons, 64},
        {4, ui::ListCtrl::Style::Details, 16},     {1, ui::ListCtrl::Style::LargeIcons, 32},
    };
    // Most steps change the thumbnail size, and the one from style 3 to 2 keeps 16, so both
    // redrawing and keeping are passed through.
    for (const auto& step : steps) {
        SetListStyle(*view, step.style);
        Settle();
        EXPECT_EQ(view->style, step.style);
        EXPECT_EQ(List().style(), step.view) << step.style;
        EXPECT_EQ(view->imageList.size, step.size) << step.style;
        const QIcon shown =
            List().view()->model()->index(Row("part2"), 0).data(Qt::DecorationRole).value<QIcon>();
        // Reads the size of the bitmap the row really shows, not just the size the list is set to.
        // With no icon, value(0) gives an invalid size and the check fails without a crash.
        EXPECT_EQ(shown.availableSizes().value(0), QSize(step.size, step.size)) << step.style;
        EXPECT_EQ(Labels(), QStringList({"b", "part2", "part10"})) << step.style;
    }
    // Between two 16-pixel styles the thumbnails stay.
    SetListStyle(*view, 2);
    Settle();
    const int images = List().imageCount();
    SetListStyle(*view, 3);
    EXPECT_EQ(List().imageCount(), images);
    SetListStyle(*view, 4);
    EXPECT_EQ(List().imageCount(), images);
    EXPECT_EQ(List().view()->model()->headerData(0, Qt::Horizontal).toString(), "File name");
    const int width = QFontMetrics(List().widget()->font()).horizontalAdvance("AAAAAAAAAAAAAAAA");
    // The name column is as wide as a run of capital A's in the list's own font, so it follows the
    // font and not a number of pixels.
    EXPECT_EQ(List().columnWidth(0), width);
    // The view's commands change the style; the current one carries the radio mark.
    view->send(ui::msg::Command, 2139);
    EXPECT_EQ(view->style, 5);
    for (const auto& [command, radio] : {std::pair{2139u, true}, std::pair{2141u, false}}) {
        ui::CommandUpdate update(command);
        ASSERT_TRUE(view->OnCmdMsg(command, ui::UpdateCode, &update, nullptr));
        // The mark must be set to false for the other style; leaving it unset would give an empty
        // optional and fail.
        EXPECT_EQ(update.radio(), std::optional<bool>(radio)) << command;
    }
}

TEST_F(ClipartPane, KeysAndDoubleClicksRunTheDefaultAction) {
    Open(new CClipartView(root));
    // Action 0 sends request 1211 for the selected drawing; action 1, set further down, sends
    // 1212.
    view->defaultAction = 0;
    platform::ScopedUserInteraction scope(std::make_unique<platform::ScriptedUserInteraction>());
    // Nothing selected: Enter does nothing, Alt+Enter only beeps.
    Key(Qt::Key_Return);
    Key(Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(main.requests.empty());
    auto& service = static_cast<platform::ScriptedUserInteraction&>(scope.Service());
    EXPECT_TRUE(service.Asked().empty());
    List().select(Row("part2"), true);
    // Shift+Enter must do nothing even with a drawing selected, while Ctrl+Enter runs the default
    // action.
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(main.requests.empty());
    Key(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(main.requests.size(), 1u);
    EXPECT_EQ(main.requests[0].first, 1211u);
    EXPECT_EQ(main.requests[0].second.fullPath, root + "part2.grb");
    view->defaultAction = 1;
    // Key_Enter is the key on the number pad; it must act like Key_Return on the main keyboard.
    Key(Qt::Key_Enter);
    ASSERT_EQ(main.requests.size(), 2u);
    EXPECT_EQ(main.requests[1].first, 1212u);
    QString shown;
    service.SetDialogHandler([&](const platform::DialogRequest& request) {
        // The text is copied here because the dialog can be read only while the handler runs.
        shown = request.dialog->findChild<QLineEdit*>("file")->text();
        return platform::DialogResult::Cancel;
    });
    Key(Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(service.Dialogs(), std::vector<unsigned>{kDocumentPropertiesTemplate});
    EXPECT_EQ(shown, root + "part2.grb");
    // Alt+Enter opened the properties and sent the main window nothing, so the default action did
    // not run as well.
    EXPECT_EQ(main.requests.size(), 2u);
}

TEST_F(ClipartPane, TheOpenAndInsertCommandsTakeExactlyOneSelectedItem) {
    Open(new CClipartView(root));
    // Asks for the state of a command without running it, the way a menu does before it shows its
    // items.
    const auto enabled = [&](unsigned id) {
        ui::CommandUpdate update(id);
        view->OnCmdMsg(id, ui::UpdateCode, &update, nullptr);
        return update.enabled();
    };
    for (unsigned id : {768u, 770u, 771u})
        EXPECT_FALSE(enabled(id)) << id << " with nothing selected";
    List().select(Row("part2"), true);
    const struct {
        unsigned command;
        unsigned request;
    } runs[] = {{768, 1212}, {770, 1211}, {771, 1216}};
    // Each command must be enabled, send its own request and name the selected drawing by its full
    // path. The request is read from the end of the record, which the ASSERT makes sure is not
    // empty.
    for (const auto& run : runs) {
        EXPECT_TRUE(enabled(run.command));
        view->OnCmdMsg(run.command, ui::CommandCode, nullptr, nullptr);
        ASSERT_FALSE(main.requests.empty());
        EXPECT_EQ(main.requests.back().first, run.request);
        EXPECT_EQ(main.requests.back().second.fullPath, root + "part2.grb");
    }
    EXPECT_FALSE(enabled(755)) << "properties only in library mode, even with a drawing selected";
    // Adds to the selection, so two drawings are now selected and the three commands must be off
    // again.
    List().select(Row("part10"), true);
    for (unsigned id : {768u, 770u, 771u})
        EXPECT_FALSE(enabled(id)) << id << " with two selected";
}

TEST_F(ClipartPane, SelectingAnItemAfterTheListingTellsTheMainWindowOnce) {
    Open(new CClipartView(root));
    QApplication::processEvents();
    // Drops whatever opening the view sent, so that the count below covers the one selection
    // alone.
    main.requests.clear();
    List().select(Row("part2"), true);
    QApplication::processEvents();
    ASSERT_EQ(main.requests.size(), 1u);
    EXPECT_EQ(main.requests[0].first, 1214u);
    EXPECT_EQ(main.requests[0].second.fullPath, root + "part2.grb");
    // Zero stands for a listing in progress; a selection made then must send no 1214 for the row.
    view->notFilling = 0;
    List().select(Row("b"), true);
    QApplication::processEvents();
    EXPECT_EQ(main.requests.size(), 1u) << "nothing while a folder is listed";
}

TEST_F(ClipartPane, AMovePasteTakesOneCutItemAndAResetClearsTheMarks) {
    Open(new CClipartView(root));
    for (const char* label : {"part2", "part10"})
        List().setItemCut(Row(label), true);
    CClipObj& clip = WSClipObj();
    // A move paste takes a row out only of the view that the clipboard names as its source.
    clip.sourceWindow = view.get();
    const int before = List().count();
    view->OnWSViewCommand(1006, {});
    // Two rows are marked as cut, but one command 1006 removes one row.
    EXPECT_EQ(List().count(), before - 1);
    // Clears the source, so the second 1006 must leave the list alone although a cut row remains.
    clip.sourceWindow = nullptr;
    view->OnWSViewCommand(1006, {});
    EXPECT_EQ(List().count(), before - 1) << "only the cut source's list";
    // Command 1007 drops the cut mark from the row that is left and must not depend on the source
    // window, which is null by now.
    view->OnWSViewCommand(1007, {});
    for (int row = 0; row < List().count(); ++row)
        EXPECT_FALSE(List().isItemCut(row));
}
