/*
 * Lists the toolbars with a check box for their visibility, and creates, renames, deletes and
 * resets them. Changes go to the bars at once, without waiting for the sheet's OK. A line keeps
 * only its bar's id under Qt::UserRole, and Selected() looks the bar up anew for each action, so
 * no line holds a pointer to a removed bar. Fill rebuilds the list when the page is shown and
 * after a bar is added, renamed or deleted, and ends by setting which buttons are enabled.
 */
#include "frame/customize_pages.h"

#include "frame/customize_texts.h"
#include "frame/mainbar_modes_page.h"
#include "frame/zr_command_bars.h"
#include "frame/zr_tab_tool_bar.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace {

// Reports the clash itself, so callers just return. It looks at the bars the page doesn't list
// too, and the comparison is case-sensitive. A rename passes its own bar as the exception; a new
// bar passes null.
bool TitleTaken(const ui::CommandBars& bars, const QString& title, const ui::CommandBar* except) {
    for (const ui::CommandBar* bar : bars.bars())
        if (bar != except && bar->title() == title) {
            platform::ShowMessageBox(platform::LoadText(mainbar::TearOffTitleTaken).arg(title), QString(),
                                     platform::MessageButtons::Ok, platform::MessageIcon::Error);
            return true;
        }
    return false;
}

// A name the user typed, trimmed; empty when cancelled.
QString AskName(const QString& proposed, QWidget* owner) {
    MainbarModeNameDialog ask(proposed, owner, customizetext::ToolbarName);
    if (platform::CurrentUserInteraction().RunDialog({&ask, customizetext::ToolbarName}) !=
        platform::DialogResult::Ok)
        return {};
    // A name of blanks alone comes out empty, so callers treat it like a cancel.
    return ask.m_name.trimmed();
}

} // namespace

CZRCustomizeToolbarsPage::CZRCustomizeToolbarsPage(CZRCustomizeSheet& sheet)
    : CZRCustomizePage(platform::LoadText(customizetext::ToolbarsPage)), m_sheet(sheet),
      m_list(new QListWidget) {
    m_list->setObjectName(QString::number(kList));
    auto* grid = new QGridLayout(this);
    // The list spans rows 0 to 4: the four buttons take rows 0 to 3, and row 4 takes the stretch
    // that keeps them at the top.
    grid->addWidget(m_list, 0, 0, 5, 1);
    struct Button {
        int id;
        unsigned text;
        void (CZRCustomizeToolbarsPage::*action)();
    };
    const Button buttons[] = {
        {kNew, customizetext::NewToolbar, &CZRCustomizeToolbarsPage::OnNew},
        {kRename, customizetext::RenameToolbar, &CZRCustomizeToolbarsPage::OnRename},
        {kDelete, customizetext::DeleteToolbar, &CZRCustomizeToolbarsPage::OnDelete},
        {kReset, customizetext::ResetToolbar, &CZRCustomizeToolbarsPage::OnReset},
    };
    int row = 0;
    for (const auto& [id, text, action] : buttons) {
        auto* button = new QPushButton(platform::LoadText(text));
        button->setObjectName(QString::number(id));
        connect(button, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
        grid->addWidget(button, row++, 1);
    }
    grid->setRowStretch(row, 1);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    // itemChanged comes for any change to a line, not just its check box, which is why Fill blocks
    // the list's signals.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* line) {
        if (ui::CommandBar* bar = m_sheet.CommandBars().findBar(line->data(Qt::UserRole).toUInt()))
            bar->setBarVisible(line->checkState() == Qt::Checked);
    });
    // Must come last: UpdateButtons finds the buttons by object name and uses the results
    // unchecked.
    Fill();
}

