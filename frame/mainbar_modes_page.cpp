/*
 * Lets the user edit the modes of the main bar, which are its tabs, through a list of checkable
 * rows and a column of buttons. Row n of the list stands for tab n of the bar, so a handler that
 * adds, moves or deletes must change both and keep them in step. Changes go to the bar at once,
 * with no apply step, and the handlers then refresh the affected row, the button states or the
 * bars as needed. Two small dialogs ask for a mode's name and for its shortcut; their results are
 * used only after Ok.
 */
#include "frame/mainbar_modes_page.h"

#include "frame/customize_texts.h"
#include "frame/frame_tools_engine.h"
#include "frame/zr_tab_tool_bar.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/dialog_frame.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The buttons of a new mode, with or without the common commands.
const std::vector<unsigned> kFullModeButtons = {1075, 0,    1065, 1064, 1072, 0, 1001,
                                                1029, 1027, 0,    1115, 1117, 0};
const std::vector<unsigned> kShortModeButtons = {1075, 0, 1115, 1117, 0};

// The numeric object name serves as the control id: UpdateButtons finds its buttons by it. The
// widget is returned so that the call fits inside an initializer.
template <class W> W* WithId(W* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

// Null when the main window is absent or is no tools engine; the page then disables itself.
CZRTabToolBar* MainBarOfMainWindow() {
    auto* engine = dynamic_cast<CFrameToolsEngine*>(ui::mainWindow());
    return engine ? engine->MainBar() : nullptr;
}

ui::CommandBars* MainWindowBars() {
    auto* frame = dynamic_cast<ui::FrameWindow*>(ui::mainWindow());
    return frame ? frame->commandBars() : nullptr;
}

// Accelerator flags of Qt's modifiers: 1 virtual key, 4 Shift, 8 Ctrl, 16 Alt.
int AccelFlagsOf(Qt::KeyboardModifiers m) {
    // Bit 1 is set in every result because the key is stored as a virtual key code. Ctrl with
    // Shift gives 1 + 4 + 8 = 13.
    return 1 | (m & Qt::ShiftModifier ? 4 : 0) | (m & Qt::ControlModifier ? 8 : 0) |
           (m & Qt::AltModifier ? 16 : 0);
}

// The way back from AccelFlagsOf: 13 gives Shift and Ctrl. The virtual key bit has no Qt modifier
// and is dropped.
Qt::KeyboardModifiers QtModifiersOf(int flags) {
    Qt::KeyboardModifiers m;
    if (flags & 4)
        m |= Qt::ShiftModifier;
    if (flags & 8)
        m |= Qt::ControlModifier;
    if (flags & 16)
        m |= Qt::AltModifier;
    return m;
}

bool IsModifierKey(int qtKey) {
    return qtKey == Qt::Key_Shift || qtKey == Qt::Key_Control || qtKey == Qt::Key_Alt ||
           qtKey == Qt::Key_Meta;
}

} // namespace

// ---- the page

