/*
 * Shows a small floating bar of commands near the pointer for a single selected object, and learns
 * which further commands the user wants on it. Showing the bar collects the object's commands:
 * some become icons, the rest go to a menu behind a last "more" item. While the bar is visible an
 * application-wide event filter measures the pointer's distance, which fades or hides it. Clicks
 * are only forwarded to the main window. A command picked from the menu is recorded by object type
 * and subtype, in a profile item that lives apart from the bar, and appears as an icon next time.
 */
#include "frame/popup_toolbar.h"

#include "frame/frame_host.h"
#include "frame/frame_ids.h"
#include "frame/frame_tools_engine.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/selectable_object.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/zr_options.h"
#include "panels/sys_panel_toolbar.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"
#include "platform/ui/menu_template.h"
#include "platform/ui/messages.h"
#include "platform/ui/resource_icons.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QCursor>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr unsigned kMoreIcon = 494;
constexpr int kHeight = 26;
constexpr int kFadedAlpha = 100;
constexpr unsigned kProfileText = 41766;
// Ids within the context menu alone; OnContextMenu switches on them and they are not sent as
// commands.
constexpr unsigned kMenuSwitchOff = 1, kMenuForget = 2, kMenuTransparency = 3;
constexpr unsigned kSwitchOffText = 41750, kForgetText = 41765, kTransparencyText = 41816;
// Makes the tracked menu return the chosen command, which ShowMoreMenu needs in order to learn it.
constexpr unsigned kReturnCommand = 0x100;
const QString kCount = QStringLiteral("Count");

bool IsOn(int option) {
    return GetOptions().GetInt(option) != 0;
}

// The tooltip of a command: its resource text without mnemonics, past the first line feed.
QString TooltipOf(unsigned command) {
    const QString text = GetStrWithoutCommandLetters(ZRGetMessage(command));
    // A text "Draws a line\nLine" gives "Line"; a text without a line feed is used whole.
    const qsizetype feed = text.indexOf(QLatin1Char('\n'));
    return feed < 0 ? text : text.mid(feed + 1);
}

// Handed out by reference so that GetPopupToolbar can fill the pointer and DeleteInstance can
// empty it.
std::unique_ptr<CZRPopupToolbar>& Instance() {
    static std::unique_ptr<CZRPopupToolbar> bar;
    return bar;
}

} // namespace

// The pop-up's window: paints the bar and hands clicks, moves and its menu to it.
class CZRPopupToolbar::PopupWindow : public QWidget {
public:
    explicit PopupWindow(CZRPopupToolbar& bar)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_bar(bar) {
        setObjectName(QStringLiteral("PopupToolbar"));
        // Keeps the focus in the drawing when the bar appears.
        setAttribute(Qt::WA_ShowWithoutActivating);
        // Without tracking, Qt reports moves only while a button is down and no tooltip would show
        // on hover.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override { m_bar.Paint(*this); }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QString tip = m_bar.TooltipAt(e->position().toPoint());
        // Empty also means that the pointer is still on the same item, so the tooltip is not
        // raised anew at each move.
        if (!tip.isEmpty())
            QToolTip::showText(e->globalPosition().toPoint(), tip, this);
    }
    void leaveEvent(QEvent*) override {
        QToolTip::hideText();
        // Forgets the last item, so that coming back to it shows its tooltip again.
        m_bar.m_tooltipCommand = 0;
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton)
            return;
        for (const Item& item : m_bar.m_items)
            if (item.rect.contains(e->position().toPoint())) {
                m_bar.OnItemClicked(item.id);
                // Leaves the loop at once, because handling the click may rebuild m_items.
                return;
            }
    }
    void contextMenuEvent(QContextMenuEvent* e) override { m_bar.OnContextMenu(e->globalPos()); }

private:
    CZRPopupToolbar& m_bar;
};

