/*
 * The dialog gathers hidden errors from three lists, the document's blocked elements and the codes
 * and texts of GetHiddenErrorCont(), into one checkable list. Each row carries the list it came
 * from and its index there, and Commit uses that pair to find what an unchecked row stands for.
 * The indexes are taken in Fill, so the code and text lists must not change between Fill and
 * Commit. DoModal calls Commit only after an Ok with full access.
 */
#include "panels/hidden_errors_dialog.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/messages.h"
#include "platform/core/texts.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int kEntryRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;

// Passing the list to the item's constructor appends the item and makes the list its owner.
void AddEntry(QListWidget* list, const QString& text, CHiddenErrorsDlg::Entry entry, std::size_t index) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    item->setData(kEntryRole, static_cast<int>(entry));
    item->setData(kIndexRole, QVariant::fromValue<qulonglong>(index));
}


} // namespace

CHiddenErrorsDlg::CHiddenErrorsDlg(CVek32Doc* document, QWidget* parent)
    : QDialog(parent), m_document(document), m_list(new QListWidget) {
    setWindowTitle(platform::LoadText(TemplateId));
    setMinimumSize(200, 200);
    // Blocked elements that are gone leave the set now.
    std::set<ZRObjectID>& blocked = m_document->BlockedElements();
    // m_elements is a fixed copy of the ids still in the drawing, in set order. Rows index this
    // copy, so Commit can erase from the set without disturbing the indexes of other rows.
    for (auto it = blocked.begin(); it != blocked.end();) {
        if (m_document->GetObjectByID(*it)) {
            m_elements.push_back(*it);
            ++it;
        } else {
            it = blocked.erase(it);
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // The list was created without a parent; the layout makes it a child of the dialog, which then
    // deletes it.
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons, 0, Qt::AlignRight);
    Fill();
}

void CHiddenErrorsDlg::Fill() {
    for (std::size_t i = 0; i < m_elements.size(); ++i)
        AddEntry(m_list, m_document->GetDisplayName(m_elements[i]), Entry::Element, i);
    errorHiddenData& hidden = GetHiddenErrorCont();
    for (std::size_t i = 0; i < hidden.Codes().size(); ++i) {
        unsigned message = 0;
        int kind = 7;
        // A code without a message text gets no row, so row numbers and code indexes can differ.
        // With codes A, B, C and no text for B, C is the second code row but keeps index 2. B
        // cannot be unchecked and so stays hidden.
        if (errorData::GetStringByCode(hidden.Codes()[i], &message, &kind))
            if (const QString text = ZRGetMessage(message); !text.isEmpty())
                AddEntry(m_list, text, Entry::Code, i);
    }
    for (std::size_t i = 0; i < hidden.Texts().size(); ++i)
        AddEntry(m_list, hidden.Texts()[i], Entry::Text, i);
}

// Ok without full access is reported as Cancel, so a caller sees Ok only when Commit has run.
platform::DialogResult CHiddenErrorsDlg::DoModal() {
    const platform::DialogResult result = platform::CurrentUserInteraction().RunDialog({this, TemplateId});
    // Without full access nothing of the drawing's changes.
    if (result != platform::DialogResult::Ok || !m_document->HasFullAccess())
        return platform::DialogResult::Cancel;
    Commit();
    return result;
}

void CHiddenErrorsDlg::Commit() {
    errorHiddenData& hidden = GetHiddenErrorCont();
    // Codes and texts are only marked during the walk over the rows. Erasing at once would shift
    // the later entries, and the indexes stored in the remaining rows would point at the wrong
    // ones.
    std::vector<bool> dropCode(hidden.Codes().size()), dropText(hidden.Texts().size());
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        if (item->checkState() == Qt::Checked)
            continue;
        const auto index = static_cast<std::size_t>(item->data(kIndexRole).toULongLong());
        switch (static_cast<Entry>(item->data(kEntryRole).toInt())) {
        case Entry::Element:
            if (index < m_elements.size())
                m_document->BlockedElements().erase(m_elements[index]);
            break;
        case Entry::Code:
            if (index < dropCode.size())
                dropCode[index] = true;
            break;
        case Entry::Text:
            if (index < dropText.size())
                dropText[index] = true;
            break;
        }
    }
    // The counter i pairs each element with its flag, which relies on the elements being tested
    // once each from front to back. It is captured by reference so that copies of the predicate
    // share it. Flags false, true, false on a, b, c leave a, c.
    const auto keep = [](auto& list, const std::vector<bool>& drop) {
        std::size_t i = 0;
        std::erase_if(list, [&](const auto&) { return drop[i++]; });
    };
    keep(hidden.Codes(), dropCode);
    keep(hidden.Texts(), dropText);
}
