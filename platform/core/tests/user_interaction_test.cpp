/*
 * Checks how questions to the user are answered without a window: by the default button, by the
 * batch service that describes them on one line, and by the scripted service with its queue and
 * record. The tests that call ShowMessageBox install their service for one scope.
 */
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DefaultAnswer, IsTheDefaultButtonOrTheFirst) {
    using B = MessageButtons;
    using R = DialogResult;
    const struct {
        B buttons;
        int defaultButton;
        R expected;
    } cases[] = {{B::Ok, 0, R::Ok},
                 {B::OkCancel, 1, R::Cancel},
                 {B::YesNo, 0, R::Yes},
                 {B::YesNoCancel, 2, R::Cancel},
                 {B::AbortRetryIgnore, 1, R::Retry},
                 {B::RetryCancel, 9, R::Retry},
                 {B::YesNo, -1, R::Yes}};
    // The index counts from 0 within the box's own buttons. With 9 or -1 it lies outside them, and
    // the first button answers.
    for (const auto& c : cases)
        EXPECT_EQ(DefaultAnswer({nullptr, "t", "c", c.buttons, MessageIcon::None, c.defaultButton}),
                  c.expected);
}

TEST(BatchUserInteraction, DescribesTheQuestionOnOneLine) {
    const MessageBoxRequest request{
        nullptr, "Line one\nsays \"hi\"", "Ostrel", MessageButtons::YesNo, MessageIcon::Question, 1};
    // In the raw string "\n" is a backslash and a letter, as the line break must come out escaped.
    // Button 1 of Yes and No is No.
    EXPECT_EQ(BatchUserInteraction::Describe(request, DefaultAnswer(request)),
              R"(message box: caption="Ostrel" text="Line one\nsays \"hi\"" answer=No)");
}

TEST(ShowMessageBox, EveryBoxIsCaptionedByTheProgramUnlessItNamesItsOwn) {
    ScopedUserInteraction scope(std::make_unique<ScriptedUserInteraction>());
    // The cast holds because the scope was given a ScriptedUserInteraction just above.
    auto& scripted = static_cast<ScriptedUserInteraction&>(scope.Service());
    WinApp app;
    app.SetAppName("Ostrel CAD 2D");
    ShowMessageBox("unnamed", QString());
    ShowMessageBox("named", "Start-up");
    ASSERT_EQ(scripted.Asked().size(), 2u);
    EXPECT_EQ(scripted.Asked()[0].caption, "Ostrel CAD 2D");
    EXPECT_EQ(scripted.Asked()[1].caption, "Start-up");
}

TEST(ScriptedUserInteraction, AnswersFromItsQueueAndRecords) {
    ScopedUserInteraction scope(std::make_unique<ScriptedUserInteraction>());
    auto& scripted = static_cast<ScriptedUserInteraction&>(scope.Service());
    scripted.QueueAnswer(DialogResult::No);
    EXPECT_EQ(ShowMessageBox("first", "c", MessageButtons::YesNo), DialogResult::No);
    // The one queued answer is used up, so the first button, Yes, answers.
    EXPECT_EQ(ShowMessageBox("second", "c", MessageButtons::YesNo), DialogResult::Yes);
    ASSERT_EQ(scripted.Asked().size(), 2u);
    EXPECT_EQ(scripted.Asked()[1].text, "second");
}

} // namespace
} // namespace platform
