#include "platform/ui/dialog_frame.h"

#include <QBoxLayout>
#include <QWidget>

namespace ui {

namespace {

// Room in a title bar besides the title: the window icon and the close button, with margins.
constexpr int kTitleBarControlsWidth = 96;

int TitleBarWidth(const QWidget& dialog) {
    return dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + kTitleBarControlsWidth;
}

} // namespace

void useDialogFrame(QWidget& dialog) {
    // Without the customize hint the window manager decorates a dialog as it likes, with
    // minimise and maximise buttons among them.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QLayout* layout = dialog.layout();
    if (!layout)
        return;
    // A dialog's contents have one size: the window never cuts them off, nor grows empty space,
    // and it is wide enough for its title.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (auto* column = qobject_cast<QBoxLayout*>(layout);
        column &&
        (column->direction() == QBoxLayout::TopToBottom || column->direction() == QBoxLayout::BottomToTop))
        column->addStrut(TitleBarWidth(dialog));
}

} // namespace ui
