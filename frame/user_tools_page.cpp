#include "frame/user_tools_page.h"

#include "frame/user_commands.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

CZRUserToolsPage::CZRUserToolsPage(CZRUserCommands* commands, QWidget* parent)
    : QDialog(parent), m_commands(commands), m_list(new QListWidget(this)) {
    m_list->setObjectName(QString::number(kCommandList));
    for (const auto& [id, command] : commands->Commands()) {
        auto* line = new QListWidgetItem(command->m_prompt, m_list);
        line->setData(Qt::UserRole, id);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}
