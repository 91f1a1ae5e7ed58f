/*
 * Tests the identity carried by drag data, the way from Qt drag events to a drop target's methods,
 * and the replaceable function that runs a drag. No mouse is involved: events are built by hand
 * and sent straight to the viewport, and a runner answers in place of a real drag. Plain QMimeData
 * with copied bytes plays the part of another process, so the tests can tell what the bytes say
 * from where the object came from.
 */
#include "platform/ui/drag_drop.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QDropEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

TEST(DragPayload, NamesTheWindowItCameFrom) {
    const qint64 mine = ui::NewDragIdentity(), other = ui::NewDragIdentity();
    EXPECT_NE(mine, other);
    const QString format = "Library by Vexlo ver 1.0";
    const ui::LocalDragData data(format, mine);
    // UTF-16 decimal digits and a NUL: 2 x n + 2 bytes.
    const QString digits = QString::number(mine);
    // An identity of 12, for example, takes two digits of 2 bytes each and a 2-byte NUL, 6 bytes
    // in all.
    EXPECT_EQ(data.data(format).size(), 2 * digits.size() + 2);
    EXPECT_TRUE(data.data(format).endsWith(QByteArray(2, '\0')));

    QMimeData foreign; // the same bytes, offered by another process
    // The identity can still be read from the copied bytes, but the data does not count as local:
    // that depends on the object, not on its content.
    foreign.setData(format, data.data(format));
    QMimeData empty;
    empty.setData(format, {});
    QMimeData text;
    // These two bytes form a single UTF-16 unit that is not a digit, so no identity comes out.
    text.setData(format, "12");
    const struct {
        const char* name;
        const QMimeData* data;
        std::optional<qint64> identity;
        bool local;
    } cases[] = {
        {"this window", &data, mine, true},
        {"another process", &foreign, mine, false},
        {"empty", &empty, std::nullopt, false},
        {"not UTF-16 digits", &text, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::ReadDragIdentity(*c.data, format), c.identity);
        EXPECT_EQ(ui::IsLocalDragData(*c.data), c.local);
    }
    EXPECT_NE(ui::ReadDragIdentity(data, format), other);
    // Asking for a format that the data does not hold gives no identity rather than an error.
    EXPECT_EQ(ui::ReadDragIdentity(data, "Group by Vexlo ver 1.0"), std::nullopt);
}

// A target over a tree widget's viewport that records what reaches it.
struct Target : ui::Window, CWSGDragDropInterface {
    Target() {
        attachWidget(new QTreeWidget, "Tree");
        RegisterDropTarget(*this);
    }
    ui::DropEffect OnWSGDragEnter(const QMimeData&, unsigned, QPoint) override {
        // Refusing on enter does not end the drag: the cases below still expect drops, so the
        // effect comes from the later move.
        return ui::DropEffect::None;
    }
    ui::DropEffect OnWSGDragOver(const QMimeData&, unsigned keyState, QPoint point) override {
        lastPoint = point;
        // The height is tested before the key, so a point at y 60 gets no effect even with Ctrl
        // held, while y 5 gives a copy with Ctrl and a move without.
        return point.y() > 50          ? ui::DropEffect::None
               : keyState & MK_CONTROL ? ui::DropEffect::Copy
                                       : ui::DropEffect::Move;
    }
    bool OnWSGDrop(const QMimeData&, ui::DropEffect effect, QPoint) override {
        // The effect is recorded before the answer is given, so a refused drop still appears in
        // the list.
        drops.push_back(effect);
        return take;
    }
    QWidget* Viewport() const { return static_cast<QTreeWidget*>(widget())->viewport(); }
    std::vector<ui::DropEffect> drops;
    QPoint lastPoint;
    bool take = true;
};

// Enter, move and drop at the point; the drop's action, IgnoreAction when it was not taken.
Qt::DropAction DragTo(Target& target, const QMimeData& data, QPoint at, Qt::KeyboardModifiers keys) {
    // Both actions are offered, which leaves the choice between copy and move to the target.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(target.Viewport(), &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(target.Viewport(), &move);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, keys);
    // The event starts out as not accepted, so an accepted result can come only from its handling.
    drop.ignore();
    QApplication::sendEvent(target.Viewport(), &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

TEST(DragDropInterface, GivesTheTargetClientPointsKeysAndTheOfferedEffect) {
    Target target;
    const ui::LocalDragData local("Cherteg by Vexlo ver 1.0", 7);
    QMimeData foreign;
    foreign.setData("Cherteg by Vexlo ver 1.0", local.data("Cherteg by Vexlo ver 1.0"));
    // An empty drops list means that OnWSGDrop was never reached, as at y 60 or with foreign data.
    // The refused case differs: it was reached with a move, but its false answer turns the result
    // into IgnoreAction.
    const struct {
        const char* name;
        const QMimeData* data;
        QPoint at;
        Qt::KeyboardModifiers keys;
        bool take;
        Qt::DropAction result;
        std::vector<ui::DropEffect> drops;
    } cases[] = {
        {"move", &local, {5, 5}, Qt::NoModifier, true, Qt::MoveAction, {ui::DropEffect::Move}},
        {"copy with Ctrl", &local, {5, 5}, Qt::ControlModifier, true, Qt::CopyAction, {ui::DropEffect::Copy}},
        {"no effect there", &local, {5, 60}, Qt::NoModifier, true, Qt::IgnoreAction, {}},
        {"refused by the drop",
         &local,
         {5, 5},
         Qt::NoModifier,
         false,
         Qt::IgnoreAction,
         {ui::DropEffect::Move}},
        {"another process", &foreign, {5, 5}, Qt::NoModifier, true, Qt::IgnoreAction, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One target serves all the cases, so what the last one recorded is cleared first.
        target.drops.clear();
        target.take = c.take;
        target.lastPoint = {};
        EXPECT_EQ(DragTo(target, *c.data, c.at, c.keys), c.result);
        EXPECT_EQ(target.drops, c.drops);
        if (c.data == &local)
            EXPECT_EQ(target.lastPoint, c.at); // the viewport's own coordinates
    }
}

TEST(DragDropInterface, ARunnerDecidesHowADragEnds) {
    QWidget source;
    // The replaced runner is kept and put back at the end, so that other tests do not run their
    // drags through this one.
    const ui::DragRunner previous =
        ui::SetDragRunner([](QWidget*, std::unique_ptr<QMimeData> data, const QPixmap&) {
            return ui::IsLocalDragData(*data) ? ui::DropEffect::Copy : ui::DropEffect::None;
        });
    // The copy effect shows two things: the runner's answer is what the caller gets, and the data
    // reached the runner still recognisable as local.
    EXPECT_EQ(ui::RunDrag(&source, std::make_unique<ui::LocalDragData>("Group by Vexlo ver 1.0", 1)),
              ui::DropEffect::Copy);
    ui::SetDragRunner(previous);
}

} // namespace
