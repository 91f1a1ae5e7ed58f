/*
 * Runs a toolbar whose buttons are replaced at run time, with tooltips, menus, sticky buttons and
 * buttons that open a menu when held. The button list is the source: Invalidate asks for a
 * rebuild, and the next idle message makes the controls from the list, or blank placeholders when
 * it is empty. Images go into the owner's image manager by command id, and the rebuild takes them
 * from there. A sticky press saves the prompt and the view's cursor until ReleaseSticky gives them
 * back. One static pointer, s_current, holds the press-and-hold control that is down, for all bars
 * together.
 */
#include "frame/auto_tool_bar.h"

#include "frame/frame_tools_engine.h"
#include "frame/main_frame.h"
#include "frame/status_line.h"
#include "kernel_api/documents/zr_cmd_msg.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/messages.h"
#include "platform/core/texts.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/resource_icons.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int kImageSize = 16;
constexpr unsigned kKeyPrefixText = 10386, kKeySuffixText = 41778;
constexpr int kSpecialKeyCommand = 1116;
constexpr int kTextIdBase = 10000;

QIcon Sized(const QIcon& icon) {
    return icon.isNull() ? QIcon() : QIcon(icon.pixmap(kImageSize, kImageSize));
}

// The name of a character key, as the keyboard shows it.
QString NonVirtKeyName(int key) {
    // Only the low 16 bits are the character. Printable ASCII above the space gives a name, so
    // 0x61 gives A; a space, a control code or anything from 0x7F up gives an empty one.
    const int code = key & 0xFFFF;
    return code > 0x20 && code < 0x7F ? QString(QChar(code)).toUpper() : QString();
}

QString ButtonTextOf(const TAutomenuState& state) {
    // A textId of 5 loads text 10005, while 0 means that the state carries its text itself.
    return state.textId != 0 ? platform::LoadText(static_cast<unsigned>(state.textId + kTextIdBase))
                             : state.text;
}

// Presses and releases on a press-and-hold control reach it instead of its tool button.
class HoldFilter : public QObject {
public:
    explicit HoldFilter(CZRAutoMenuControlPopup* control) : m_control(control) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_control->OnClick();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_control->OnLButtonUp();
            return true;
        }
        return false;
    }

private:
    CZRAutoMenuControlPopup* m_control;
};

} // namespace

QIcon WithHoldMark(const QIcon& icon) {
    QPixmap pixmap = icon.isNull() ? QPixmap(kImageSize, kImageSize) : icon.pixmap(kImageSize, kImageSize);
    if (icon.isNull())
        pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    const int right = pixmap.width() - 1, bottom = pixmap.height() - 1;
    // Draws a small triangle near the lower right corner, row by row upwards. In a 16-pixel image
    // the first line runs between x 13 and 8 at y 13, the fifth between 13 and 12 at y 9, so the
    // right edge stays upright.
    for (int i = 0; i < 5; ++i)
        painter.drawLine(right - 2, bottom - 2 - i, right + i - 7, bottom - 2 - i);
    return QIcon(pixmap);
}

AutoToolBar::AutoToolBar(ui::CommandBars* owner) : ui::CommandBar(owner, Kind::ToolBar, kBarId) {}

AutoToolBar::~AutoToolBar() {
    if (CZRAutoMenuControlPopup* current = CZRAutoMenuControlPopup::Current();
        current && current->parent() == this)
        killTimer(kHoldTimer);
}

TAutomenuButton* AutoToolBar::ButtonAt(int index) const {
    return index >= 0 && index < static_cast<int>(m_buttons.size())
               ? m_buttons[static_cast<std::size_t>(index)].get()
               : nullptr;
}

int AutoToolBar::GetPromptTextId(int commandId) {
    const TAutomenuState* state = FindButtonState(commandId);
    return state ? state->textId + kTextIdBase : -1;
}