// While the bar shows, every pointer move of the application tells it how far the pointer is.
class CZRPopupToolbar::MouseHook : public QObject {
public:
    // Filters the whole application, since the pointer must also be followed when it is outside
    // the bar's window.
    explicit MouseHook(CZRPopupToolbar& bar) : m_bar(bar) { qApp->installEventFilter(this); }
    ~MouseHook() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An open menu suspends the tracking; otherwise moving through the menu's lines would fade
        // or hide the bar under it.
        if (event->type() == QEvent::MouseMove && m_bar.Window() && !m_bar.m_menuOpen)
            m_bar.OnPointerDistance(DistanceToRect(m_bar.Window()->frameGeometry(), QCursor::pos()));
        return QObject::eventFilter(watched, event);
    }

private:
    CZRPopupToolbar& m_bar;
};

CZRPopupToolbar::CZRPopupToolbar() = default;

CZRPopupToolbar::~CZRPopupToolbar() {
    // The filter goes first, because it uses both the bar and its window.
    m_hook.reset();
    delete m_window.data();
}

// Without create this returns null until the bar has been made once, which lets callers hide it
// without building it.
CZRPopupToolbar* GetPopupToolbar(bool create) {
    std::unique_ptr<CZRPopupToolbar>& bar = Instance();
    if (!bar && create)
        bar = std::make_unique<CZRPopupToolbar>();
    return bar.get();
}

QWidget* CZRPopupToolbar::Window() const {
    return m_window.data();
}

bool CZRPopupToolbar::IsShown() const {
    return m_window && m_window->isVisible();
}

// Zero inside the rectangle, otherwise the straight distance to its nearest edge or corner,
// rounded down. A point 3 to the right and 4 below gives 5.
int CZRPopupToolbar::DistanceToRect(const QRect& rect, QPoint point) {
    const int dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
    const int dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
    // Squares in double, because large distances could overflow an int.
    return static_cast<int>(std::sqrt(double(dx) * dx + double(dy) * dy));
}

// Takes 0 to 255 and scales it to Qt's 0 to 1: 100 becomes about 0.39. The value is remembered so
// that OnPointerDistance can skip unchanged ones.
void CZRPopupToolbar::SetAlpha(int alpha) {
    m_alpha = alpha;
    if (m_window) {
        m_window->setWindowOpacity(alpha / 255.0);
        m_window->update();
    }
}

namespace {
// The colours the bar paints with, taken from the system panel's bar so both look alike.
constexpr std::array<QPalette::ColorRole, 7> kPanelColours = {
    QPalette::Window, QPalette::Button, QPalette::Light,     QPalette::Midlight,
    QPalette::Mid,    QPalette::Dark,   QPalette::Highlight,
};
void TakePanelColours(QWidget& window) {
    const CSysPanelToolbar* panel = GetMainFrame() ? GetSysPanelToolbar() : nullptr;
    const QWidget* source = panel ? panel->widget() : nullptr;
    // Without the panel the window keeps the palette it has.
    if (!source)
        return;
    QPalette palette = window.palette();
    // Copies only the listed roles; the rest of the window's palette stays.
    for (QPalette::ColorRole role : kPanelColours)
        palette.setColor(role, source->palette().color(role));
    window.setPalette(palette);
}
} // namespace

// Clears what belongs to the previous object, except m_items, which ShowForView empties before it.
void CZRPopupToolbar::Reset() {
    m_menuOpen = false;
    m_objectType = m_objectSubtype = 0;
    m_moreCommands.clear();
    if (m_window)
        TakePanelColours(*m_window);
    // The left margin; each added item moves this position to the right.
    m_nextX = 2;
    SetAlpha(IsOn(opt::DynamicToolbarTransparency) ? kFadedAlpha : 255);
    m_tooltipCommand = 0;
}

// Returns false for a command without an icon or already on the bar, and the caller then puts it
// in the "more" menu.
bool CZRPopupToolbar::AddCommandIcon(unsigned command) {
    const QIcon icon = LoadResourceIcon(command);
    const bool there =
        std::any_of(m_items.begin(), m_items.end(), [command](const Item& i) { return i.id == command; });
    if (icon.isNull() || there)
        return false;
    // Both corners of such a QRect are inclusive, so the cell is 21 by 21. From m_nextX 2 it
    // covers x 3 to 23, and the next one begins at 24.
    m_items.push_back({command, QRect(QPoint(m_nextX + 1, 3), QPoint(m_nextX + 21, 23)), icon});
    m_nextX += 21;
    return true;
}

