/*
 * Lets the user pick one library from a list of those in the open workspaces. Run drops the
 * earlier pick, fills the list afresh and shows the dialog. OK and a double click both end in
 * OnOK, which stores the selected entry's library in m_pLibrary before it accepts. The entries
 * carry bare library pointers, so a pick is valid only as long as its workspace keeps that
 * library.
 */
#include "library/choose_lib_dlg.h"

#include "kernel_api/messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "platform/core/user_interaction.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

CChooseLibDlg::CChooseLibDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(ZRGetMessage(TitleMessage));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(ListId));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CChooseLibDlg::Fill() {
    m_list->clear();
    const CWSGroup& group = WSGroup();
    int widest = 0;
    const QFontMetrics metrics(m_list->font());
    for (int w = 0; w < group.GetWorkSpaceNum(); ++w) {
        CWorkSpace* workspace = group.GetWorkSpace(w);
        // A null workspace ends this loop before its first step and so adds nothing.
        for (int i = 0; workspace && i < workspace->GetNumLib(); ++i) {
            CZRLibrary* library = workspace->GetLib(i);
            if (!library)
                continue;
            const QString text = QStringLiteral("%1 (%2)").arg(library->GetName(), workspace->GetName());
            auto* item = new QListWidgetItem(text, m_list);
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(library)));
            // The longest text sets the minimum width: two frame widths and 24 are added, and the
            // sum stops at 600, so a text 700 wide gives 600.
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
    }
    // Long entries scroll sideways rather than being cut.
    m_list->setMinimumWidth(
        std::min(widest + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 24, 600));
    m_ok->setEnabled(m_list->count() > 0);
}

bool CChooseLibDlg::Run() {
    m_pLibrary = nullptr;
    Fill();
    return platform::CurrentUserInteraction().RunDialog({this, TemplateId}) == platform::DialogResult::Ok;
}

void CChooseLibDlg::OnOK() {
    QListWidgetItem* item = m_list->currentItem();
    // The current entry need not be selected, so both are tested. The dialog is accepted even when
    // this yields null, so callers must test m_pLibrary as well as the result of Run.
    m_pLibrary = item && item->isSelected()
                     ? static_cast<CZRLibrary*>(item->data(Qt::UserRole).value<void*>())
                     : nullptr;
    accept();
}
