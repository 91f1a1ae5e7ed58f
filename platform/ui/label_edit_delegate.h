#pragma once
// The in-place label edit of the item controls: the edited text goes to the owner, never into
// the item by itself; the owner sets the label when it takes the new name.

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <functional>

namespace ui {

class LabelEditDelegate : public QStyledItemDelegate {
public:
    // The edited index and the text; the text is empty when the edit was cancelled.
    using Started = std::function<void(const QModelIndex&)>;
    using Finished = std::function<void(const QModelIndex&, const QString&)>;

    LabelEditDelegate(QObject* parent, Started started, Finished finished);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override;

private:
    void Finish();

    Started started_;
    Finished finished_;
    mutable QPersistentModelIndex editing_;
    mutable QString committed_;
};

} // namespace ui
