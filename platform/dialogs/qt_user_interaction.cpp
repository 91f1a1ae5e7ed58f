/*
 * Carries out the interaction service's requests with Qt dialogs and menus that block until the
 * user is done, then translates the outcome into the service's own values. Owners arrive as plain
 * QObjects and are cast to widgets, so one that is not a widget becomes a null parent. Message
 * boxes and caller-made dialogs get the shared dialog frame before they run; the choosers and
 * menus go straight to Qt. Backing out yields an empty path, command 0, no colour or, for a
 * caller-made dialog, Cancel.
 */
#include "platform/dialogs/qt_user_interaction.h"

#include "platform/ui/dialog_frame.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace platform {

namespace {

QMessageBox::StandardButton StandardButtonOf(DialogResult answer) {
    static const std::map<DialogResult, QMessageBox::StandardButton> table = {
        {DialogResult::Ok, QMessageBox::Ok},         {DialogResult::Cancel, QMessageBox::Cancel},
        {DialogResult::Abort, QMessageBox::Abort},   {DialogResult::Retry, QMessageBox::Retry},
        {DialogResult::Ignore, QMessageBox::Ignore}, {DialogResult::Yes, QMessageBox::Yes},
        {DialogResult::No, QMessageBox::No},
    };
    // DialogResult::None has no entry, and at() throws for it.
    return table.at(answer);
}

QMessageBox::Icon IconOf(MessageIcon icon) {
    static const std::map<MessageIcon, QMessageBox::Icon> table = {
        {MessageIcon::None, QMessageBox::NoIcon},
        {MessageIcon::Error, QMessageBox::Critical},
        {MessageIcon::Question, QMessageBox::Question},
        {MessageIcon::Warning, QMessageBox::Warning},
        {MessageIcon::Information, QMessageBox::Information},
    };
    return table.at(icon);
}

} // namespace

DialogResult QtUserInteraction::MessageBox(const MessageBoxRequest& request) {
    QMessageBox box(IconOf(request.icon), request.caption, request.text, QMessageBox::NoButton,
                    qobject_cast<QWidget*>(request.owner));
    std::map<QAbstractButton*, DialogResult> answers;
    for (DialogResult answer : ButtonsOf(request.buttons))
        answers[box.addButton(StandardButtonOf(answer))] = answer;
    // setDefaultButton() looks the button up in the box, so the buttons have to be added before
    // this.
    box.setDefaultButton(StandardButtonOf(DefaultAnswer(request)));
    ui::useDialogFrame(box);
    box.exec();
    const auto it = answers.find(box.clickedButton());
    // Closing the box without a button (Escape, the title bar) cancels when it can.
    if (it == answers.end()) {
        const auto buttons = ButtonsOf(request.buttons);
        for (DialogResult escape : {DialogResult::Cancel, DialogResult::No})
            if (std::find(buttons.begin(), buttons.end(), escape) != buttons.end())
                return escape;
        // A lone button is the only possible answer, so an Ok box gives Ok; several buttons with
        // neither Cancel nor No give Cancel.
        return buttons.size() == 1 ? buttons.front() : DialogResult::Cancel;
    }
    return it->second;
}

QString QtUserInteraction::ChooseFile(const FileChooserRequest& request) {
    QWidget* owner = qobject_cast<QWidget*>(request.owner);
    // Tested first, so a folder request ignores both the save flag and the filter.
    if (request.folder)
        return QFileDialog::getExistingDirectory(owner, request.caption, request.proposed);
    return request.save
               ? QFileDialog::getSaveFileName(owner, request.caption, request.proposed, request.filter)
               : QFileDialog::getOpenFileName(owner, request.caption, request.proposed, request.filter);
}

namespace {

void AddItems(QMenu& menu, const std::vector<PopupMenuItem>& items) {
    for (const PopupMenuItem& item : items) {
        // Checked before the id, so an entry with items becomes a submenu even with id 0; only its
        // text and items are used.
        if (!item.items.empty()) {
            AddItems(*menu.addMenu(item.text), item.items);
            continue;
        }
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(item.text);
        // PopupMenu() reads the command id back from the action's data.
        action->setData(item.id);
        action->setEnabled(item.enabled);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        if (item.icon.canConvert<QIcon>())
            action->setIcon(item.icon.value<QIcon>());
        if (item.isDefault) {
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
            menu.setDefaultAction(action);
        }
    }
}

} // namespace

unsigned QtUserInteraction::PopupMenu(const PopupMenuRequest& request) {
    QMenu menu(qobject_cast<QWidget*>(request.owner));
    AddItems(menu, request.items);
    QPoint at(request.x, request.y);
    // The menu is already filled, so its size hint is the real one: a right corner at x 500 and a
    // width of 120 put the left edge at 380.
    if (request.rightAligned)
        at.rx() -= menu.sizeHint().width();
    const QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toUInt() : 0;
}

DialogResult QtUserInteraction::RunDialog(const DialogRequest& request) {
    auto* dialog = qobject_cast<QDialog*>(request.dialog);
    // A null object, or one that is not a QDialog, counts as cancelled.
    if (!dialog)
        return DialogResult::Cancel;
    ui::useDialogFrame(*dialog);
    if (!request.othersStayReachable)
        return dialog->exec() == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel;
    // exec() would block every other window; a loop of its own leaves them their input.
    QEventLoop loop;
    // Connected before the dialog shows, so its end cannot be missed and leave the loop running.
    QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    // A modality set by the caller would still block the other windows, even without exec().
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    loop.exec(QEventLoop::DialogExec);
    return dialog->result() == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel;
}

std::optional<unsigned> QtUserInteraction::ChooseColor(ColorChooserRequest& request) {
    // Qt keeps the custom colours in static storage shared by its colour dialogs, so the request's
    // own are loaded before this one is built.
    for (int i = 0; i < int(request.customColors.size()); ++i)
        QColorDialog::setCustomColor(i, QColor::fromRgb(request.customColors[i]));
    QColorDialog dialog(QColor::fromRgb(request.initial), qobject_cast<QWidget*>(request.owner));
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // Copied back after a cancel too, since the user may have edited the custom colours first. The
    // mask drops the alpha byte: 0xFF102030 becomes 0x102030.
    for (int i = 0; i < int(request.customColors.size()); ++i)
        request.customColors[i] = QColorDialog::customColor(i).rgb() & 0xFFFFFF;
    if (!chosen)
        return std::nullopt;
    return dialog.selectedColor().rgb() & 0xFFFFFF;
}

// Qt offers a single beep, so the kind of message makes no difference.
void QtUserInteraction::Beep(MessageIcon) {
    QApplication::beep();
}

} // namespace platform
