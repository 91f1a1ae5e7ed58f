#include "frame/customize_sheet.h"

#include "frame/zr_command_bars.h"
#include "kernel_api/messages.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/bar_customize.h"
#include "platform/ui/dialog_frame.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace {

// The page that was active when the sheet last closed.
int g_rememberedPage = 0;

std::map<CustomizePageSlot, CustomizePageFactory>& Factories() {
    static std::map<CustomizePageSlot, CustomizePageFactory> factories;
    return factories;
}

} // namespace

CZRCustomizePage::CZRCustomizePage(const QString& title, QWidget* parent) : QWidget(parent), m_title(title) {}

CZRCustomizeSheet::CZRCustomizeSheet(CZRCommandBars& bars, QWidget* parent)
    : QDialog(parent), m_bars(bars), m_pages(new QTabWidget) {
    setObjectName(QString::number(kTemplate));
    setWindowTitle(ZRGetMessage(kTemplate));
    m_pages->setUsesScrollButtons(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (CZRCustomizePage* page = Page(index))
            page->OnSetActive();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    ui::useDialogFrame(*this);
}

CZRCustomizeSheet::~CZRCustomizeSheet() = default;

int CZRCustomizeSheet::AddPage(CZRCustomizePage* page) {
    return m_pages->addTab(page, page->Title());
}

int CZRCustomizeSheet::PageCount() const {
    return m_pages->count();
}

CZRCustomizePage* CZRCustomizeSheet::Page(int index) const {
    return dynamic_cast<CZRCustomizePage*>(m_pages->widget(index));
}

int CZRCustomizeSheet::ActivePage() const {
    return m_pages->currentIndex();
}

void CZRCustomizeSheet::SetActivePage(int index) {
    m_pages->setCurrentIndex(index);
}

bool CZRCustomizeSheet::Run() {
    if (PageCount() == 0)
        return false;
    SetActivePage(std::clamp(g_rememberedPage, 0, PageCount() - 1));
    // Bars show their controls as themselves while the sheet edits them.
    m_bars.setCustomizeMode(true);
    ui::setBarsCustomizing(m_bars, true);
    const bool ok =
        platform::CurrentUserInteraction().RunDialog({this, kTemplate}) == platform::DialogResult::Ok;
    ui::setBarsCustomizing(m_bars, false);
    m_bars.setCustomizeMode(false);
    for (int i = 0; i < PageCount(); ++i)
        if (ok)
            Page(i)->OnOK();
    for (int i = 0; i < PageCount(); ++i)
        Page(i)->OnSheetClosed();
    g_rememberedPage = ActivePage();
    return ok;
}

int CZRCustomizeSheet::RememberedPage() {
    return g_rememberedPage;
}

void CZRCustomizeSheet::SetRememberedPage(int index) {
    g_rememberedPage = index;
}

void SetCustomizePageFactory(CustomizePageSlot slot, CustomizePageFactory factory) {
    Factories()[slot] = std::move(factory);
}

std::unique_ptr<CZRCustomizePage> CreateCustomizePage(CustomizePageSlot slot, CZRCustomizeSheet& sheet) {
    const auto it = Factories().find(slot);
    return it != Factories().end() && it->second ? it->second(sheet) : nullptr;
}
