/*
 * Shows a set of on/off options as a checkable two-column list and writes the choices back through
 * the state pointers in the rows. List row i belongs to m_rows[i], and the methods rely on that
 * shared index. The check-all and clear-all buttons and the Alt keys change state and mark
 * together, while marks clicked in the list are read when the dialog is accepted.
 */
#include "panels/sketch_options_dialog.h"

#include "kernel_api/messages.h"
#include "platform/core/texts.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr unsigned kWidestName = 1794;
constexpr int kNameMargin = 30, kValueWidth = 45;
constexpr unsigned kTextCheckAll = 2156, kTextClearAll = 2157;

} // namespace

CSketchSetGlobalDlg::CSketchSetGlobalDlg(std::vector<SketchGlobalOptionRow>& rows)
    : m_rows(rows), m_list(new QTreeWidget) {
    setWindowTitle(platform::LoadText(TemplateId));
    m_list->setObjectName(QString::number(ListId));
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Otherwise the last column would stretch over the free space and ignore its set width.
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, QFontMetrics(m_list->font()).horizontalAdvance(ZRGetMessage(kWidestName)) +
                                  kNameMargin);
    m_list->setColumnWidth(1, kValueWidth);
    for (const SketchGlobalOptionRow& row : m_rows) {
        auto* item = new QTreeWidgetItem(m_list, {ZRGetMessage(row.text), row.valueText});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A row without a state pointer is listed too, but starts unchecked.
        item->setCheckState(0, row.state && *row.state ? Qt::Checked : Qt::Unchecked);
    }
    auto* checkAll = new QPushButton(platform::LoadText(kTextCheckAll));
    auto* clearAll = new QPushButton(platform::LoadText(kTextClearAll));
    checkAll->setObjectName(QString::number(CheckAllId));
    clearAll->setObjectName(QString::number(ClearAllId));
    connect(checkAll, &QPushButton::clicked, this, [this] { CheckAll(); });
    connect(clearAll, &QPushButton::clicked, this, [this] { ClearAll(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Buttons in the action role trigger neither accepted nor rejected, so the dialog stays open
    // after a click.
    buttons->addButton(checkAll, QDialogButtonBox::ActionRole);
    buttons->addButton(clearAll, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
}

platform::DialogResult CSketchSetGlobalDlg::DoModal() {
    return platform::CurrentUserInteraction().RunDialog({this, TemplateId});
}

void CSketchSetGlobalDlg::SetCheck(int row, bool checked) {
    if (QTreeWidgetItem* item = m_list->topLevelItem(row))
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Rows without a state get the mark, but nothing is stored for them.
void CSketchSetGlobalDlg::SetAll(int state) {
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (m_rows[i].state)
            *m_rows[i].state = state;
        SetCheck(i, state != 0);
    }
}

// The first row with this key wins. A nonzero state becomes 0 and 0 becomes 1, so 5 turns into 0.
// A match without a state still returns true, with its mark cleared; false means that no row has
// the key.
bool CSketchSetGlobalDlg::ToggleByKey(int key) {
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (m_rows[i].key != key)
            continue;
        if (m_rows[i].state)
            *m_rows[i].state = *m_rows[i].state ? 0 : 1;
        SetCheck(i, m_rows[i].state && *m_rows[i].state);
        return true;
    }
    return false;
}

// Stores the marks as 1 or 0 before the base class ends the dialog, so the caller finds the states
// up to date when DoModal returns.
void CSketchSetGlobalDlg::accept() {
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[i].state)
            *m_rows[i].state = m_list->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
    QDialog::accept();
}

bool CSketchSetGlobalDlg::event(QEvent* event) {
    // Alt+key comes as a shortcut override before any child sees it.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Alt is tested first, so a plain key does not toggle an option; Alt together with Shift
        // passes as well. Keys without a matching row go on to QDialog.
        if ((key->modifiers() & Qt::AltModifier) && ToggleByKey(key->key())) {
            event->accept();
            return true;
        }
    }
    return QDialog::event(event);
}

// Edits the rows in place. The result is true only after OK; null options give false without
// opening a dialog.
bool EditSketchGlobalOptions(ZRSketchGlobalOptions* options) {
    if (!options)
        return false;
    CSketchSetGlobalDlg dialog(options->rows);
    return dialog.DoModal() == platform::DialogResult::Ok;
}