QIcon AutoToolBar::ImageOf(int icon) const {
    // One number covers two sources: below kFirstListImage it is an offset to an icon resource,
    // from there on an index into m_images. A list number past the end gives a null icon, which
    // SetButtonImage ignores.
    if (icon < kFirstListImage)
        return Sized(LoadResourceIcon(static_cast<unsigned>(icon + kFirstResourceIcon)));
    const std::size_t entry = static_cast<std::size_t>(icon - kFirstListImage);
    return entry < m_images.size() ? m_images[entry] : QIcon();
}

// 0 and -1 are what AddBitmapImages and AddIconImage give for an image they could not take, so
// such a number changes nothing. The image is filed under the command id; an existing control gets
// its tooltip here, and RebuildControls sets its icon.
void AutoToolBar::SetButtonImage(int icon, int commandId) {
    if (commandId == 0 || icon == 0 || icon == -1)
        return;
    if (const QIcon image = ImageOf(icon); !image.isNull())
        owner()->images().setIcon(static_cast<unsigned>(commandId), image);
    if (ui::Control* control = findControl(static_cast<unsigned>(commandId)))
        control->setTooltip(GetButtonTooltip(commandId));
}

void AutoToolBar::SetButtonResourceImage(int iconId, int commandId) {
    if (commandId == 0 || iconId <= 0)
        return;
    if (const QIcon image = Sized(LoadResourceIcon(static_cast<unsigned>(iconId))); !image.isNull())
        owner()->images().setIcon(static_cast<unsigned>(commandId), image);
    if (ui::Control* control = findControl(static_cast<unsigned>(commandId)))
        control->setTooltip(GetButtonTooltip(commandId));
}

void AutoToolBar::RemoveAllButtons() {
    m_buttons.clear();
    // The index must go with the list, or RemovePressedMark would clear the mark of whatever new
    // button came to stand there.
    m_pressed = -1;
}

// Takes ownership at once, so a button refused because the bar is full is deleted and the caller
// must not use it again.
int AutoToolBar::AddButton(TAutomenuButton* button) {
    std::unique_ptr<TAutomenuButton> owned(button);
    if (Full() || !owned)
        return -1;
    m_buttons.push_back(std::move(owned));
    return static_cast<int>(m_buttons.size()) - 1;
}

int AutoToolBar::CreateButton(int a, int b, int c, int d, int e) {
    if (Full())
        return -1;
    m_buttons.push_back(std::make_unique<TSingleButton>(b, a, c, d, e));
    return static_cast<int>(m_buttons.size()) - 1;
}

void AutoToolBar::Invalidate() {
    // Several calls before the idle message lead to one rebuild, since OnIdleUpdate acts on the
    // flag and not on the number of messages.
    m_rebuildPending = true;
    ui::postMessage(handle(), ui::msg::IdleUpdateCmdUi);
}

int AutoToolBar::FindButton(int commandId) {
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->GetCommand() == commandId)
            return static_cast<int>(i);
    return -1;
}

void AutoToolBar::SetButtonCheckStyle(int index, int style, int) {
    if (TAutomenuButton* button = ButtonAt(index))
        button->SetStyle((button->GetStyle() & ~kButtonCheckStyle) | (style & kButtonCheckStyle));
}

TAutomenuButton* AutoToolBar::GetButton(int index) {
    return ButtonAt(index);
}
namespace {
// What a button at the index says, `absent` for an index outside the list.
template <typename Result, typename Read>
Result OfButton(const TAutomenuButton* button, Result absent, Read read) {
    return button ? read(*button) : absent;
}
} // namespace

