/*
 * Lists the frame's MDI children and applies a button's action to the selected ones. Fill takes
 * the children into m_children and adds a row for each, so row i and m_children[i] stand for the
 * same window; Selected relies on that to turn rows into windows. UpdateButtons runs on each
 * selection change, and OnButton carries out the clicks. Without a frame the list is empty, which
 * leaves the buttons that use the frame disabled.
 */
#include "frame/window_list.h"

#include "frame/main_frame.h"
#include "kernel_api/documents/zr_view.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned kSave = 1029; // the application's save command

// Indexed by the Button enum, so a new button needs its caption at the same position.
const char* const kCaptions[] = {"&Activate",        "OK",       "&Save",
                                 "&Close Window(s)", "Ca&scade", "Tile &Horizontally",
                                 "Tile &Vertically", "&Minimize"};

bool IsDrawingWindow(const ui::MdiChildWindow* child) {
    auto* view = dynamic_cast<CZRView*>(child->activeView());
    return view && view->GetDocument();
}

} // namespace

CZRWindowList::CZRWindowList(CMainFrame* frame) : QDialog(frame ? frame->widget() : nullptr), m_frame(frame) {
    setWindowTitle(tr("Windows"));
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons = new QVBoxLayout;
    for (int b = 0; b < ButtonCount; ++b) {
        m_buttons[b] = new QPushButton(tr(kCaptions[b]), this);
        buttons->addWidget(m_buttons[b]);
        // b is captured by value, as the loop variable is gone when the click arrives.
        connect(m_buttons[b], &QPushButton::clicked, this, [this, b] { OnButton(static_cast<Button>(b)); });
    }
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnButton(Activate); });
    // Fill comes last: selecting a row already calls UpdateButtons, which needs all the buttons.
    Fill();
}

void CZRWindowList::Fill() {
    m_children = m_frame ? m_frame->children() : std::vector<ui::MdiChildWindow*>{};
    for (ui::MdiChildWindow* child : m_children)
        m_list->addItem(child->text());
    if (m_frame)
        for (std::size_t i = 0; i < m_children.size(); ++i)
            if (m_children[i] == m_frame->activeChild())
                m_list->setCurrentRow(static_cast<int>(i));
    UpdateButtons();
}

std::vector<ui::MdiChildWindow*> CZRWindowList::Selected() const {
    std::vector<ui::MdiChildWindow*> result;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected())
            result.push_back(m_children[static_cast<std::size_t>(i)]);
    return result;
}

void CZRWindowList::UpdateButtons() {
    const std::vector<ui::MdiChildWindow*> selected = Selected();
    const std::size_t n = selected.size();
    m_buttons[Activate]->setEnabled(n == 1);
    m_buttons[CloseWindow]->setEnabled(n >= 1);
    m_buttons[Minimize]->setEnabled(n >= 1);
    m_buttons[Cascade]->setEnabled(n >= 1);
    m_buttons[TileHorizontal]->setEnabled(n >= 1);
    m_buttons[TileVertical]->setEnabled(n >= 1);
    // One drawing in the selection is enough; OnButton passes over the other windows when saving.
    m_buttons[Save]->setEnabled(std::any_of(selected.begin(), selected.end(), IsDrawingWindow));
    const bool tabbed = m_frame && m_frame->GetTabClient().isAttached();
    for (Button b : {Cascade, TileHorizontal, TileVertical, Minimize})
        m_buttons[b]->setVisible(!tabbed);
}

void CZRWindowList::OnButton(Button b) {
    const std::vector<ui::MdiChildWindow*> selected = Selected();
    switch (b) {
    case Activate:
        // Only the first selected window, in list order, is activated; the dialog closes even when
        // there is none.
        if (!selected.empty())
            m_frame->activateChild(selected.front());
        accept();
        return;
    case Ok:
        accept();
        return;
    case Save:
        for (ui::MdiChildWindow* child : selected)
            if (IsDrawingWindow(child)) {
                // The save command carries no window, so each drawing is made active before it is
                // sent.
                m_frame->activateChild(child);
                m_frame->send(ui::msg::Command, kSave);
            }
        break;
    case CloseWindow:
        for (ui::MdiChildWindow* child : selected)
            child->send(ui::msg::Close);
        // The rows go before Fill replaces m_children, so no old row is paired with a new window.
        // Fill asks the frame again, so a window it still has after the close message is listed
        // again.
        m_list->clear();
        Fill();
        return;
    case Cascade:
        // The arrangement messages carry no list of windows; the selection only decides whether
        // their buttons are enabled.
        m_frame->send(ui::msg::MdiCascade);
        break;
    case TileHorizontal:
        m_frame->send(ui::msg::MdiTile, ui::mditile::Horizontal);
        break;
    case TileVertical:
        m_frame->send(ui::msg::MdiTile, ui::mditile::Vertical);
        break;
    case Minimize:
        for (ui::MdiChildWindow* child : selected)
            child->subWindow()->showMinimized();
        break;
    case ButtonCount:
        break;
    }
    UpdateButtons();
}
