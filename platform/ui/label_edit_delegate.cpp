/*
 * Carries one label edit at a time from the editor to the owner: createEditor notes the index,
 * setModelData keeps the line's text without touching the model, and closing the editor runs
 * Finish, which reports both.
 */
#include "platform/ui/label_edit_delegate.h"

#include <QLineEdit>

namespace ui {

LabelEditDelegate::LabelEditDelegate(QObject* parent, Started started, Finished finished)
    : QStyledItemDelegate(parent), started_(std::move(started)), finished_(std::move(finished)) {
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget*, EndEditHint) { Finish(); });
}

QWidget* LabelEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    editing_ = index;
    committed_.clear();
    if (started_)
        started_(index);
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void LabelEditDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        committed_ = line->text();
}

void LabelEditDelegate::Finish() {
    // Both are copied and cleared before the call, so finished_ may start another edit.
    const QModelIndex index = editing_;
    const QString text = committed_;
    editing_ = QPersistentModelIndex();
    committed_.clear();
    finished_(index, text);
}

} // namespace ui
