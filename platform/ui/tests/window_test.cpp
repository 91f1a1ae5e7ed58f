#include "platform/ui/window.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class Plain : public ui::Window {
public:
    Plain() { attachWidget(new QWidget, "Plain"); }
};

} // namespace

TEST(WindowLookup, AWidgetFindsTheNearestWindowThatOwnsIt) {
    Plain outer;
    ui::Window inner;
    ASSERT_TRUE(inner.createChild(&outer, 7, "STATIC"));
    auto* inside = new QWidget(inner.widget()); // a plain widget within the inner window
    QWidget stray;

    EXPECT_EQ(ui::Window::fromWidget(outer.widget()), &outer);
    EXPECT_EQ(ui::Window::fromWidget(inner.widget()), &inner);
    EXPECT_EQ(ui::Window::fromWidget(inside), &inner);
    EXPECT_EQ(ui::Window::fromWidget(&stray), nullptr);
    EXPECT_EQ(ui::Window::fromWidget(nullptr), nullptr);
    EXPECT_EQ(inner.parent(), &outer);

    // A destroyed window lets go of its widget at once, though Qt deletes it later.
    QWidget* old = inner.widget();
    inner.destroyWindow();
    EXPECT_EQ(ui::Window::fromWidget(old), &outer);
    ASSERT_TRUE(inner.createChild(&outer, 7, "STATIC"));
    EXPECT_EQ(ui::Window::fromWidget(inner.widget()), &inner);
}

TEST(WindowLookup, AWidgetDeletedUnderItsWindowLeavesNoTrace) {
    Plain outer;
    ui::Window inner;
    ASSERT_TRUE(inner.createChild(&outer, 7, "STATIC"));
    const QWidget* gone = inner.widget();
    delete inner.widget(); // Qt's own deletion, as a parent widget does it
    EXPECT_FALSE(inner.isWindow());
    // A new widget may take the old one's address: it belongs to no window.
    std::vector<std::unique_ptr<QWidget>> fresh;
    for (int i = 0; i < 8; ++i) {
        fresh.push_back(std::make_unique<QWidget>());
        EXPECT_EQ(ui::Window::fromWidget(fresh.back().get()), nullptr) << (fresh.back().get() == gone);
    }

    auto owner = std::make_unique<Plain>();
    const QWidget* ownerWidget = owner->widget();
    owner.reset();
    for (int i = 0; i < 8; ++i) {
        fresh.push_back(std::make_unique<QWidget>());
        EXPECT_EQ(ui::Window::fromWidget(fresh.back().get()), nullptr) << (fresh.back().get() == ownerWidget);
    }
}