MainbarModesDialog::MainbarModesDialog(QWidget* parent)
    : CZRCustomizePage(platform::LoadText(kTemplate), parent), m_mainBar(MainBarOfMainWindow()),
      m_list(WithId(new QListWidget, kList)),
      m_prompts(WithId(new QCheckBox(platform::LoadText(customizetext::ShowPrompts)), kPrompts)),
      m_standardFont(WithId(new QCheckBox(platform::LoadText(customizetext::StandardFont)), kStandardFont)) {
    setObjectName(QString::number(kTemplate));
    auto* grid = new QGridLayout(this);
    // The list spans rows 0 to 8. The eight buttons fill rows 0 to 7 beside it and row 8 takes the
    // spare height, which leaves rows 9 and 10 for the check boxes.
    grid->addWidget(m_list, 0, 0, 9, 1);
    struct Button {
        int id;
        unsigned text;
        std::function<void()> action;
    };
    const Button buttons[] = {
        {kNew, customizetext::NewMode, [this] { OnNewMode(); }},
        {kRename, customizetext::RenameMode, [this] { OnRenameMode(); }},
        {kDelete, customizetext::DeleteMode, [this] { OnDeleteMode(); }},
        {kToolbar, customizetext::MakeToolbar, [this] { OnMakeToolbar(); }},
        {kMoveUp, customizetext::MoveUp, [this] { OnMove(-1); }},
        {kMoveDown, customizetext::MoveDown, [this] { OnMove(1); }},
        {kAssign, customizetext::AssignShortcut, [this] { OnAssignShortcut(); }},
        {kRemoveShortcut, customizetext::RemoveShortcut, [this] { OnRemoveShortcut(); }},
    };
    int row = 0;
    for (const auto& [id, text, action] : buttons) {
        auto* button = WithId(new QPushButton(platform::LoadText(text)), id);
        connect(button, &QPushButton::clicked, this, action);
        grid->addWidget(button, row++, 1);
    }
    grid->setRowStretch(row, 1);
    grid->addWidget(m_prompts, 9, 0, 1, 2);
    grid->addWidget(m_standardFont, 10, 0, 1, 2);
    // Without a main bar the constructor ends before the list and check box signals are connected,
    // since those handlers use the bar unchecked.
    if (!m_mainBar) {
        setEnabled(false);
        return;
    }
    // The boxes take their state before their signals are connected, so opening the page does not
    // write the settings back to the bar.
    m_prompts->setChecked(m_mainBar->IsShowPrompts());
    m_standardFont->setChecked(m_mainBar->IsStandardFont());
    for (int i = 0; i < m_mainBar->tabCount(); ++i) {
        // The row must exist before SetLine can fill it, hence the empty text first.
        m_list->addItem(QString());
        SetLine(i, i);
    }
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    // This signal comes for a change of text as well as of the check mark, which is why SetLine
    // blocks the list's signals while it writes.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        m_mainBar->SetTabVisible(m_list->row(item), item->checkState() == Qt::Checked);
        UpdateButtons();
        RedrawBars();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { m_mainBar->setSelectedItem(m_list->row(item)); });
    connect(m_prompts, &QCheckBox::toggled, this, [this](bool on) {
        m_mainBar->SetShowPrompts(on);
        RedrawBars();
    });
    connect(m_standardFont, &QCheckBox::toggled, this, [this](bool on) {
        m_mainBar->SetStandardFont(on);
        RedrawBars();
    });
    UpdateButtons();
}

// Replaces the tab between caption and shortcut with enough spaces to start the shortcut at about
// two thirds of the list's width. With width 300, caption 80 and space 4, (300 - 100 - 80) / 4
// gives 30 spaces. A caption already past that point gets none, and a text without a tab is
// returned unchanged.
QString MainbarModesDialog::LineText(const QString& menuText, int width, int captionWidth, int spaceWidth) {
    const qsizetype tab = menuText.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return menuText;
    // A font without a visible space would divide by zero: the shortcut then follows directly.
    const int spaces = spaceWidth > 0 ? (width - width / 3 - captionWidth) / spaceWidth : 0;
    return menuText.left(tab) + QString(std::max(spaces, 0), QLatin1Char(' ')) + menuText.mid(tab + 1);
}

QString MainbarModesDialog::TextOfTab(int item) const {
    QString text;
    m_mainBar->GetTabMenuText(item, text);
    // Measured in the list's own font, since the padding lines up only in the font that draws it.
    const QFontMetrics metrics(m_list->font());
    const QString caption = text.section(QLatin1Char('\t'), 0, 0);
    return LineText(text, m_list->width(), metrics.horizontalAdvance(caption),
                    metrics.horizontalAdvance(QLatin1Char(' ')));
}

void MainbarModesDialog::SetLine(int row, int item) {
    QListWidgetItem* line = m_list->item(row);
    // Without the blocker, filling a row would run the itemChanged handler, which sets the tab's
    // visibility from a half-written row and redraws the bars.
    const QSignalBlocker block(m_list);
    line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
    line->setText(TextOfTab(item));
    line->setCheckState(m_mainBar->IsTabVisible(item) ? Qt::Checked : Qt::Unchecked);
}

void MainbarModesDialog::showEvent(QShowEvent* e) {
    CZRCustomizePage::showEvent(e);
    // The lines measure against the list's real width only once it shows.
    if (m_mainBar)
        for (int i = 0; i < m_list->count(); ++i)
            SetLine(i, i);
}

int MainbarModesDialog::Selected() const {
    // Gives -1 when no row is current; the handlers take any negative row as nothing to do.
    return m_list->currentRow();
}

