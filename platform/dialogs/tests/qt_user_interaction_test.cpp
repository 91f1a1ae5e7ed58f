/*
 * Runs the Qt service's blocking message boxes and dialogs under a real application object and
 * checks their answers and window frames. Because the service call does not return until the
 * window ends, a zero-delay timer is queued beforehand. The modal loop inside the call fires it,
 * and its handler then presses a key or records the frame and closes the window.
 */
#include "platform/dialogs/qt_user_interaction.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Presses `key` in the box as soon as it is shown.
void PressInNextBox(Qt::Key key) {
    QTimer::singleShot(0, [key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed ASSERT returns from this lambda only, not from the test that queued it.
        ASSERT_NE(box, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    });
}

struct EnterCase {
    MessageButtons buttons;
    // An index into the buttons, which may lie out of range.
    int defaultButton;
    DialogResult expected;
};

// One application object for the boxes of a test.
class WithApplication {
    // QApplication keeps references to argc and argv, so they are members declared ahead of it and
    // outlive it.
    int m_argc = 1;
    char m_name[5] = "test";
    char* m_argv[1] = {m_name};
    QApplication m_app{m_argc, m_argv};
};

// gtest builds a new fixture for each case, so each gets its own application, destroyed before the
// next one is made; Qt allows one at a time.
class QtUserInteractionTest : public testing::TestWithParam<EnterCase>, WithApplication {};

TEST_P(QtUserInteractionTest, EnterPressesTheDefaultButton) {
    PressInNextBox(Qt::Key_Return);
    QtUserInteraction service;
    const EnterCase& c = GetParam();
    EXPECT_EQ(
        service.MessageBox({nullptr, "text", "caption", c.buttons, MessageIcon::Warning, c.defaultButton}),
        c.expected);
}

// Index 1 of YesNo is No. The last case asks for index 5 of two buttons and so falls back to the
// first, Retry.
INSTANTIATE_TEST_SUITE_P(Boxes, QtUserInteractionTest,
                         testing::Values(EnterCase{MessageButtons::Ok, 0, DialogResult::Ok},
                                         EnterCase{MessageButtons::YesNo, 1, DialogResult::No},
                                         EnterCase{MessageButtons::YesNoCancel, 2, DialogResult::Cancel},
                                         EnterCase{MessageButtons::RetryCancel, 5, DialogResult::Retry}),
                         [](const testing::TestParamInfo<EnterCase>& info) {
                             // Names the case after its answer, so the expected answers must
                             // differ: gtest refuses duplicate names.
                             return AnswerName(info.param.expected).toStdString();
                         });

class QtUserInteractionEscape : public testing::Test, WithApplication {};

TEST_F(QtUserInteractionEscape, EscapeCancels) {
    PressInNextBox(Qt::Key_Escape);
    QtUserInteraction service;
    // Ok is the default here, so Cancel proves that Escape did not simply take the default button.
    EXPECT_EQ(
        service.MessageBox({nullptr, "text", "caption", MessageButtons::OkCancel, MessageIcon::None, 0}),
        DialogResult::Cancel);
}

class QtUserInteractionFrames : public testing::Test, WithApplication {
protected:
    // The frame of the window that is up once the service shows it, then closes it.
    void LookAtNextWindow() {
        QTimer::singleShot(0, [this] {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_NE(window, nullptr);
            // Copied now, because a message box is a local of the service and is gone once the
            // call returns.
            flags = window->windowFlags();
            size = window->size();
            // Equal minimum and maximum sizes mean that the user cannot resize the window.
            fixed = window->minimumSize() == window->maximumSize();
            // Ends the modal loop; without it the service call would keep waiting.
            window->close();
        });
    }
    Qt::WindowFlags flags;
    QSize size;
    bool fixed = false;
};

TEST_F(QtUserInteractionFrames, BoxesAndDialogsHaveNoMinimiseOrMaximiseButtonsAndShowWhole) {
    QtUserInteraction service;
    const auto expectDialogFrame = [this] {
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)); // else the window manager picks the buttons
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(fixed);
    };
    LookAtNextWindow();
    service.MessageBox({nullptr, "text", "caption", MessageButtons::Ok, MessageIcon::Warning, 0});
    expectDialogFrame();

    // One dialog needs its width for the contents, the other for the title, and the checks below
    // demand room for both.
    const struct {
        const char* what;
        QString title;
        QString text;
    } dialogs[] = {{"wide contents", "Short", QString(80, QLatin1Char('x'))},
                   {"wide title", "A title far longer than what the dialog holds", "x"}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.what);
        QDialog dialog;
        dialog.setWindowTitle(d.title);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(d.text));
        layout->addWidget(new QLineEdit);
        // The timer fires once, so it is queued again for each dialog.
        LookAtNextWindow();
        EXPECT_EQ(service.RunDialog({&dialog, 0}), DialogResult::Cancel);
        expectDialogFrame();
        EXPECT_EQ(size, dialog.sizeHint());
        EXPECT_GT(size.width(), dialog.fontMetrics().horizontalAdvance(d.title));
        EXPECT_GT(size.width(), dialog.fontMetrics().horizontalAdvance(d.text));
    }
}

} // namespace
} // namespace platform
