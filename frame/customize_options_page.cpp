/*
 * Builds a page of two check boxes and a button that act on the frame's bars at once. A toggle or
 * click goes straight to the CZRCommandBars object, so nothing here waits for the sheet's OK, and
 * Cancel takes nothing back.
 */
#include "frame/customize_pages.h"

#include "frame/customize_texts.h"
#include "frame/zr_command_bars.h"
#include "platform/core/texts.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

CZRCustomizeOptionsPage::CZRCustomizeOptionsPage(CZRCustomizeSheet& sheet)
    : CZRCustomizePage(platform::LoadText(customizetext::OptionsPage)) {
    CZRCommandBars& bars = sheet.CommandBars();
    auto* fullMenus = new QCheckBox(platform::LoadText(customizetext::FullMenus));
    fullMenus->setObjectName(QString::number(kFullMenus));
    fullMenus->setChecked(bars.options().alwaysShowFullMenus);
    // Connected after setChecked, so showing the present value doesn't write it back. The lambda
    // holds a reference to the bars, which must outlive the page; the connection itself ends with
    // the page.
    connect(fullMenus, &QCheckBox::toggled, this,
            [&bars](bool on) { bars.options().alwaysShowFullMenus = on; });
    auto* largeIcons = new QCheckBox(platform::LoadText(customizetext::LargeIcons));
    largeIcons->setObjectName(QString::number(kLargeIcons));
    largeIcons->setChecked(bars.largeIcons());
    connect(largeIcons, &QCheckBox::toggled, this, [&bars](bool on) { bars.setLargeIcons(on); });
    auto* resetUsage = new QPushButton(platform::LoadText(customizetext::ResetUsage));
    resetUsage->setObjectName(QString::number(kResetUsage));
    connect(resetUsage, &QPushButton::clicked, this, [&bars] { bars.resetUsageData(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fullMenus);
    layout->addWidget(largeIcons);
    layout->addWidget(resetUsage, 0, Qt::AlignLeft);
    layout->addStretch(1);
}