void CZRCustomizeToolbarsPage::Fill() {
    // Each line joins the list when it is constructed, so setting its id and check state would
    // otherwise emit itemChanged and set the visibility of bars. currentRowChanged is silenced
    // too, hence the direct call of UpdateButtons at the end.
    const QSignalBlocker block(m_list);
    const int row = m_list->currentRow();
    m_list->clear();
    for (ui::CommandBar* bar : m_sheet.CommandBars().bars()) {
        if (!m_sheet.CommandBars().IsListedToolBar(*bar))
            continue;
        auto* line = new QListWidgetItem(bar->title(), m_list);
        line->setData(Qt::UserRole, bar->barId());
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(bar->isBarVisible() ? Qt::Checked : Qt::Unchecked);
    }
    // Keeps the row where it can: after deleting the last of four lines, row 3 becomes 2. The
    // first fill turns -1 into 0, and an empty list gives -1, no current row.
    m_list->setCurrentRow(std::min(std::max(row, 0), m_list->count() - 1));
    UpdateButtons();
}

ui::CommandBar* CZRCustomizeToolbarsPage::Selected() const {
    const QListWidgetItem* line = m_list->currentItem();
    return line ? m_sheet.CommandBars().findBar(line->data(Qt::UserRole).toUInt()) : nullptr;
}

void CZRCustomizeToolbarsPage::UpdateButtons() {
    const ui::CommandBar* bar = Selected();
    const bool user = bar && IsUserToolBar(*bar);
    findChild<QPushButton*>(QString::number(kRename))->setEnabled(user);
    findChild<QPushButton*>(QString::number(kDelete))->setEnabled(user);
    // Reset is for bars the user didn't create and that have initial controls to go back to;
    // rename and delete are for user toolbars only.
    findChild<QPushButton*>(QString::number(kReset))
        ->setEnabled(bar && !user && !bar->initialControls().empty());
}

void CZRCustomizeToolbarsPage::OnNew() {
    CZRCommandBars& bars = m_sheet.CommandBars();
    const unsigned id = FreeUserToolBarId(bars);
    if (id == 0) {
        platform::ShowMessageBox(platform::LoadText(mainbar::TearOffNoId), QString(),
                                 platform::MessageButtons::Ok, platform::MessageIcon::Error);
        return;
    }
    // The proposed number follows the id: the first user id gives 1, the one two above it gives 3.
    const QString name = AskName(
        platform::LoadText(customizetext::DefaultToolbarName).arg(id - kFirstUserToolBarId + 1), this);
    if (name.isEmpty() || TitleTaken(bars, name, nullptr))
        return;
    ui::CommandBar* bar = bars.addToolBar(name, id);
    if (!bar)
        return;
    bar->setCloseable(true);
    bar->enableDocking(kUserToolBarDocking);
    bar->setBarVisible(true);
    Fill();
    // Fill keeps the old row, so the new bar's line is looked up by id. Signals are live again
    // here, and a change of row updates the buttons.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(Qt::UserRole).toUInt() == id)
            m_list->setCurrentRow(i);
}

void CZRCustomizeToolbarsPage::OnRename() {
    ui::CommandBar* bar = Selected();
    // Checked again although the button is disabled for such bars, because the method is public.
    if (!bar || !IsUserToolBar(*bar))
        return;
    const QString name = AskName(bar->title(), this);
    if (name.isEmpty() || name == bar->title() || TitleTaken(m_sheet.CommandBars(), name, bar))
        return;
    bar->setTitle(name);
    Fill();
}

void CZRCustomizeToolbarsPage::OnDelete() {
    ui::CommandBar* bar = Selected();
    if (!bar || !IsUserToolBar(*bar))
        return;
    // The bar pointer isn't used after this; Fill reads the remaining bars afresh.
    m_sheet.CommandBars().removeBar(bar);
    Fill();
}

void CZRCustomizeToolbarsPage::OnReset() {
    ui::CommandBar* bar = Selected();
    if (!bar || IsUserToolBar(*bar) || bar->initialControls().empty())
        return;
    if (platform::ShowMessageBox(platform::LoadText(customizetext::ResetQuestion).arg(bar->title()),
                                 QString(), platform::MessageButtons::OkCancel,
                                 platform::MessageIcon::Warning) != platform::DialogResult::Ok)
        return;
    // The list isn't refilled: its lines show title and visibility, and only the controls are put
    // back here.
    bar->setButtons(bar->initialControls());
    bar->setCustomized(false);
    m_sheet.CommandBars().updateControls();
}