void CZRPopupToolbar::FillForObject(const SelectableObject& object, CZRView* view) {
    CPopupToolbarItems offered;
    offered.type = object.GetType();
    object.AddPopupToolbarItems(view, offered);
    for (const CPopupToolbarItem& item : offered.items) {
        // An icon is earned either by the object's own wish or by an earlier choice from the
        // "more" menu for this type and subtype.
        const bool asIcon =
            item.alwaysShow || UsedObjectCommands().Contains(offered.type, offered.subtype, item.command);
        if (!asIcon || !AddCommandIcon(item.command))
            m_moreCommands.push_back(item.command);
    }
    const unsigned edition = GetFrameHost().EditionCode();
    // In these two editions the bar has no "more" item, even if commands are left over.
    if (m_moreCommands.empty() || edition == 256 || edition == 512)
        return;
    // Kept for ShowMoreMenu, which records the chosen command under them after the object itself
    // is gone.
    m_objectType = offered.type;
    m_objectSubtype = offered.subtype;
    // Added directly rather than through AddCommandIcon, as its cell is smaller, 17 by 17, and its
    // icon id differs from its item id.
    m_items.push_back(
        {kMoreItem, QRect(QPoint(m_nextX + 1, 5), QPoint(m_nextX + 17, 21)), LoadResourceIcon(kMoreIcon)});
    m_nextX += 17;
}

void CZRPopupToolbar::ShowForView(CZRView* view) {
    // Emptied before the selection is checked, so a bar that ends up hidden keeps no items of an
    // earlier object.
    m_items.clear();
    CVek32Doc* document = view ? view->GetDocument() : nullptr;
    const std::vector<ZRObjectID>* selection = document ? &document->GetStoreSelection() : nullptr;
    // The bar serves exactly one object; an empty or multiple selection hides it.
    if (!selection || selection->size() != 1) {
        Hide();
        return;
    }
    Reset();
    FillForObject(SelectableObject(*document, selection->front()), view);
    // Made once and then reused; hiding does not destroy it.
    if (!m_window)
        m_window = new PopupWindow(*this);
    // Two command icons and the "more" item give 2 + 21 + 21 + 17 = 61, and with the right margin
    // 64.
    const int width = m_nextX + 3;
    m_window->resize(width, kHeight);
    m_window->update();
    const QPoint cursor = QCursor::pos();
    // Leaves 20 pixels between the bar's lower edge and the pointer: at y 500 the bar takes 454 to
    // 480.
    m_window->move(cursor.x(), cursor.y() - 20 - kHeight);
    m_window->show();
    // Showing again while visible keeps the filter already installed.
    if (!m_hook)
        m_hook = std::make_unique<MouseHook>(*this);
}

void CZRPopupToolbar::Hide() {
    // No pointer moves are followed while the bar is hidden; ShowForView installs the filter
    // again.
    m_hook.reset();
    if (m_window)
        m_window->hide();
}

void CZRPopupToolbar::OnPointerDistance(int distance) {
    if (distance > kHideDistance) {
        // A bar that holds the mouse grab stays, however far the pointer goes.
        if (QWidget::mouseGrabber() != m_window.data())
            Hide();
        return;
    }
    if (!IsOn(opt::DynamicToolbarTransparency))
        return;
    // Loses 4 steps a pixel: 255 on the bar, 215 at distance 10 and 0 from 64 on.
    const int alpha = std::max(0, 255 - 4 * distance);
    if (alpha != m_alpha)
        SetAlpha(alpha);
}

// Commands and the "more" item take the same way: the main window gets the id and decides what to
// do with it.
void CZRPopupToolbar::OnItemClicked(unsigned id) {
    if (ui::Window* main = ui::mainWindow())
        main->send(ui::msg::PopupControlNotify, frameid::PopupItemClick, static_cast<ui::LParam>(id));
}