void MainbarModesDialog::UpdateButtons() {
    // Without a bar the line is -1, which turns off every button handled here and keeps the
    // IsTabUser call from being reached.
    const int line = m_mainBar ? Selected() : -1;
    auto enable = [this](int id, bool on) { findChild<QPushButton*>(QString::number(id))->setEnabled(on); };
    enable(kRename, line >= 0);
    enable(kToolbar, line >= 0);
    // Only tabs the bar reports as user tabs can be deleted; OnDeleteMode repeats the test.
    enable(kDelete, line >= 0 && m_mainBar->IsTabUser(line));
    enable(kMoveUp, line > 0);
    // The last row cannot move down: of three rows, row 2 fails 2 < 2.
    enable(kMoveDown, line >= 0 && line < m_list->count() - 1);
}

void MainbarModesDialog::RedrawBars() const {
    if (ui::CommandBars* bars = MainWindowBars())
        bars->redraw();
}

// Gives no name on cancel, on a blank entry and on a caption already taken; callers cannot tell
// these apart and simply stop. The tab in except is left out of the comparison, so a rename may
// keep its own name, while -1 leaves out none.
std::optional<QString> MainbarModesDialog::AskModeName(const QString& old, int except) {
    MainbarModeNameDialog ask(old, this);
    if (platform::CurrentUserInteraction().RunDialog({&ask, MainbarModeNameDialog::kTemplate}) !=
        platform::DialogResult::Ok)
        return std::nullopt;
    const QString name = ask.m_name.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    // The comparison is exact, so captions that differ only in case count as different.
    for (int i = 0; i < m_mainBar->tabCount(); ++i)
        if (i != except && m_mainBar->tab(i).caption == name)
            return std::nullopt;
    return name;
}

void MainbarModesDialog::OnNewMode() {
    if (!m_mainBar)
        return;
    const std::optional<QString> name = AskModeName(QString(), -1);
    if (!name)
        return;
    // The answer only picks the button set; the mode is created either way.
    const bool full =
        platform::ShowMessageBox(platform::LoadText(kWithStandardButtons), QString(),
                                 platform::MessageButtons::YesNo,
                                 platform::MessageIcon::Question) == platform::DialogResult::Yes;
    const int item = m_mainBar->AddUserCommandSet(*name, full ? kFullModeButtons : kShortModeButtons);
    // The new tab's buttons, like a renamed tab's, come back only with the bar's controls kept.
    m_mainBar->setCustomized(true);
    m_mainBar->setSelectedItem(item);
    m_list->addItem(QString());
    // SetLine writes the text and check mark of the tab just added into the new last row.
    SetLine(m_list->count() - 1, item);
    m_list->setCurrentRow(m_list->count() - 1);
    // Setting the unchanged value runs the bar's setter once more, now with the new tab present.
    m_mainBar->SetShowPrompts(m_mainBar->IsShowPrompts());
    RedrawBars();
    UpdateButtons();
}

void MainbarModesDialog::OnDeleteMode() {
    const int line = Selected();
    if (line < 0 || !m_mainBar->IsTabUser(line))
        return;
    m_mainBar->removeTab(line);
    // takeItem hands the row over to the caller, so it must be deleted here.
    delete m_list->takeItem(line);
    // Taking the row out can move the current row and update the buttons midway; this call settles
    // them once list and bar agree again.
    UpdateButtons();
    RedrawBars();
}

void MainbarModesDialog::OnRenameMode() {
    const int line = Selected();
    if (line < 0)
        return;
    // The old caption is copied before the tab changes, because RenameCategory needs both names.
    const QString old = m_mainBar->tab(line).caption;
    const std::optional<QString> name = AskModeName(old, line);
    if (!name)
        return;
    m_mainBar->setTabCaption(line, *name);
    m_mainBar->RenameCategory(old, *name);
    m_mainBar->setCustomized(true);
    SetLine(line, line);
    RedrawBars();
}

void MainbarModesDialog::OnMakeToolbar() {
    if (const int line = Selected(); line >= 0)
        m_mainBar->TearOffCommandSet(line);
}

