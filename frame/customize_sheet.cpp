/*
 * Runs the tabbed sheet that edits the frame's bars. The caller adds pages, then Run picks the
 * page to open on, puts the bars into customize mode, disables the main window's centre and docks,
 * blocks in the dialog, undoes all that and tells the pages how it ended. Leaving a page is
 * guarded twice: eventFilter stops clicks and keys before the tab changes, and OnPageChanged goes
 * back after a change that came another way. The remembered page, the remembered slot and the
 * running sheet are process-wide, so they pass from one sheet to the next.
 */
#include "frame/customize_sheet.h"

#include "frame/customize_texts.h"
#include "frame/zr_command_bars.h"
#include "kernel_api/messages.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/bar_customize.h"
#include "platform/ui/dialog_frame.h"

#include <QClipboard>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <optional>

namespace {

// The page that was active when the sheet last closed.
int g_rememberedPage = 0;
// A slot whose page the next sheet opens on instead.
std::optional<CustomizePageSlot> g_rememberedSlot;
// The sheet that runs now: one at a time.
CZRCustomizeSheet* g_runningSheet = nullptr;

// A local static is built on the first call, so a factory can be registered from another file's
// static initialiser whatever the order of initialisation.
std::map<CustomizePageSlot, CustomizePageFactory>& Factories() {
    static std::map<CustomizePageSlot, CustomizePageFactory> factories;
    return factories;
}

// An image of a file for a bar: one that Qt reads.
QIcon IconOfFile(const QString& path) {
    // A file Qt can't read gives a null icon, which GiveImage turns into false.
    const QImage image(path);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// Gives a control a new image under a new id of the image manager; false when none is left.
bool GiveImage(ui::ImageManager& images, ui::Control& control, const QIcon& icon) {
    // Id 0 covers both failures, a null icon and no free id, and leaves the control as it was.
    const unsigned id = icon.isNull() ? 0 : images.freeUserIconId();
    if (id == 0)
        return false;
    images.setIcon(id, icon);
    control.setIconId(id);
    return true;
}

// What each command does to the one control: paste the clipboard's image, go back to the
// command's own, take an image file (in place of an image editor), or choose one of the images
// the bars know.
void ApplyButtonImageCommand(ui::CommandBars& bars, ui::Control& control, unsigned command, QWidget* owner) {
    switch (command) {
    case ui::kPasteButtonImage: {
        const QImage image = QGuiApplication::clipboard()->image();
        // A clipboard without an image leaves the control unchanged, with no message.
        if (!image.isNull())
            GiveImage(bars.images(), control, QIcon(QPixmap::fromImage(image)));
        break;
    }
    case ui::kResetButtonImage:
        // The command's own image is filed under the command's id, so the control's id serves as
        // the icon id.
        control.setIconId(control.id());
        break;
    case ui::kEditButtonImage: {
        platform::FileChooserRequest request;
        request.owner = owner;
        request.caption = platform::LoadText(command);
        request.filter = platform::LoadText(customizetext::ImageFiles);
        const QString path = platform::CurrentUserInteraction().ChooseFile(request);
        // An empty path means the user cancelled and stays silent; a failure after a file was
        // chosen is reported.
        if (!path.isEmpty() && !GiveImage(bars.images(), control, IconOfFile(path)))
            platform::ShowMessageBox(platform::LoadText(customizetext::ImageUnreadable).arg(path), QString(),
                                     platform::MessageButtons::Ok, platform::MessageIcon::Error);
        break;
    }
    case ui::kChangeButtonImage: {
        platform::PopupMenuRequest request;
        request.owner = owner;
        const QPoint at = QCursor::pos();
        request.x = at.x();
        request.y = at.y();
        // Menu items carry the icon ids as their own ids, so the menu's answer can be set on the
        // control directly; 0 means nothing was chosen.
        for (const auto& [id, icon] : bars.images().icons()) {
            platform::PopupMenuItem item{id, QString()};
            item.icon = icon;
            item.checked = id == control.iconId();
            request.items.push_back(std::move(item));
        }
        if (const unsigned chosen = platform::CurrentUserInteraction().PopupMenu(request))
            control.setIconId(chosen);
        break;
    }
    default:
        break;
    }
}

} // namespace

CZRCustomizePage::CZRCustomizePage(const QString& title, QWidget* parent) : QWidget(parent), m_title(title) {}

CZRCustomizeSheet::CZRCustomizeSheet(CZRCommandBars& bars, QWidget* parent)
    : QDialog(parent), m_bars(bars), m_pages(new QTabWidget) {
    setObjectName(QString::number(kTemplate));
    setWindowTitle(ZRGetMessage(kTemplate));
    // The sheet waits for its close, but the frame's bars stay in reach: commands are dragged
    // onto them and their buttons along and off them.
    setWindowModality(Qt::NonModal);
    m_pages->setUsesScrollButtons(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZRCustomizeSheet::OnOkPressed);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected before any page exists, so adding the first page already calls OnPageChanged(0).
    // m_shownPage is -1 then, Page(-1) is null, and no page is asked to leave.
    connect(m_pages, &QTabWidget::currentChanged, this, &CZRCustomizeSheet::OnPageChanged);
    // The tab bar is watched for clicks and the wheel, the tab widget for the keys that switch
    // tabs.
    m_pages->tabBar()->installEventFilter(this);
    m_pages->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    ui::useDialogFrame(*this);
}

CZRCustomizeSheet::~CZRCustomizeSheet() = default;

int CZRCustomizeSheet::AddPage(CZRCustomizePage* page) {
    return m_pages->addTab(page, page->Title());
}

bool CZRCustomizeSheet::AddSlotPage(CustomizePageSlot slot) {
    const auto it = Factories().find(slot);
    // An empty std::function counts as no factory, since calling one would throw.
    std::unique_ptr<CZRCustomizePage> page =
        it != Factories().end() && it->second ? it->second(*this) : nullptr;
    if (!page)
        return false;
    // addTab makes the page a Qt child of the tab widget, so the unique_ptr must let go of it.
    const int index = AddPage(page.release());
    // The slot becomes an index only here: if its page is added third, the remembered page becomes
    // 2. The slot must therefore be set before the pages are added.
    if (g_rememberedSlot == slot)
        g_rememberedPage = index;
    return true;
}

// A move that is allowed here is followed by OnPageChanged, which asks the same page again, so
// OnKillActive must bear being called twice for one move.
bool CZRCustomizeSheet::ActivePageRefusesToLeave() {
    CZRCustomizePage* page = Page(ActivePage());
    return page && !page->OnKillActive();
}

bool CZRCustomizeSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_main && event->type() == QEvent::Close) {
        // A close event starts out accepted, so without ignore() Qt would hide the main window
        // even though the filter eats the event. The sheet ends as with Cancel, and the window
        // stays open.
        event->ignore();
        reject();
        return true;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return watched == m_pages->tabBar() && ActivePageRefusesToLeave();
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Qt reports Shift+Tab as Key_Backtab, so Ctrl+Shift+Tab needs its own test.
        const bool leaves = (key->modifiers() & Qt::ControlModifier) &&
                            (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                             key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown);
        return leaves && ActivePageRefusesToLeave();
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void CZRCustomizeSheet::OnPageChanged(int index) {
    // A page that refuses to be left is shown again.
    if (CZRCustomizePage* left = Page(m_shownPage); left && index != m_shownPage && !left->OnKillActive()) {
        // Without the blocker, going back would re-enter this method with index equal to
        // m_shownPage and call OnSetActive on a page that was never left.
        const QSignalBlocker quiet(m_pages);
        m_pages->setCurrentIndex(m_shownPage);
        return;
    }
    m_shownPage = index;
    if (CZRCustomizePage* page = Page(index))
        page->OnSetActive();
}

// Only OK asks the active page; Cancel goes straight to reject().
void CZRCustomizeSheet::OnOkPressed() {
    if (CZRCustomizePage* page = Page(ActivePage()); page && !page->OnKillActive())
        return;
    accept();
}

int CZRCustomizeSheet::PageCount() const {
    return m_pages->count();
}

// Null for an index out of range, such as the -1 of an empty sheet.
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
    // AddSlotPage has already used the slot, so it is dropped here and serves one sheet only.
    g_rememberedSlot.reset();
    if (PageCount() == 0)
        return false;
    // The sheet may have fewer pages than last time: a remembered 5 with four pages opens page 3.
    // The empty sheet has returned above, because std::clamp needs its upper bound not to be below
    // the lower one.
    SetActivePage(std::clamp(g_rememberedPage, 0, PageCount() - 1));
    m_shownPage = ActivePage();
    // Bars show their controls as themselves while the sheet edits them.
    m_bars.setCustomizeMode(true);
    // The callback holds this sheet, so it has to be withdrawn before Run returns.
    ui::setBarsCustomizing(m_bars, true, [this](ui::Control& control, unsigned command) {
        OnButtonImageCommand(control, command);
    });
    // The frame's bars stay in reach while the sheet runs, nothing else of the frame: its
    // drawings and panes wait, and closing it closes the sheet first.
    std::vector<std::pair<QPointer<QWidget>, bool>> waiting;
    auto* main = parentWidget() ? qobject_cast<QMainWindow*>(parentWidget()->window()) : nullptr;
    m_main = main;
    if (main) {
        // centralWidget() may be null, hence the test in the loop below.
        std::vector<QWidget*> parts{main->centralWidget()};
        for (QDockWidget* dock : main->findChildren<QDockWidget*>())
            parts.push_back(dock);
        for (QWidget* part : parts)
            if (part) {
                // The former state is kept so that a pane that was already disabled stays so
                // afterwards. QPointer turns null if a part is destroyed while the dialog runs.
                waiting.emplace_back(part, part->isEnabled());
                part->setEnabled(false);
            }
        main->installEventFilter(this);
    }
    g_runningSheet = this;
    const bool ok =
        platform::CurrentUserInteraction().RunDialog({this, kTemplate, true}) == platform::DialogResult::Ok;
    g_runningSheet = nullptr;
    if (main)
        main->removeEventFilter(this);
    m_main = nullptr;
    for (const auto& [part, enabled] : waiting)
        if (part)
            part->setEnabled(enabled);
    ui::setBarsCustomizing(m_bars, false);
    m_bars.setCustomizeMode(false);
    // Two passes, so that each page's OnOK has run before the first OnSheetClosed. The bars have
    // left customize mode by then.
    for (int i = 0; i < PageCount(); ++i)
        if (ok)
            Page(i)->OnOK();
    for (int i = 0; i < PageCount(); ++i)
        Page(i)->OnSheetClosed();
    // Kept after Cancel as well as after OK.
    g_rememberedPage = ActivePage();
    return ok;
}

