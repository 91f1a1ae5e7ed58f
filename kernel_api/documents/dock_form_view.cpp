/*
 * Builds the window of a form page and, separately, a bold caption header, and answers size
 * questions from the page's widget. Form() gives null until CreatePage has succeeded. The view
 * owns the header, although its window sits in a parent chosen by the caller.
 */
#include "kernel_api/documents/dock_form_view.h"

#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kMaxSide = 32000;

// The page's name in bold over its fields.
class FormHeader : public ui::Window {
public:
    bool Create(ui::Window* parent, const QString& caption) {
        if (!createChild(parent, 0, QStringLiteral("FormHeader"), false))
            return false;
        auto* label = new QLabel(caption, widget());
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setContentsMargins(4, 2, 4, 2);
        label->adjustSize();
        widget()->resize(label->sizeHint());
        return true;
    }
};

} // namespace

CBaseDockFormView::CBaseDockFormView(QString caption) : m_caption(std::move(caption)) {}

CBaseDockFormView::~CBaseDockFormView() {
    m_header.reset();
}

bool CBaseDockFormView::CreatePage(ui::Window* parent) {
    if (!createChild(parent, 0, QStringLiteral("FormView"), false))
        return false;
    m_form = new QFormLayout(widget());
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return true;
}

ui::Window* CBaseDockFormView::CreateTopWindow(ui::Window* parent) {
    if (m_caption.isEmpty() || !parent)
        return nullptr;
    // The header is reused only while its window exists under the same parent. Otherwise a new one
    // replaces it, and if that cannot be made the old one stays in m_header.
    if (m_header && m_header->isWindow() && m_header->parent() == parent)
        return m_header.get();
    auto header = std::make_unique<FormHeader>();
    if (!header->Create(parent, m_caption))
        return nullptr;
    m_header = std::move(header);
    return m_header.get();
}

void CBaseDockFormView::SetCaption(const QString& caption) {
    m_caption = caption;
    if (m_header && m_header->widget())
        if (auto* label = m_header->widget()->findChild<QLabel*>())
            label->setText(caption);
}

// With a preferred size of 300x200 and a minimum of 120x80, a proposal of 250x50 gives 250x80.
QSize CBaseDockFormView::GetBestSize(QSize proposal) const {
    const QWidget* page = widget();
    if (!page)
        return proposal;
    // An invalid hint is (-1, -1); this raises it to (0, 0).
    const QSize minimum = page->minimumSizeHint().expandedTo({0, 0});
    if (proposal.isNull())
        return minimum;
    // A widget with no limit set reports 16777215 a side, which is cut to 32000.
    if (proposal == QSize(kMaxSide, kMaxSide))
        return page->maximumSize().boundedTo(proposal);
    // The page wants its preferred size, within the room given but never below its minimum.
    return page->sizeHint().boundedTo(proposal).expandedTo(minimum);
}
