#pragma once
// A report: records of items shown as rows under columns, records nested under records, icons
// from an image manager, a group-by box, a group order and a sort order. The records are the
// report's model; populate() shows them.

#include "platform/ui/command_bars.h"
#include "platform/ui/window.h"

#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class QLabel;

namespace ui {

class ReportItem {
public:
    explicit ReportItem(QString caption = {}, int icon = -1) : caption(std::move(caption)), icon(icon) {}
    virtual ~ReportItem() = default;
    // Below 0 when this item sorts before the other; by caption unless a derived item says.
    virtual int compare(const ReportItem& other) const { return caption.compare(other.caption); }

    QString caption;
    int icon;              // an image of the report's image manager, -1 for none
    QString secondText;    // kept beside the caption (a tooltip's text)
    bool iconOnly = false; // the caption is the tooltip, not shown in the cell
};

class ReportRecord {
public:
    virtual ~ReportRecord() = default;

    ReportItem* addItem(std::unique_ptr<ReportItem> item);
    ReportItem* item(int index) const;
    int itemCount() const { return static_cast<int>(items_.size()); }

    ReportRecord* parent() const { return parent_; }
    ReportRecord* addChild(std::unique_ptr<ReportRecord> child);
    // Takes the child out and deletes it.
    void removeChild(ReportRecord* child);
    int childCount() const { return static_cast<int>(children_.size()); }
    ReportRecord* child(int index) const { return children_[index].get(); }

private:
    friend class ReportControl;
    std::vector<std::unique_ptr<ReportItem>> items_;
    std::vector<std::unique_ptr<ReportRecord>> children_;
    ReportRecord* parent_ = nullptr;
};

struct ReportColumn {
    int itemIndex = 0; // the item of each record the column shows
    QString title;
    QString tooltip;
    int width = 100;
    bool autoSize = false;
    bool sortable = true;
    bool removable = true;
    bool draggable = true;
    bool tree = false; // the column that shows the nesting
};

class ReportControl : public Window {
public:
    ReportControl();
    ~ReportControl() override;

    bool create(Window* parent, unsigned controlId, bool visible = true);

    // Columns, by item index.
    void addColumn(const ReportColumn& column);
    const ReportColumn* column(int itemIndex) const;
    int columnCount() const { return static_cast<int>(columns_.size()); }
    // Item indexes in display order.
    std::vector<int> displayOrder() const;
    void moveColumn(int itemIndex, int position);
    bool isColumnVisible(int itemIndex) const;
    void setColumnVisible(int itemIndex, bool visible);
    void fitColumn(int itemIndex);
    void setTreeIndent(int indent);

    std::vector<int>& groupOrder() { return groupOrder_; }
    // Item indexes with their direction.
    struct SortKey {
        int itemIndex;
        bool ascending;
    };
    std::vector<SortKey>& sortOrder() { return sortOrder_; }
    bool isGroupByBoxVisible() const { return groupByBox_; }
    void showGroupByBox(bool show);

    // Records at the top level.
    ReportRecord* addRecord(std::unique_ptr<ReportRecord> record);
    void removeRecord(ReportRecord* record);
    void removeAllRecords();
    int recordCount() const { return static_cast<int>(records_.size()); }
    ReportRecord* record(int index) const { return records_[index].get(); }

    // Shows the records as they stand, grouped and sorted.
    void populate();
    int rowCount() const;
    std::vector<ReportRecord*> selectedRecords() const;
    // Makes the record the only selected and the focused row.
    void selectOnly(ReportRecord* record);
    bool isSelected(const ReportRecord* record) const;

    // Hit tests in client co-ordinates.
    bool isInHeader(QPoint at) const;
    bool isInGroupByBox(QPoint at) const;
    int headerColumnAt(QPoint at) const;     // an item index, -1 for none
    int groupByBoxColumnAt(QPoint at) const; // an item index, -1 for none
    ReportRecord* recordAt(QPoint at) const;

    // Images come from a manager that the report shares with its owner.
    void setImageManager(std::shared_ptr<ImageManager> images) { images_ = std::move(images); }
    const std::shared_ptr<ImageManager>& imageManager() const { return images_; }
    void setEmptyText(const QString& text) { emptyText_ = text; }

    QTreeWidget* tree() const { return tree_; }

private:
    int logicalOf(int itemIndex) const;
    QTreeWidgetItem* makeRow(ReportRecord* record) const;
    void addRows(QTreeWidgetItem* parent, const std::vector<ReportRecord*>& records, std::size_t level);
    void sortRecords(std::vector<ReportRecord*>& records) const;
    void updateGroupByBox();

    std::vector<ReportColumn> columns_;
    std::vector<std::unique_ptr<ReportRecord>> records_;
    std::vector<int> groupOrder_;
    std::vector<SortKey> sortOrder_;
    bool groupByBox_ = false;
    std::shared_ptr<ImageManager> images_;
    QString emptyText_;
    QTreeWidget* tree_ = nullptr;
    QWidget* box_ = nullptr;
    std::vector<QLabel*> boxLabels_;
};

} // namespace ui