int AutoToolBar::GetButtonState(int index) {
    return OfButton(ButtonAt(index), 0, [](const TAutomenuButton& b) { return b.GetState(); });
}
int AutoToolBar::GetButtonIcon(int index) {
    return OfButton(ButtonAt(index), 0, [](const TAutomenuButton& b) { return b.GetIcon(); });
}
int AutoToolBar::GetButtonId(int index) {
    return OfButton(ButtonAt(index), 0, [](const TAutomenuButton& b) { return b.GetID(); });
}
int AutoToolBar::GetButtonStyle(int index) {
    return OfButton(ButtonAt(index), 0, [](const TAutomenuButton& b) { return b.GetStyle(); });
}
QString AutoToolBar::GetButtonHint(int index) {
    return OfButton(ButtonAt(index), QString(), [](const TAutomenuButton& b) { return b.GetHint(); });
}
int AutoToolBar::GetButtonCommand(int index) {
    return OfButton(ButtonAt(index), 0, [](const TAutomenuButton& b) { return b.GetCommand(); });
}

bool AutoToolBar::CreateImageList() {
    if (!widget())
        return false;
    // Emptying the list restarts the numbering at kFirstListImage, so image numbers given out
    // earlier no longer hold.
    m_images.clear();
    m_images.reserve(50);
    m_imageList = true;
    return true;
}

bool AutoToolBar::AddBitmapImages(const QPixmap& strip, int* imageIds, int count) {
    for (int i = 0; i < count; ++i) {
        const QRect cell(i * kImageSize, 0, kImageSize, kImageSize);
        // A cell counts only when it lies wholly in the strip: the third needs columns 32 to 47,
        // so a strip 40 wide gives two images and a 0 for the third. The strip must also be at
        // least 16 high.
        const bool inside =
            m_imageList && !strip.isNull() && cell.right() < strip.width() && cell.bottom() < strip.height();
        if (!inside) {
            imageIds[i] = 0;
            continue;
        }
        QPixmap image = strip.copy(cell);
        // The strip's grey is its background.
        image.setMask(image.createMaskFromColor(QColor(0xC0, 0xC0, 0xC0)));
        m_images.push_back(QIcon(image));
        imageIds[i] = kFirstListImage + static_cast<int>(m_images.size()) - 1;
    }
    return true;
}

int AutoToolBar::AddIconImage(const QIcon& icon) {
    if (!m_imageList || icon.isNull())
        return -1;
    m_images.push_back(Sized(icon));
    return kFirstListImage + static_cast<int>(m_images.size()) - 1;
}

const TAutomenuState* AutoToolBar::FindButtonState(int commandId) const {
    // The first button that knows the command answers, so with a command on two buttons the later
    // one is not seen.
    for (const auto& button : m_buttons)
        if (const TAutomenuState* state = button->GetBtnDefinePtr(const_cast<AutoToolBar*>(this), commandId))
            return state;
    return nullptr;
}

std::optional<int> AutoToolBar::FindButtonStyle(int commandId) const {
    for (const auto& button : m_buttons)
        if (button->GetBtnDefinePtr(const_cast<AutoToolBar*>(this), commandId))
            return button->GetStyle();
    return std::nullopt;
}

QString AutoToolBar::GetButtonText(int commandId) const {
    const TAutomenuState* state = FindButtonState(commandId);
    return state ? ButtonTextOf(*state) : QString();
}

QString AutoToolBar::KeyText(const TAutomenuState& state) const {
    // This text has no leading space, unlike the names below. GetButtonTooltip and MenuItemOf trim
    // the label only for a key text that starts with one.
    if (state.commandId == kSpecialKeyCommand || (state.flags & TAutomenuState::kSpecialKeyText))
        return QStringLiteral("<%1%2>").arg(platform::LoadText(kKeyPrefixText),
                                            platform::LoadText(kKeySuffixText));
    if (state.key == 0)
        return {};
    QString name = NonVirtKeyName(state.key);
    // In automenu mode the key is named as a character only. Otherwise a name from the shortcuts
    // wins, and the character's name serves when they have none.
    if (!IsAutomenuMode()) {
        const QString virtualName = owner()->shortcuts().keyName(static_cast<ui::WParam>(state.key));
        if (!virtualName.isEmpty())
            name = virtualName;
    }
    return name.isEmpty() ? QString() : QStringLiteral(" <%1>").arg(name);
}