void CZRPopupToolbar::ShowMoreMenu() {
    const auto more =
        std::find_if(m_items.begin(), m_items.end(), [](const Item& i) { return i.id == kMoreItem; });
    // Nothing to open when the current object left no commands over or the bar was never shown.
    if (more == m_items.end() || !m_window)
        return;
    const QPoint at = m_window->mapToGlobal(more->rect.bottomLeft());
    ui::MenuTemplate menu;
    for (unsigned command : m_moreCommands)
        menu.items.push_back(
            {ui::MenuItem::Kind::Command, command, GetStrWithoutCommandLetters(ZRGetMessage(command)), {}});
    // Set for as long as the menu runs, so that the pointer may leave the bar; both menu functions
    // must clear it afterwards.
    m_menuOpen = true;
    OstrelServerAppProxy* program = GlobalContainer::Instance().Application();
    const unsigned chosen =
        program ? program->TrackPopupMenu(&menu, kReturnCommand, at.x(), at.y(), ui::mainWindow(), nullptr,
                                          nullptr, nullptr, nullptr, 0)
                : 0;
    m_menuOpen = false;
    // From now on this command is an icon for objects of the same type and subtype. A cancelled
    // menu gives 0, which Add ignores.
    UsedObjectCommands().Add(m_objectType, m_objectSubtype, chosen);
    Hide();
    // Nothing chosen posts nothing: a command 0 would reach the frame as a command.
    if (chosen)
        if (ui::Window* main = ui::mainWindow())
            main->post(ui::msg::Command, chosen);
}

void CZRPopupToolbar::OnContextMenu(QPoint screen) {
    m_menuOpen = true;
    const unsigned chosen = platform::CurrentUserInteraction().PopupMenu(
        {m_window.data(),
         screen.x(),
         screen.y(),
         false,
         {{kMenuSwitchOff, ZRGetMessage(kSwitchOffText)},
          {kMenuTransparency, ZRGetMessage(kTransparencyText), true, IsOn(opt::DynamicToolbarTransparency)},
          {kMenuForget, ZRGetMessage(kForgetText)}}});
    m_menuOpen = false;
    switch (chosen) {
    case kMenuSwitchOff:
        // Also keeps later calls of ShowPopupToolbarForView from showing the bar.
        GetOptions().SetInt(opt::DynamicToolbar, 0);
        Hide();
        break;
    case kMenuForget:
        Hide();
        UsedObjectCommands().RemoveAll();
        break;
    case kMenuTransparency:
        GetOptions().SetInt(opt::DynamicToolbarTransparency, IsOn(opt::DynamicToolbarTransparency) ? 0 : 1);
        break;
    default:
        break;
    }
}

void CZRPopupToolbar::Paint(QWidget& window) const {
    QPainter painter(&window);
    QLinearGradient gradient(0, 0, 0, window.height());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, window.palette().window().color());
    painter.fillRect(window.rect(), gradient);
    painter.setPen(window.palette().mid().color());
    // One pixel smaller each way, because Qt draws a rectangle's right and bottom lines just
    // outside its size.
    painter.drawRect(window.rect().adjusted(0, 0, -1, -1));
    for (const Item& item : m_items)
        item.icon.paint(&painter, item.rect, Qt::AlignCenter);
}

// Returns a text only when the pointer enters another item and remembers that item; leaving the
// window or Reset clears the memory.
QString CZRPopupToolbar::TooltipAt(QPoint at) {
    for (const Item& item : m_items)
        if (item.rect.contains(at)) {
            if (item.id == m_tooltipCommand)
                return {};
            m_tooltipCommand = item.id;
            return TooltipOf(item.id);
        }
    return {};
}

// The learned commands.

CZRPopupToolbar::CUsedObjectCommands::CUsedObjectCommands()
    : OstrelProfileItem(QStringLiteral("DynamicToolbarOptions"), ZRGetMessage(kProfileText)) {}

// Made at the first call and kept until the program ends, so the learned commands survive
// DeleteInstance.
CZRPopupToolbar::CUsedObjectCommands& CZRPopupToolbar::UsedObjectCommands() {
    static CUsedObjectCommands used;
    return used;
}

void CZRPopupToolbar::DeleteInstance() {
    Instance().reset();
}

