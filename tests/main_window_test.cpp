// The real program on the offscreen platform: its main window comes up with the start page, is
// pictured at the first idle pass, closes in order and the program ends well.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Pixels of strong colour in a band of the picture: the bars' icons, where grey text and frames
// have none.
int ColouredPixels(const QImage& image, int top, int bottom) {
    int coloured = 0;
    for (int y = top; y < bottom && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.hsvSaturation() > 100 && c.value() > 60)
                ++coloured;
    return coloured;
}
} // namespace

TEST(MainWindow, OpensIsPicturedAtFirstIdleAndClosesInOrder) {
    QTemporaryDir folder;
    const QDir built = QFileInfo(OSTREL_PROGRAM).dir();
    for (const QString& file : built.entryList({"ostrel", "*.so", "ostrel.ini"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(built.filePath(file), folder.filePath(file)));
    const QString picture = QStringLiteral(OSTREL_BUILD_DIR "/main_window.png");
    QFile::remove(picture);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    environment.insert("OSTREL_SNAPSHOT", picture);
    environment.remove("OSTREL_UI");
    process.setProcessEnvironment(environment);
    process.start(folder.filePath("ostrel"), {});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const QImage image(picture);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 640);
    EXPECT_GE(image.height(), 480);
    // A first start shows the start page: its header band and framed areas fill the client area
    // with strong blue, where the bare client area and the panes are grey and white.
    EXPECT_GT(ColouredPixels(image, 150, image.height()), 20000);

    // The close saved the window's place and theme: the steps after the save question ran.
    QFile registry(folder.filePath("config/Quenmark/registry"));
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    const QByteArray text = registry.readAll();
    EXPECT_TRUE(text.contains("\"MainWindow\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"Theme\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"Right\"")) << text.toStdString();
}

TEST(MainWindow, WithADrawingTheBarsShowTheirIconsInThePicture) {
    QTemporaryDir folder;
    const QDir built = QFileInfo(OSTREL_PROGRAM).dir();
    for (const QString& file : built.entryList({"ostrel", "*.so", "ostrel.ini"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(built.filePath(file), folder.filePath(file)));
    const QString picture = QStringLiteral(OSTREL_BUILD_DIR "/main_window_drawing.png");
    QFile::remove(picture);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    // A private folder of its own, so that no running instance takes the drawing.
    QDir(folder.path()).mkdir("tmp");
    environment.insert("TMPDIR", folder.filePath("tmp"));
    environment.insert("OSTREL_SNAPSHOT", picture);
    environment.remove("OSTREL_UI");
    process.setProcessEnvironment(environment);
    process.start(folder.filePath("ostrel"), {built.filePath("Samples/Bracket.grb")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const QImage image(picture);
    ASSERT_FALSE(image.isNull());
    // The main bar's row under the menu bar and the tab strip: New, Open, Save and the rest.
    EXPECT_GT(ColouredPixels(image, 0, 120), 200);
}