QString AutoToolBar::GetButtonTooltip(int commandId) const {
    const TAutomenuState* state = FindButtonState(commandId);
    if (!state)
        return {};
    QString text = ButtonTextOf(*state);
    if (g_bTraceMessages)
        text = QStringLiteral("{%1} ").arg(state->textId + kTextIdBase) + text;
    // A text with an angle bracket is taken to carry its key already. Otherwise the label's
    // trailing spaces go when the key text brings its own, which leaves one space between the two.
    if (text.contains('<'))
        return text;
    const QString key = KeyText(*state);
    if (key.isEmpty())
        return text;
    while (key.startsWith(' ') && text.endsWith(' '))
        text.chop(1);
    return text + key;
}

ui::MenuItem AutoToolBar::MenuItemOf(const TAutomenuState& state) const {
    ui::MenuItem item;
    if (state.kind == 0) {
        item.kind = ui::MenuItem::Kind::Separator;
        return item;
    }
    item.id = static_cast<unsigned>(state.commandId);
    // Menus show the first line only, with the key after it. In a tooltip the key follows the
    // whole text, so a label of two lines has it at the end of the second.
    QString text = ButtonTextOf(state).section('\n', 0, 0);
    if (!text.contains('<')) {
        const QString key = KeyText(state);
        if (key.startsWith(' '))
            while (text.endsWith(' '))
                text.chop(1);
        text += key;
    }
    item.text = text;
    return item;
}

std::vector<ui::MenuItem> AutoToolBar::MenuItemsOf(const TAutomenuButton& button) const {
    std::vector<ui::MenuItem> items;
    for (int i = 0; i < button.GetSubCount(); ++i)
        if (const TAutomenuState* sub = button.GetSubState(i);
            sub && !(sub->flags & TAutomenuState::kNotInMenus))
            items.push_back(MenuItemOf(*sub));
    return items;
}

// Mirrors the bar as a menu: a button with sub-items becomes a popup, any other a plain item
// unless it is flagged out of menus or has no state. Without buttons the result is null.
std::unique_ptr<ui::MenuTemplate> AutoToolBar::CreateMenu() const {
    if (m_buttons.empty())
        return nullptr;
    auto menu = std::make_unique<ui::MenuTemplate>();
    for (const auto& button : m_buttons) {
        if (button->GetSubCount() > 0) {
            ui::MenuItem popup;
            popup.kind = ui::MenuItem::Kind::Popup;
            popup.text = button->GetSubCaption();
            popup.items = MenuItemsOf(*button);
            menu->items.push_back(std::move(popup));
            continue;
        }
        const TAutomenuState* state =
            button->GetBtnDefinePtr(const_cast<AutoToolBar*>(this), button->GetCommand());
        if (state && !(state->flags & TAutomenuState::kNotInMenus))
            menu->items.push_back(MenuItemOf(*state));
    }
    return menu;
}

void AutoToolBar::SetPressedMark(int index) {
    if (!IsAutomenuMode())
        return;
    // The old mark goes first, so the mark moves instead of spreading; an index outside the list
    // just clears it.
    RemovePressedMark();
    if (TAutomenuButton* button = ButtonAt(index)) {
        m_pressed = index;
        button->SetStyle(button->GetStyle() | kButtonPressedMark);
        Invalidate();
    }
}

void AutoToolBar::RemovePressedMark() {
    if (!IsAutomenuMode())
        return;
    if (TAutomenuButton* button = ButtonAt(m_pressed)) {
        button->SetStyle(button->GetStyle() & ~kButtonPressedMark);
        Invalidate();
    }
}