namespace {
// Made with the program, so that the profile manager loads and saves it with the other items.
const CZRPopupToolbar::CUsedObjectCommands& g_usedObjectCommands = CZRPopupToolbar::UsedObjectCommands();
} // namespace

// The first record that fits decides, as Add keeps a single record for each pair of type and
// subtype.
bool CZRPopupToolbar::CUsedObjectCommands::Contains(int type, int subtype, unsigned command) const {
    for (const auto& record : m_records)
        if (record->type == type && record->subtype == subtype)
            return std::find(record->commands.begin(), record->commands.end(), command) !=
                   record->commands.end();
    return false;
}

void CZRPopupToolbar::CUsedObjectCommands::Add(int type, int subtype, unsigned command) {
    // Zero stands for no object type or no choice, so callers may pass a cancelled menu's result
    // unchecked.
    if (type == 0 || command == 0)
        return;
    auto record = std::find_if(m_records.begin(), m_records.end(),
                               [&](const auto& r) { return r->type == type && r->subtype == subtype; });
    if (record == m_records.end()) {
        m_records.push_back(std::make_unique<CUsedObjectCommandsForType>());
        m_records.back()->type = type;
        m_records.back()->subtype = subtype;
        // push_back may move the vector's storage, so the iterator is taken anew.
        record = m_records.end() - 1;
    }
    std::vector<unsigned>& commands = (*record)->commands;
    // A command is kept once per record, in the order in which it was learned.
    if (std::find(commands.begin(), commands.end(), command) == commands.end())
        commands.push_back(command);
}

// Returns 0 when loaded and 1 when there is no application object; in that case the records stay
// untouched.
int CZRPopupToolbar::CUsedObjectCommands::LoadState() {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return 1;
    // Loading replaces the records instead of adding to them.
    RemoveAll();
    const QString section = GetCurrentSectionName();
    const int count = app->GetProfileInt(section, kCount, 0);
    for (int n = 0; n < count; ++n) {
        // The entry number follows the prefix "C1": entry 0 is "C10" and entry 12 is "C112".
        // SaveState must build the names in the same way.
        const QString entry = app->GetProfileString(section, QStringLiteral("C1%1").arg(n), QString());
        // Only entries of exactly three integers are taken; a missing or broken one is skipped.
        const QStringList parts = entry.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok[3] = {false, false, false};
        if (parts.size() != 3)
            continue;
        const int type = parts[0].toInt(&ok[0]), subtype = parts[1].toInt(&ok[1]);
        const unsigned command = parts[2].toUInt(&ok[2]);
        // Add groups the flat entries into records again and drops zeros and repeats: "5 0 1234"
        // becomes command 1234 under type 5, subtype 0.
        if (ok[0] && ok[1] && ok[2])
            Add(type, subtype, command);
    }
    return 0;
}

void CZRPopupToolbar::CUsedObjectCommands::SaveState() {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return;
    const QString section = GetCurrentSectionName();
    // Counts on across the records, so the entries form one unbroken sequence whatever record they
    // come from.
    int n = 0;
    for (const auto& record : m_records)
        for (unsigned command : record->commands)
            app->WriteProfileString(
                section, QStringLiteral("C1%1").arg(n++),
                QStringLiteral("%1 %2 %3").arg(record->type).arg(record->subtype).arg(command));
    // Entries of an earlier, longer list are not cleared; this count keeps LoadState from reading
    // them.
    app->WriteProfileInt(section, kCount, n);
}

// The kernel's and the frame's calls.

void ShowPopupToolbarForView(CZRView* view) {
    // In the other cases, with the option off or no view or document, a bar left from before is
    // hidden.
    if (IsOn(opt::DynamicToolbar) && view && view->GetDocument())
        GetPopupToolbar(true)->ShowForView(view);
    else
        HidePopupToolbar();
}

void HidePopupToolbar() {
    // Asks without create, so that hiding does not build a bar first.
    if (CZRPopupToolbar* bar = GetPopupToolbar(false))
        bar->Hide();
}

void ShowPopupToolbarMoreMenu() {
    // Does nothing before the first bar is made, since its items exist only there.
    if (CZRPopupToolbar* bar = GetPopupToolbar(false))
        bar->ShowMoreMenu();
}