void CZRCustomizeSheet::OnButtonImageCommand(ui::Control& control, unsigned command) {
    // Both values are read before the command runs, since it replaces the icon they describe.
    const bool hadIcon = !control.icon().isNull();
    const unsigned before = control.iconId();
    ApplyButtonImageCommand(m_bars, control, command, this);
    const unsigned after = control.iconId();
    // An unchanged id means the command was cancelled, failed or chose the same image, so no bar
    // is marked as customized.
    if (after == before)
        return;
    if (control.parent())
        ui::markCustomized(*control.parent());
    // A control that had no icon keeps its new image to itself; the others of its command are left
    // alone.
    if (!hadIcon)
        return;
    // Controls of the same command are matched by id, and each bar that holds one is marked, not
    // just the bar of the edited control.
    for (ui::CommandBar* bar : ui::allBars(m_bars))
        for (int i = 0; i < bar->controlCount(); ++i)
            if (ui::Control* other = bar->control(i); other->id() == control.id() && other != &control) {
                other->setIconId(after);
                ui::markCustomized(*bar);
            }
    m_bars.redraw();
}

CZRCustomizeSheet* CZRCustomizeSheet::Running() {
    return g_runningSheet;
}

int CZRCustomizeSheet::RememberedPage() {
    return g_rememberedPage;
}

// Setting an index drops a pending slot, so this call wins over an earlier slot. The overload for
// a slot leaves the index alone as the fallback when no page is made for it.
void CZRCustomizeSheet::SetRememberedPage(int index) {
    g_rememberedPage = index;
    g_rememberedSlot.reset();
}

void CZRCustomizeSheet::SetRememberedPage(CustomizePageSlot slot) {
    g_rememberedSlot = slot;
}

// A later factory for the same slot replaces the earlier one.
void SetCustomizePageFactory(CustomizePageSlot slot, CustomizePageFactory factory) {
    Factories()[slot] = std::move(factory);
}