// Gives back the prompt and cursor that Press saved, then tells the commands that the sticky
// button is over. m_stickyKey is left alone: Press and ResetSticky clear it, and FinishSticky
// still has to return it.
void AutoToolBar::ReleaseSticky(CZRView* view) {
    out_prompt(m_savedText);
    // The cursor goes back to the view it was taken from, which may not be the one given.
    CZRView* own = CZRView::IsAlive(m_stickyView) ? m_stickyView : nullptr;
    if (own)
        own->SetCursorId(m_savedCursor);
    m_stickyCursor = 0;
    // The given view is replaced by null when it is the one the cursor came from, so no command is
    // told twice for one view. With the button taken in one live view and released in another,
    // both are told.
    for (CZRView* told : {own, view != own ? view : nullptr})
        if (told && told->GetCommand())
            told->GetCommand()->OnStickyButton(0);
}

// Answers with the key for the caller to act on, or with nothing when the command is unknown or
// when, in automenu mode, the button is sticky, whether or not there is a view to take it.
std::optional<int> AutoToolBar::Press(int commandId, CZRView* view) {
    const TAutomenuState* state = FindButtonState(commandId);
    if (!state)
        return std::nullopt;
    // A copy, so that nothing below depends on the button list while ReleaseSticky calls into a
    // command.
    const TAutomenuState pressed = *state;
    // The sticky button that is down is released before another is taken. That restores the
    // earlier prompt before it is saved again below; otherwise the sticky button's own prompt
    // would be saved as the one to return to.
    if (m_stickyKey != 0) {
        ReleaseSticky(view);
        m_stickyKey = 0;
        RemovePressedMark();
    }
    if (!IsAutomenuMode() || !(pressed.flags & TAutomenuState::kSticky))
        return pressed.key;
    if (!view)
        return std::nullopt;
    m_savedText = CurrentPrompt();
    if (pressed.textId != 0)
        prompt(pressed.textId);
    else
        out_prompt(pressed.text);
    m_stickyView = view;
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->GetBtnDefinePtr(this, commandId)) {
            SetPressedMark(static_cast<int>(i));
            break;
        }
    m_savedCursor = view->GetCursorId();
    m_stickyKey = pressed.key;
    // The masked flag bits serve as the cursor id without a shift; when none is set the default
    // cursor is taken.
    m_stickyCursor = (pressed.flags & TAutomenuState::kCursorMask)
                         ? (pressed.flags & TAutomenuState::kCursorMask)
                         : kDefaultStickyCursor;
    view->SetCursorId(m_stickyCursor);
    if (ZRCmdMsg* command = view->GetCommand())
        command->OnStickyButton(m_stickyKey);
    return std::nullopt;
}

void AutoToolBar::ResetSticky() {
    m_stickyKey = 0;
    RemovePressedMark();
}

// Returns the key of the sticky button released, 0 when none was down. The key stays set
// afterwards until ResetSticky or a later Press clears it.
int AutoToolBar::FinishSticky(CZRView* view) {
    if (m_stickyKey == 0)
        return 0;
    ReleaseSticky(view);
    return m_stickyKey;
}

