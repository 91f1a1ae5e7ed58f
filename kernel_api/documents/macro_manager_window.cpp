/*
 * Runs macros by sending their commands to the main window, lets the user pick one, and keeps a
 * small window with the active drawing's title and icon. The active document and its icon are
 * remembered even without a window, and changes to them go through Show, which updates the labels
 * that exist. The labels belong to the window's widget and may go before the manager, so guarded
 * pointers hold them and turn null.
 */
#include "kernel_api/documents/macro_manager_window.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/macro_files.h"
#include "kernel_api/messages.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/dialog_frame.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kIconSide = 16;
constexpr unsigned kNotFound = 30710, kDoesNotRun = 30711;

void Tell(const QString& text) {
    platform::ShowMessageBox(text, QString(), platform::MessageButtons::Ok, platform::MessageIcon::Error);
}

// The manager's window: a plain child the manager fills. It goes with its widget, which its
// parent pane owns.
class MacroWindow : public ui::Window {
protected:
    // CreateMacroWindow gives up its ownership once the child exists, so this is where the object
    // is freed.
    void onWidgetDestroyed() override { delete this; }
};

} // namespace

CZRMacroManager::CZRMacroManager() = default;
CZRMacroManager::~CZRMacroManager() = default;

ui::WindowHandle CZRMacroManager::CreateMacroWindow(ui::WindowHandle parent, int) {
    ui::Window* owner = ui::Window::fromHandle(parent);
    if (!owner || !owner->widget())
        return 0;
    // Until the child is made the pointer owns the window, so a failed creation frees it.
    auto window = std::make_unique<MacroWindow>();
    if (!window->createChild(owner, 0, QStringLiteral("ZRMacroWindow")))
        return 0;
    ui::Window* const made = window.release();
    auto* layout = new QHBoxLayout(made->widget());
    m_icon = new QLabel;
    m_title = new QLabel;
    layout->addWidget(m_icon);
    layout->addWidget(m_title, 1);
    layout->setAlignment(Qt::AlignTop);
    // A document may have become active before the window existed, so the new labels are filled at
    // once.
    Show();
    return made->handle();
}

void CZRMacroManager::OnActiveDocumentChanged(CVek32Doc* current, CVek32Doc*) {
    m_document = current;
    // The old icon belongs to the previous document and must not stand beside the new title;
    // SetDocumentIcon brings the next one.
    m_documentIcon = QIcon();
    Show();
}

void CZRMacroManager::SetDocumentIcon(CVek32Doc* document, const QIcon& icon) {
    // An icon that arrives for a document no longer active is dropped.
    if (document != m_document)
        return;
    m_documentIcon = icon;
    Show();
}

void CZRMacroManager::Show() {
    if (m_title)
        m_title->setText(m_document ? m_document->GetTitle() : QString());
    if (m_icon)
        m_icon->setPixmap(m_document && !m_documentIcon.isNull() ? m_documentIcon.pixmap(kIconSide)
                                                                 : QPixmap());
}

QString CZRMacroManager::ShownTitle() const {
    return m_title ? m_title->text() : QString();
}

bool CZRMacroManager::ShowsIcon() const {
    return m_icon && !m_icon->pixmap().isNull();
}

int CZRMacroManager::RunMacro(CVek32Doc*, const QString& name, int, int) {
    ui::Window* main = ui::mainWindow();
    // A command of the running macro may lead back here before its send returns; the flag refuses
    // that nested run with 0.
    if (m_running || !main)
        return 0;
    const QString path = FindMacro(name);
    if (path.isEmpty()) {
        Tell(ZRGetMessage(kNotFound).arg(name));
        return 0;
    }
    // The whole file is read and checked before any command runs.
    QString error;
    const std::optional<MacroFile> macro = ReadMacroFile(path, &error);
    if (!macro) {
        Tell(ZRGetMessage(kDoesNotRun).arg(name, error));
        return 0;
    }
    m_running = true;
    // The results of the sends are not looked at, so the final 1 means that the commands were
    // sent, not that each succeeded.
    for (unsigned id : macro->commands)
        main->send(ui::msg::Command, id, 0);
    m_running = false;
    return 1;
}

QString CZRMacroManager::ChooseMacro(int, ui::WindowHandle parent) {
    const ui::Window* owner = ui::Window::fromHandle(parent);
    QDialog dialog(owner ? owner->widget() : nullptr);
    dialog.setObjectName(QString::number(kChooseTemplate));
    dialog.setWindowTitle(ZRGetMessage(kChooseTemplate));
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("macros"));
    list->addItems(ListMacros());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // OK stays off until a row is current; the row signal reports -1 when there is none.
    ok->setEnabled(false);
    QObject::connect(list, &QListWidget::currentRowChanged, ok, [ok](int row) { ok->setEnabled(row >= 0); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    ui::useDialogFrame(dialog);
    // An Ok answer without a current row counts as a cancel, which also keeps the last line from
    // using a null item.
    if (platform::CurrentUserInteraction().RunDialog({&dialog, kChooseTemplate}) !=
            platform::DialogResult::Ok ||
        !list->currentItem())
        return {};
    return list->currentItem()->text();
}
