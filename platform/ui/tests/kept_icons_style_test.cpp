// The style that keeps its standard icons answers what the style below it makes, for each kind
// and text direction, however often it is asked.

#include "platform/ui/kept_icons_style.h"

#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <memory>

namespace {

// QIcon has no equality operator, so icons are compared by the pixels they draw at one fixed size.
QImage Picture(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage();
}

TEST(KeptIconsStyle, AnswersTheIconsOfTheStyleBelowForEachKindAndDirection) {
    ui::KeptIconsStyle kept;
    // A separate instance of the same base style supplies the expected icons, so they never pass
    // through the style under test.
    const std::unique_ptr<QStyle> below(QStyleFactory::create(kept.baseStyle()->name()));
    ASSERT_NE(below, nullptr);
    const QStyle::StandardPixmap kinds[] = {QStyle::SP_ToolBarHorizontalExtensionButton,
                                            QStyle::SP_ToolBarVerticalExtensionButton,
                                            QStyle::SP_TitleBarCloseButton,
                                            QStyle::SP_TitleBarNormalButton,
                                            QStyle::SP_DockWidgetCloseButton,
                                            QStyle::SP_ArrowBack,
                                            QStyle::SP_ArrowForward,
                                            QStyle::SP_MessageBoxWarning,
                                            QStyle::SP_DirIcon};
    // Left to right comes twice: the third pass asks again after the right-to-left answers, so an
    // icon kept without regard to direction would show up as a difference.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft, Qt::LeftToRight})
        for (const QStyle::StandardPixmap kind : kinds) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", direction " << direction);
            QStyleOption option;
            option.direction = direction;
            const QImage expected = Picture(below->standardIcon(kind, &option));
            EXPECT_EQ(Picture(kept.standardIcon(kind, &option)), expected);
            // The second request for the same kind and direction must give the same picture as the
            // first.
            EXPECT_EQ(Picture(kept.standardIcon(kind, &option)), expected) << "asked again";
        }
    // Without an option the application's direction counts.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // Both styles are asked while the same application direction is set, since that global setting
    // decides the answer here.
    const QImage rightToLeft = Picture(below->standardIcon(QStyle::SP_ArrowBack));
    EXPECT_EQ(Picture(kept.standardIcon(QStyle::SP_ArrowBack)), rightToLeft);
    // Setting the direction back also keeps it from leaking into tests that run later in the same
    // process.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    const QImage leftToRight = Picture(below->standardIcon(QStyle::SP_ArrowBack));
    // If the arrow looked the same both ways, the comparisons around it would pass even for a
    // style that ignores direction.
    EXPECT_NE(leftToRight, rightToLeft) << "the case shows no direction";
    EXPECT_EQ(Picture(kept.standardIcon(QStyle::SP_ArrowBack)), leftToRight);
}

} // namespace