void AutoToolBar::RebuildControls() {
    // A press-and-hold under way belongs to controls that go now.
    if (CZRAutoMenuControlPopup* current = CZRAutoMenuControlPopup::Current();
        current && current->parent() == this) {
        current->Cancel();
    }
    removeAllControls();
    bool group = false;
    for (const auto& button : m_buttons) {
        const int command = button->GetCommand();
        button->GetStyle();
        // A button with no command or no icon is a separator: it only makes the next control begin
        // a group, so several in a row count once and one at the end does nothing.
        if (command == 0 || button->GetIcon() == 0) {
            group = true;
            continue;
        }
        const unsigned id = static_cast<unsigned>(command);
        ui::Control* control = nullptr;
        if (button->GetSubCount() > 0) {
            auto popup = std::make_shared<CZRAutoMenuControlPopup>(this, id);
            popup->popupBar()->loadMenu(MenuItemsOf(*button));
            control = insertControl(popup);
        } else {
            control = addControl(ui::ControlType::Button, id);
        }
        if (!control)
            continue;
        control->setFlags(control->flags() | ui::controlflag::ManualUpdate);
        control->setBeginGroup(group);
        group = false;
        const QIcon icon = owner()->images().icon(id);
        control->setIcon(button->GetSubCount() > 0 ? WithHoldMark(icon) : icon);
        const QString tooltip = GetButtonTooltip(command);
        control->setTooltip(tooltip);
        control->setCaption(tooltip.section('\n', 0, 0));
        if (auto* popup = dynamic_cast<CZRAutoMenuControlPopup*>(control))
            if (QToolBar* bar = toolBar())
                if (QWidget* tool = bar->widgetForAction(popup->action()))
                    tool->installEventFilter(new HoldFilter(popup));
    }
    for (const auto& button : m_buttons)
        button->RecodeMap(this);
}

void AutoToolBar::UpdateStates() {
    for (const auto& button : m_buttons) {
        if (button->GetIcon() == 0)
            continue;
        ui::Control* control = findControl(static_cast<unsigned>(button->GetCommand()));
        if (!control)
            continue;
        const int style = button->GetStyle();
        // In automenu mode the pressed mark decides whether a button looks down, and the check
        // style together with it disables the button. Outside that mode the check style alone
        // shows as checked and the button is enabled.
        if (IsAutomenuMode()) {
            control->setChecked((style & kButtonPressedMark) != 0);
            control->setEnabled(!((style & kButtonPressedMark) && (style & kButtonCheckStyle)));
        } else {
            control->setChecked((style & kButtonCheckStyle) != 0);
            control->setEnabled(true);
        }
    }
}

void AutoToolBar::ShowPlaceholders() {
    removeAllControls();
    // Blank images keep the bar as wide as with options: the windows beside it do not move.
    QPixmap blank(kImageSize, kImageSize);
    blank.fill(Qt::transparent);
    for (int i = 0; i < kPlaceholders; ++i)
        if (ui::Control* control = addControl(ui::ControlType::Button, kPlaceholderId)) {
            control->setFlags(control->flags() | ui::controlflag::ManualUpdate);
            control->setIcon(QIcon(blank));
        }
    for (int i = 0; i < controlCount(); ++i)
        control(i)->setEnabled(false);
}

// Does nothing without a pending Invalidate. m_placeholderShown stops an empty bar from being
// filled with blanks again on a further request, and buttons reset it so that a bar emptied later
// shows them anew. The pending flag falls last, so an Invalidate made during the rebuild starts no
// second one.
void AutoToolBar::OnIdleUpdate() {
    if (!m_rebuildPending)
        return;
    if (!m_buttons.empty()) {
        RebuildControls();
        UpdateStates();
        m_placeholderShown = false;
    } else if (!m_placeholderShown) {
        ShowPlaceholders();
        m_placeholderShown = true;
    }
    m_rebuildPending = false;
}

ui::LResult AutoToolBar::defaultHandling(const ui::Message& m) {
    if (m.id == ui::msg::IdleUpdateCmdUi) {
        // The idle message still goes on to the base class after the rebuild, while the hold
        // timer's message ends here.
        OnIdleUpdate();
        return ui::CommandBar::defaultHandling(m);
    }
    if (m.id == ui::msg::Timer && m.wParam == kHoldTimer) {
        CZRAutoMenuControlPopup::OnHoldTimer(this);
        return 0;
    }
    return ui::CommandBar::defaultHandling(m);
}

// ---- CZRAutoMenuControlPopup

CZRAutoMenuControlPopup* CZRAutoMenuControlPopup::s_current = nullptr;

CZRAutoMenuControlPopup::CZRAutoMenuControlPopup(AutoToolBar* bar, unsigned id)
    : ui::Control(bar, ui::ControlType::Popup, id), m_bar(bar) {}

