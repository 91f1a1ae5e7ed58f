#include "platform/dialogs/qt_user_interaction.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Presses `key` in the box as soon as it is shown.
void PressInNextBox(Qt::Key key) {
    QTimer::singleShot(0, [key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    });
}

struct EnterCase {
    MessageButtons buttons;
    int defaultButton;
    DialogResult expected;
};

// One application object for the boxes of a test.
class WithApplication {
    int m_argc = 1;
    char m_name[5] = "test";
    char* m_argv[1] = {m_name};
    QApplication m_app{m_argc, m_argv};
};

class QtUserInteractionTest : public testing::TestWithParam<EnterCase>, WithApplication {};

TEST_P(QtUserInteractionTest, EnterPressesTheDefaultButton) {
    PressInNextBox(Qt::Key_Return);
    QtUserInteraction service;
    const EnterCase& c = GetParam();
    EXPECT_EQ(
        service.MessageBox({nullptr, "text", "caption", c.buttons, MessageIcon::Warning, c.defaultButton}),
        c.expected);
}

INSTANTIATE_TEST_SUITE_P(Boxes, QtUserInteractionTest,
                         testing::Values(EnterCase{MessageButtons::Ok, 0, DialogResult::Ok},
                                         EnterCase{MessageButtons::YesNo, 1, DialogResult::No},
                                         EnterCase{MessageButtons::YesNoCancel, 2, DialogResult::Cancel},
                                         EnterCase{MessageButtons::RetryCancel, 5, DialogResult::Retry}),
                         [](const testing::TestParamInfo<EnterCase>& info) {
                             return AnswerName(info.param.expected).toStdString();
                         });

class QtUserInteractionEscape : public testing::Test, WithApplication {};

TEST_F(QtUserInteractionEscape, EscapeCancels) {
    PressInNextBox(Qt::Key_Escape);
    QtUserInteraction service;
    EXPECT_EQ(
        service.MessageBox({nullptr, "text", "caption", MessageButtons::OkCancel, MessageIcon::None, 0}),
        DialogResult::Cancel);
}

} // namespace
} // namespace platform