void MainbarModesDialog::OnMove(int step) {
    const int line = Selected();
    // With step -1 on row 0 the target is -1, and with step 1 on the last row it equals the count;
    // both are refused below.
    const int to = line + step;
    if (line < 0 || to < 0 || to >= m_list->count())
        return;
    // The bar moves first, so that SetLine(to, to) further down reads the moved tab at its new
    // place.
    m_mainBar->moveTab(line, to);
    RedrawBars();
    // The same item is taken out and put back, which passes its ownership to this method and back
    // to the list. The current row may shift meanwhile, so it is set again afterwards.
    QListWidgetItem* moved = m_list->takeItem(line);
    m_list->insertItem(to, moved);
    SetLine(to, to);
    m_list->setCurrentRow(to);
    UpdateButtons();
}

void MainbarModesDialog::OnAssignShortcut() {
    const int line = Selected();
    // The dialog gets its key names from the command bars' shortcut manager, so without the bars
    // it is not opened.
    if (line < 0 || !MainWindowBars())
        return;
    // The dialog starts from the present shortcut, so Ok without a key press sets the same one
    // again. Its constructor takes modifiers before key while SetTabShortcut takes key before
    // modifiers; both are plain integers, so a swap would compile unnoticed.
    MainbarModeShortcut ask(m_mainBar->GetTabAccelMod(line), m_mainBar->GetTabAccelKey(line), this);
    if (platform::CurrentUserInteraction().RunDialog({&ask, MainbarModeShortcut::kTemplate}) !=
        platform::DialogResult::Ok)
        return;
    m_mainBar->SetTabShortcut(line, ask.m_key, ask.m_modifiers);
    SetLine(line, line);
}

void MainbarModesDialog::OnRemoveShortcut() {
    const int line = Selected();
    if (line < 0)
        return;
    // Key 0 stands for no shortcut, as it does in the shortcut dialog, which then shows an empty
    // field.
    m_mainBar->SetTabShortcut(line, 0, 0);
    SetLine(line, line);
}

// ---- the name dialog

MainbarModeNameDialog::MainbarModeNameDialog(const QString& name, QWidget* parent, unsigned title)
    : QDialog(parent), m_name(name), m_edit(WithId(new QLineEdit(name), kName)) {
    setObjectName(QString::number(kTemplate));
    setWindowTitle(platform::LoadText(title));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    ui::useDialogFrame(*this);
}

// The name is taken over only on Ok, so after a cancel m_name still holds the text the dialog was
// opened with. Trimming is left to AskModeName.
void MainbarModeNameDialog::accept() {
    m_name = m_edit->text();
    QDialog::accept();
}

// ---- the shortcut dialog

class MainbarModeShortcut::KeyAssign : public QLineEdit {
public:
    // The field is read-only because it shows the pressed combination, not typed text. The owner's
    // key and modifiers are already set when it is made, so it can show them at once.
    explicit KeyAssign(MainbarModeShortcut& owner) : m_owner(owner) {
        setReadOnly(true);
        Show();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // A modifier alone, or a key without a virtual key code, leaves the last combination in
        // place, so the user can hold Ctrl first and then press the real key.
        const ui::WParam key = ui::virtualKeyOf(e->key());
        if (IsModifierKey(e->key()) || key == 0)
            return;
        // Each press replaces the combination in the dialog: Ctrl with F5 stores the key code of
        // F5 and the flags 1 + 8 = 9. The base class is not called, so the press does no editing.
        m_owner.m_key = static_cast<int>(key);
        m_owner.m_modifiers = AccelFlagsOf(e->modifiers());
        Show();
    }

private:
    void Show() {
        ui::CommandBars* bars = MainWindowBars();
        // The text is empty while there is no key or when the main window has no command bars.
        setText(bars && m_owner.m_key != 0
                    ? bars->shortcuts().keysText(
                          {static_cast<ui::WParam>(m_owner.m_key), QtModifiersOf(m_owner.m_modifiers), 0})
                    : QString());
    }
    MainbarModeShortcut& m_owner;
};

// KeyAssign writes straight into these two fields at each key press, before Ok or Cancel. A caller
// must therefore read them only after Ok, as OnAssignShortcut does.
MainbarModeShortcut::MainbarModeShortcut(int modifiers, int key, QWidget* parent)
    : QDialog(parent), m_modifiers(modifiers), m_key(key) {
    setObjectName(QString::number(kTemplate));
    setWindowTitle(platform::LoadText(kTemplate));
    auto* keys = WithId(new KeyAssign(*this), kKeys);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(keys);
    layout->addWidget(buttons);
    ui::useDialogFrame(*this);
}