CZRAutoMenuControlPopup::~CZRAutoMenuControlPopup() {
    if (s_current == this) {
        m_bar->killTimer(AutoToolBar::kHoldTimer);
        s_current = nullptr;
    }
}

// Starts a hold. A press still pending, perhaps on another bar, loses its timer and its pressed
// state, since s_current can follow only one control.
void CZRAutoMenuControlPopup::OnClick() {
    if (!isEnabled())
        return;
    if (s_current)
        s_current->m_bar->killTimer(AutoToolBar::kHoldTimer);
    m_bar->setTimer(AutoToolBar::kHoldTimer, AutoToolBar::kHoldMs);
    if (s_current && s_current != this)
        s_current->m_pressed = false;
    s_current = this;
    m_pressed = true;
    m_popupRequested = false;
}

void CZRAutoMenuControlPopup::Cancel() {
    if (s_current != this)
        return;
    m_bar->killTimer(AutoToolBar::kHoldTimer);
    s_current = nullptr;
    m_pressed = false;
}

// A release before the timer fires is a plain click and runs the command. Once it has fired,
// s_current is no longer this control, so the release that follows an opened menu does nothing.
// Cancel comes first, so this hold is over when the command runs.
void CZRAutoMenuControlPopup::OnLButtonUp() {
    if (s_current != this)
        return;
    Cancel();
    onExecute();
}

void CZRAutoMenuControlPopup::OnHoldTimer(AutoToolBar* bar) {
    CZRAutoMenuControlPopup* current = s_current;
    // Stopped ahead of the early return, so that a timer whose hold is already over ends here too.
    bar->killTimer(AutoToolBar::kHoldTimer);
    if (!current || current->m_bar != bar)
        return;
    s_current = nullptr;
    current->m_pressed = false;
    current->m_popupRequested = true;
    QToolBar* toolBar = bar->toolBar();
    QWidget* tool = toolBar ? toolBar->widgetForAction(current->action()) : nullptr;
    // The menu opens at the lower left corner of the tool. popup returns at once, so the handler
    // does not wait for a choice.
    if (tool && tool->isVisible() && current->popupBar())
        current->popupBar()->menu()->popup(tool->mapToGlobal(QPoint(0, tool->height())));
}

// ---- The tools engine's automatic toolbar

namespace {
constexpr unsigned kAutoToolBarTitle = 172;
constexpr unsigned kAutoToolBarDocking = 0x5F;
} // namespace

bool CFrameToolsEngine::CreateAutoToolBar() {
    if (!m_autoMenuBars || !m_pFrame)
        return false;
    m_autoMenuBars->setSite(m_pFrame);
    auto bar = std::make_unique<AutoToolBar>(m_autoMenuBars.get());
    bar->setTitle(ZRGetMessage(kAutoToolBarTitle));
    bar->enableDocking(kAutoToolBarDocking);
    auto* made = static_cast<AutoToolBar*>(m_autoMenuBars->addToolBar(std::move(bar), Qt::LeftToolBarArea));
    if (!made)
        return false;
    made->setBarVisible(true);
    if (QToolBar* tools = made->toolBar())
        tools->setIconSize(QSize(16, 16));
    made->CreateImageList();
    // Sets the flag without which the OnIdleUpdate below would return at once. With no buttons
    // yet, the bar gets its placeholders there.
    made->Invalidate();
    // The bar stands at its width from the first paint on.
    made->OnIdleUpdate();
    m_pAutoToolBar = made;
    return true;
}

AutoToolBar* GetAutoToolBar() {
    // The result is null when the main window is missing or is not a CFrameToolsEngine, so callers
    // have to check it.
    auto* engine = dynamic_cast<CFrameToolsEngine*>(ui::mainWindow());
    return engine ? engine->GetAutoToolBar() : nullptr;
}
