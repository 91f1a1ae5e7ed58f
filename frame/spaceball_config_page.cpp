/*
 * Builds and runs the page that maps a spaceball's axes and buttons for each view mode.
 * ShowMapping copies a mode's mapping into the page's fields and ToControls puts the fields into
 * the widgets; TakePage goes the other way, through FromControls. SelectMode takes the page before
 * it changes the mode, so edits of the mode being left are kept. SaveFile and LoadFile exchange
 * the mappings with a file, and ApplySettings writes them to the device manager's presets. Create
 * must come first, as the other methods find the widgets by name under the page it attaches.
 */
#include "frame/spaceball_config_page.h"

#include "frame/zr_command_bars.h"
#include "kernel_api/documents/kernel_windows.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/messages.h"
#include "platform/core/ini_file.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/resource_icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QSaveFile>
#include <QSlider>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr char kFileSection[] = "SpaceballConfig";
constexpr char kVersionKey[] = "version";
constexpr char kExtension[] = "k3c";
// The file's sections of modes 0, 1 and 2; mode 3 is not stored.
constexpr const char* kModeSections[] = {"3D", "Workplane", "2D"};
// Loops up to this number index kModeSections, so the two have to change together.
constexpr int kStoredModes = 3;
// The bit in which Windows key messages carry the extended-key flag. KeyDialog reports it in
// keyData, and OnKeyButton moves it to bit 8 of the assignment.
constexpr std::uint32_t kExtendedKey = 1u << 24;
// The position of a name in this list is the axis choice kept in the mapping, so reordering the
// names would change what stored mappings mean.
const char* const kAxisNames[] = {"Move left/right", "Move up/down", "Move in/out", "Tilt", "Spin", "Roll"};

// A control's number, as text, is its Qt object name; Control() searches for the same text.
QString Id(int id) {
    return QString::number(id);
}

template <class W> W* Named(W* widget, int id) {
    widget->setObjectName(Id(id));
    return widget;
}

int PercentOf(double scale) {
    return int(scale * 100); // truncated: 0.29 shows as 28
}

// Workplane mode is asked first, so it wins over a 2D drawing. Without an active view the page
// opens on the 3D mode.
int ActiveViewMode() {
    const CZRView* view = ZRGetActiveView();
    if (!view)
        return kSpaceball3D;
    if (view->IsWorkplaneMode())
        return kSpaceballWorkplane;
    return view->Is2DDrawing() ? kSpaceball2D : kSpaceball3D;
}

// Tells the separate navigation keys from their keypad twins, which Qt reports with the same key
// code. Home on the keypad carries KeypadModifier and gives false; the separate Home key gives
// true. Enter on the keypad is extended, the main Return key is not.
bool IsExtendedKey(const QKeyEvent& key) {
    if (key.modifiers().testFlag(Qt::KeypadModifier))
        return key.key() == Qt::Key_Enter;
    switch (key.key()) {
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace

// One row per axis, in the order of the mapping's axes. The numbers become object names, so a
// number used twice on the page would make Control() return whichever widget it finds first.
const std::array<CZRSpaceballConfigDlgImpl::AxisRow, CZRSpaceballMapping::kAxes>
    CZRSpaceballConfigDlgImpl::kAxisRows = {{{2480, 2482, 2481},
                                             {2483, 2484, 2485},
                                             {2486, 2487, 2488},
                                             {2489, 2490, 2491},
                                             {2492, 2493, 2494},
                                             {2495, 2496, 2497}}};

// The row's position is the button's number counted from 0, which is also the key in the mapping's
// buttons. The control numbers do not rise with the rows, so a row cannot be worked out from a
// control number.
const std::array<CZRSpaceballConfigDlgImpl::ButtonRow, CZRSpaceballConfigDlgImpl::kMaxButtons>
    CZRSpaceballConfigDlgImpl::kButtonRows = {{
        {2498, 2513, 2520, 2535, 2536},
        {2505, 1230, 2521, 2537, 2538},
        {2500, 2514, 2522, 2543, 2544},
        {2504, 1229, 2523, 2545, 2546},
        {2499, 2515, 2524, 2547, 2548},
        {2503, 2516, 2525, 2549, 2550},
        {2510, 2517, 2526, 2551, 2552},
        {2502, 2518, 2527, 2553, 2554},
        {2507, 1232, 2528, 2555, 2556},
        {2509, 1234, 2529, 2557, 2558},
        {2506, 1231, 2530, 2559, 2560},
        {2508, 1233, 2531, 2561, 2562},
        {2511, 1235, 2532, 2563, 2564},
        {2512, 1236, 2533, 2565, 2566},
        {2519, 1237, 2534, 2567, 2568},
    }};

QString SpaceballCommandDescription(unsigned id) {
    return GetStrWithoutCommandLetters(CommandCaption(id));
}

// ---- CIconButton

CZRSpaceballConfigDlgImpl::CIconButton::CIconButton(const QIcon& image, const QString& text)
    : QPushButton(text), m_image(image) {
    setFixedSize(24, 22);
}

// This mark is separate from QPushButton's own checked state, and painting honours either one. Qt
// does not know of it, so the repaint has to be asked for.
void CZRSpaceballConfigDlgImpl::CIconButton::SetChecked(bool checked) {
    m_checked = checked;
    update();
}

void CZRSpaceballConfigDlgImpl::CIconButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Text and icon are removed so that the style draws the bare button; the text serves as the
    // tooltip instead.
    option.text.clear();
    option.icon = QIcon();
    const bool sunken = isDown() || m_checked || isChecked();
    if (m_checked || isChecked())
        option.state |= QStyle::State_On;
    if (sunken)
        option.state |= QStyle::State_Sunken;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    // Disabled, the image is drawn in the style's embossed look.
    const QPixmap image = m_image.pixmap(16, 16, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    // A sunken button moves its image by one pixel each way. At 24 by 22 the image sits at (4, 3),
    // and at (5, 4) when pressed.
    const int shift = sunken ? 1 : 0;
    painter.drawPixmap((width() - 16) / 2 + shift, (height() - 16) / 2 + shift, image);
}

bool CZRSpaceballConfigDlgImpl::CIconButton::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text().left(kTipRoom), this);
        return true;
    }
    return QPushButton::event(e);
}

// ---- KeyDialog

CZRSpaceballConfigDlgImpl::KeyDialog::KeyDialog(QPoint at, QWidget* parent)
    : QDialog(parent), m_applyToAll(Named(new QCheckBox(ZRGetMessage(kApplyToAll)), kApplyToAll)) {
    setWindowTitle(ZRGetMessage(kTemplate));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ZRGetMessage(kTemplate + 1)));
    layout->addWidget(m_applyToAll);
    // The box can be ticked with the mouse alone. With the focus it would take the space bar for
    // itself, and that key could not be assigned.
    m_applyToAll->setFocusPolicy(Qt::NoFocus);
    move(at);
}

bool CZRSpaceballConfigDlgImpl::KeyDialog::event(QEvent* e) {
    // Every key is the answer, Esc and Tab too: none reaches the dialog's own handling.
    if (e->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key as an ordinary press instead of running
        // a shortcut bound to it.
        e->accept();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        // A later press replaces an earlier one: with Ctrl held down and then A pressed, A is the
        // answer.
        if (!key->isAutoRepeat()) {
            virtualKey = int(ui::virtualKeyOf(key->key()));
            keyData = IsExtendedKey(*key) ? kExtendedKey : 0;
        }
        return true;
    }
    if (e->type() == QEvent::KeyRelease) {
        // The first real release closes the dialog. Repeats are passed over, so a key held down
        // does not end it early.
        if (!static_cast<QKeyEvent*>(e)->isAutoRepeat()) {
            applyToAll = m_applyToAll->isChecked();
            accept();
        }
        return true;
    }
    return QDialog::event(e);
}

// ---- CommandDialog

CZRSpaceballConfigDlgImpl::CommandDialog::CommandDialog(const std::vector<unsigned>& commands,
                                                        unsigned current, QPoint at, QWidget* parent)
    : QDialog(parent), m_list(Named(new QListWidget, kList)),
      m_applyToAll(Named(new QCheckBox(ZRGetMessage(kApplyToAll)), kApplyToAll)) {
    setWindowTitle(ZRGetMessage(kTemplate));
    for (unsigned id : commands) {
        const QString description = SpaceballCommandDescription(id);
        // A command without a description would show as a blank line, so it is left out. If it is
        // the current one, the list opens without that command selected.
        if (description.isEmpty())
            continue;
        auto* item = new QListWidgetItem(description, m_list);
        item->setData(Qt::UserRole, id);
        if (id == current)
            m_list->setCurrentItem(item);
    }
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // accept() is virtual, so this connection, like the double click, runs the override below and
    // the choice is read in both cases.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_applyToAll);
    layout->addWidget(buttons);
    move(at);
}

void CZRSpaceballConfigDlgImpl::CommandDialog::accept() {
    const QListWidgetItem* item = m_list->currentItem();
    // Without a current item the command is 0, which OnCommandButton treats like a cancel.
    command = item ? item->data(Qt::UserRole).toUInt() : 0;
    applyToAll = m_applyToAll->isChecked();
    QDialog::accept();
}

// ---- The page

CZRSpaceballConfigDlgImpl::CZRSpaceballConfigDlgImpl(std::vector<unsigned> commands, ui::WindowHandle frame)
    : m_commands(std::move(commands)), m_frame(frame) {}

// Gives back the lock taken in Create. onWidgetDestroyed does the same, so Unlock can run twice
// for a page, and it also runs for a page whose Create was never called.
CZRSpaceballConfigDlgImpl::~CZRSpaceballConfigDlgImpl() {
    CZRSpaceballDeviceManager::Unlock(handle());
}

QString CZRSpaceballConfigDlgImpl::ModeName(int mode) {
    static const char* const names[] = {"3D", "w/plane", "2D", "none"};
    return mode >= 0 && mode < int(std::size(names)) ? QString::fromLatin1(names[mode])
                                                     : QStringLiteral("Unknown");
}

QWidget* CZRSpaceballConfigDlgImpl::Create(QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setWindowTitle(ZRGetMessage(kTemplate));
    auto* layout = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    auto* modes = Named(new QComboBox, kModeList);
    top->addWidget(modes, 1);
    // Each pair holds a control number and the message number of its caption.
    for (const auto& [id, text] :
         {std::pair{kReset, 1005u}, std::pair{kSave, 2299u}, std::pair{kLoad, 1150u}}) {
        auto* button = Named(new QPushButton(ZRGetMessage(text)), id);
        top->addWidget(button);
    }
    layout->addLayout(top);

    auto* axes = new QGridLayout;
    for (int i = 0; i < CZRSpaceballMapping::kAxes; ++i) {
        auto* list = Named(new QComboBox, kAxisRows[i].list);
        for (const char* name : kAxisNames)
            list->addItem(QString::fromLatin1(name));
        axes->addWidget(list, i, 0);
        axes->addWidget(Named(new QCheckBox(ZRGetMessage(2482)), kAxisRows[i].check), i, 1);
        axes->addWidget(Named(new QSlider(Qt::Horizontal), kAxisRows[i].slider), i, 2);
    }
    axes->addWidget(new QLabel(ZRGetMessage(kOverallScale)), CZRSpaceballMapping::kAxes, 0);
    axes->addWidget(Named(new QSlider(Qt::Horizontal), kOverallScale), CZRSpaceballMapping::kAxes, 1, 1, 2);
    layout->addLayout(axes);

    const QIcon clearIcon = LoadResourceIcon(kIconClear), commandIcon = LoadResourceIcon(kIconCommand),
                keyIcon = LoadResourceIcon(kIconKey);
    auto* rows = new QGridLayout;
    for (int r = 0; r < kMaxButtons; ++r) {
        const ButtonRow& row = kButtonRows[r];
        // Buttons are numbered from 1 for the user, while r, the tables and the mapping count from
        // 0.
        rows->addWidget(Named(new QLabel(ZRGetMessage(2498).arg(r + 1)), row.label), r, 0);
        rows->addWidget(Named(new CBtnEdit, row.edit), r, 1);
        auto* clear = Named(new CIconButton(clearIcon, ZRGetMessage(2520)), row.clear);
        auto* key = Named(new CIconButton(keyIcon, ZRGetMessage(2535)), row.key);
        auto* command = Named(new CIconButton(commandIcon, ZRGetMessage(2536)), row.command);
        rows->addWidget(clear, r, 2);
        rows->addWidget(key, r, 3);
        rows->addWidget(command, r, 4);
        // With the page as context object, the connections end when the widget does. They also
        // capture this, so the object has to outlive the widget's last click.
        QObject::connect(clear, &QPushButton::clicked, page, [this, r] { ClearRow(r); });
        QObject::connect(key, &QPushButton::clicked, page, [this, r] { OnKeyButton(r); });
        QObject::connect(command, &QPushButton::clicked, page, [this, r] { OnCommandButton(r); });
    }
    layout->addLayout(rows);
    // From here on Control() finds the widgets; before this call it returns null, and the code
    // below uses its results unchecked.
    attachWidget(page, QStringLiteral("CZRSpaceballConfigDlg"));

    // Opening the page.
    ResetValues();
    // The items stand in the order of the mode numbers, so an index of this list is a mode. The
    // fourth mode, "none", is not offered.
    modes->addItems({ModeName(kSpaceball3D), ModeName(kSpaceballWorkplane), ModeName(kSpaceball2D)});
    CZRSpaceballDeviceManager::Lock(handle(), CZRSpaceballDeviceManager::GetPresetIDForMode(kSpaceball3D));
    SpaceballDeviceInfo device;
    // When the device gives no information, ShowMapping is not called here and so does not set
    // m_loaded; ApplySettings then has nothing to write.
    if (CZRSpaceballDeviceManager::GetDeviceInfo(device)) {
        // Buttons beyond the rows of the page cannot be shown and are left out.
        m_buttonCount = std::clamp(device.buttons, 0, int(kMaxButtons));
        for (int mode = 0; mode < kSpaceballModes; ++mode)
            m_mappings[mode] = CZRSpaceballDeviceManager::GetPresetForMode(mode);
        // Must precede ShowMapping, which reads the mapping of m_mode.
        m_mode = ActiveViewMode();
        ShowMapping();
    }
    // The ranges come before ToControls. A slider starts with a maximum of 99, so a value of 100
    // set earlier would be cut to 99.
    for (const AxisRow& row : kAxisRows)
        static_cast<QSlider*>(Control(row.slider))->setRange(0, 100);
    static_cast<QSlider*>(Control(kOverallScale))->setRange(0, 100);
    for (int r = 0; r < kMaxButtons; ++r) {
        const ButtonRow& row = kButtonRows[r];
        // Rows beyond the device's buttons are hidden, not removed, so ToControls can still write
        // to all of them.
        for (int id : {row.label, row.edit, row.clear, row.key, row.command})
            Control(id)->setVisible(r < m_buttonCount);
    }
    ToControls();

    // activated is sent for a choice of the user and not for setCurrentIndex, so ToControls can
    // set the list without starting another mode switch.
    QObject::connect(modes, &QComboBox::activated, page, [this](int index) { SelectMode(index); });
    QObject::connect(static_cast<QPushButton*>(Control(kReset)), &QPushButton::clicked, page,
                     [this] { OnReset(); });
    QObject::connect(static_cast<QPushButton*>(Control(kSave)), &QPushButton::clicked, page,
                     [this] { OnSave(); });
    QObject::connect(static_cast<QPushButton*>(Control(kLoad)), &QPushButton::clicked, page,
                     [this] { OnLoad(); });
    return page;
}

QWidget* CZRSpaceballConfigDlgImpl::Control(int id) const {
    return widget() ? widget()->findChild<QWidget*>(Id(id)) : nullptr;
}

CZRSpaceballConfigDlgImpl::CBtnEdit* CZRSpaceballConfigDlgImpl::RowEdit(int row) const {
    return row >= 0 && row < kMaxButtons ? static_cast<CBtnEdit*>(Control(kButtonRows[row].edit)) : nullptr;
}

SpaceballAssignment CZRSpaceballConfigDlgImpl::Assignment(int row) const {
    return row >= 0 && row < int(m_assignments.size()) ? m_assignments[row] : SpaceballAssignment{};
}

// Starting values for the fields: axis i gets choice i, and all scales are 0. A mapping replaces
// them in ShowMapping.
void CZRSpaceballConfigDlgImpl::ResetValues() {
    m_mode = 0;
    for (int i = 0; i < CZRSpaceballMapping::kAxes; ++i) {
        m_choice[i] = i;
        m_flag[i] = false;
        m_percent[i] = 0;
    }
    m_overallPercent = 0;
}

// Fills the fields from the mapping of m_mode. Axis and scale widgets keep their old values until
// ToControls runs; the button edits are already updated through SetButtonAssignment.
void CZRSpaceballConfigDlgImpl::ShowMapping() {
    const CZRSpaceballMapping& mapping = m_mappings[m_mode];
    for (int i = 0; i < CZRSpaceballMapping::kAxes; ++i) {
        m_choice[i] = mapping.axes[i].choice;
        m_flag[i] = mapping.axes[i].flag;
        m_percent[i] = PercentOf(mapping.axes[i].scale);
    }
    m_overallPercent = PercentOf(mapping.overallScale);
    m_enabled = mapping.enabled;
    // The list gets its full length before the loop, because SetButtonAssignment drops rows beyond
    // its end. It also empties rows that the previous mode had filled.
    m_assignments.assign(std::size_t(m_buttonCount), {});
    for (int r = 0; r < m_buttonCount; ++r) {
        const auto it = mapping.buttons.find(r);
        SetButtonAssignment(r, it == mapping.buttons.end() ? SpaceballAssignment{} : it->second);
    }
    m_loaded = true;
}

void CZRSpaceballConfigDlgImpl::ToControls() {
    if (!widget())
        return;
    static_cast<QComboBox*>(Control(kModeList))->setCurrentIndex(m_mode);
    for (int i = 0; i < CZRSpaceballMapping::kAxes; ++i) {
        static_cast<QComboBox*>(Control(kAxisRows[i].list))->setCurrentIndex(m_choice[i]);
        static_cast<QCheckBox*>(Control(kAxisRows[i].check))->setChecked(m_flag[i]);
        static_cast<QSlider*>(Control(kAxisRows[i].slider))->setValue(m_percent[i]);
    }
    static_cast<QSlider*>(Control(kOverallScale))->setValue(m_overallPercent);
    for (int r = 0; r < kMaxButtons; ++r)
        RowEdit(r)->setText(r < m_buttonCount ? AssignmentText(Assignment(r)) : QString());
}

void CZRSpaceballConfigDlgImpl::FromControls() {
    if (!widget())
        return;
    for (int i = 0; i < CZRSpaceballMapping::kAxes; ++i) {
        m_choice[i] = static_cast<QComboBox*>(Control(kAxisRows[i].list))->currentIndex();
        m_flag[i] = static_cast<QCheckBox*>(Control(kAxisRows[i].check))->isChecked();
        m_percent[i] = static_cast<QSlider*>(Control(kAxisRows[i].slider))->value();
    }
    m_overallPercent = static_cast<QSlider*>(Control(kOverallScale))->value();
}

// Reads the widgets and stores them in a mapping. Scales return as fractions, so a slider at 45
// gives 0.45. The presets stay as they are until ApplySettings.
void CZRSpaceballConfigDlgImpl::TakePage() {
    FromControls();
    // During a mode switch the widgets still show the mode being left, so that one receives the
    // values.
    CZRSpaceballMapping& mapping = m_mappings[m_modeSwitch ? m_previousMode : m_mode];
    for (int i = 0; i < CZRSpaceballMapping::kAxes; ++i) {
        mapping.axes[i].choice = m_choice[i];
        mapping.axes[i].scale = m_percent[i] / 100.0;
        mapping.axes[i].flag = m_flag[i];
    }
    mapping.overallScale = m_overallPercent / 100.0;
    mapping.enabled = m_enabled;
    for (int r = 0; r < m_buttonCount && r < int(m_assignments.size()); ++r)
        mapping.buttons[r] = m_assignments[r];
}

// The order matters: going from mode 0 to mode 2, TakePage first stores the widgets in mapping 0,
// then m_mode becomes 2 and mapping 2 is shown. Changing m_mode without taking the page would lose
// the edits of mode 0.
void CZRSpaceballConfigDlgImpl::SelectMode(int mode) {
    if (mode < 0 || mode >= kStoredModes)
        return;
    m_modeSwitch = true;
    m_previousMode = m_mode;
    TakePage();
    m_modeSwitch = false;
    m_mode = mode;
    ShowMapping();
    ToControls();
}

QString CZRSpaceballConfigDlgImpl::AssignmentText(SpaceballAssignment assignment) const {
    if (assignment.type == kAssignCommand)
        return assignment.value ? SpaceballCommandDescription(assignment.value) : QString();
    if (assignment.type == kAssignKey)
        return GetKeyName(int(assignment.value & 0xFF));
    return {};
}

// Sets one row in the page's list and its edit, not in the mapping. An assignment of another type
// leaves the row as it was, while one with no command or no key clears it. A key value of 0x100
// counts as no key, since its low byte is 0.
void CZRSpaceballConfigDlgImpl::SetButtonAssignment(int row, SpaceballAssignment assignment) {
    const bool none = (assignment.type == kAssignCommand && assignment.value == 0) ||
                      (assignment.type == kAssignKey && (assignment.value & 0xFF) == 0);
    if (assignment.type != kAssignCommand && assignment.type != kAssignKey)
        return;
    if (none) {
        ClearRow(row);
        return;
    }
    if (row < 0 || row >= m_buttonCount || row >= int(m_assignments.size()))
        return;
    m_assignments[row] = assignment;
    if (CBtnEdit* edit = RowEdit(row))
        edit->setText(AssignmentText(assignment));
}

// The mapping still holds the old assignment until TakePage stores the emptied one.
void CZRSpaceballConfigDlgImpl::ClearRow(int row) {
    if (row >= 0 && row < int(m_assignments.size()))
        m_assignments[row] = {};
    if (CBtnEdit* edit = RowEdit(row))
        edit->clear();
}

// A screen position one pixel to the right of the row's edit, where the row's dialogs open.
QPoint CZRSpaceballConfigDlgImpl::BesideRow(int row) const {
    const CBtnEdit* edit = RowEdit(row);
    return edit ? edit->mapToGlobal(QPoint(edit->width() + 1, 0)) : QPoint();
}

// Writes straight into the stored modes' mappings, the shown one included, without waiting for
// TakePage. The row is not checked here; callers make sure it lies within m_assignments.
void CZRSpaceballConfigDlgImpl::CopyToAllModes(int row) {
    for (int mode = 0; mode < kStoredModes; ++mode)
        m_mappings[mode].buttons[row] = m_assignments[row];
}

void CZRSpaceballConfigDlgImpl::OnCommandButton(int row) {
    const SpaceballAssignment current = Assignment(row);
    // A row that holds a key passes 0, so its key value is not mistaken for a command to select.
    CommandDialog dialog(m_commands, current.type == kAssignCommand ? current.value : 0, BesideRow(row),
                         widget());
    if (platform::CurrentUserInteraction().RunDialog({&dialog, CommandDialog::kTemplate}) !=
            platform::DialogResult::Ok ||
        dialog.command == 0)
        return;
    SetButtonAssignment(row, {kAssignCommand, dialog.command});
    if (dialog.applyToAll && row < int(m_assignments.size()))
        CopyToAllModes(row);
}

void CZRSpaceballConfigDlgImpl::OnKeyButton(int row) {
    KeyDialog dialog(BesideRow(row), widget());
    if (platform::CurrentUserInteraction().RunDialog({&dialog, KeyDialog::kTemplate}) !=
            platform::DialogResult::Ok ||
        dialog.virtualKey == 0)
        return;
    const std::uint32_t extended = (dialog.keyData & kExtendedKey) ? 1 : 0;
    // Low byte the virtual key, bit 8 the extended flag. The separate right arrow, 0x27, becomes
    // 0x27 | 0x100 = 0x127; the one on the keypad stays 0x27.
    SetButtonAssignment(row, {kAssignKey, std::uint32_t(dialog.virtualKey & 0xFF) | extended << 8});
    if (dialog.applyToAll && row < int(m_assignments.size()))
        CopyToAllModes(row);
}

// Affects the shown mode alone; the mappings of the other modes keep their edits.
void CZRSpaceballConfigDlgImpl::OnReset() {
    m_mappings[m_mode] = CZRSpaceballDeviceManager::GetDefaultMapping(m_mode);
    ShowMapping();
    ToControls();
}

// Writes the mappings, not the widgets, so the caller runs TakePage first. QSaveFile writes to a
// temporary file and replaces the target in commit(), which fails after a write error and leaves
// an existing file intact.
bool CZRSpaceballConfigDlgImpl::SaveFile(const QString& path) {
    QString text = QStringLiteral("[%1]\n%2=%3\n")
                       .arg(QLatin1String(kFileSection), QLatin1String(kVersionKey))
                       .arg(CZRSpaceballMapping::kFileVersion);
    for (int mode = 0; mode < kStoredModes; ++mode)
        text += QStringLiteral("\n[%1]\n").arg(QLatin1String(kModeSections[mode])) + m_mappings[mode].Save();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

// Takes all stored modes or none: they are read into copies, and a failure in any of them leaves
// the page's mappings as they were.
bool CZRSpaceballConfigDlgImpl::LoadFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        return false;
    const platform::IniFile file(path);
    // A file without the version entry reads as 0 and is refused.
    const int version = file.ReadInt(QLatin1String(kFileSection), QLatin1String(kVersionKey), 0);
    if (version != 1 && version != 2)
        return false;
    std::array<CZRSpaceballMapping, kStoredModes> loaded;
    for (int mode = 0; mode < kStoredModes; ++mode) {
        // Starts from the present mapping, so a value that Load does not set keeps its current
        // state.
        loaded[mode] = m_mappings[mode];
        if (!loaded[mode].Load(file, QLatin1String(kModeSections[mode]), version))
            return false;
    }
    std::copy(loaded.begin(), loaded.end(), m_mappings.begin());
    // Updates the fields; OnLoad follows with ToControls for the widgets.
    ShowMapping();
    return true;
}

void CZRSpaceballConfigDlgImpl::OnSave() {
    platform::FileChooserRequest request{widget(), {}, {}, ZRGetMessage(kFileFilter), true};
    QString path = platform::CurrentUserInteraction().ChooseFile(request);
    if (path.isEmpty())
        return;
    // A name without a suffix gets one, so "desk" becomes "desk.k3c"; "desk.txt" is kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + QLatin1String(kExtension);
    m_modeSwitch = true;
    // The previous mode is set to the shown one, so TakePage stores the widgets where they belong.
    m_previousMode = m_mode;
    TakePage();
    m_modeSwitch = false;
    if (!SaveFile(path))
        platform::ShowMessageBox(ZRGetFormatMessage(kSaveFailed).arg(path), {}, platform::MessageButtons::Ok,
                                 platform::MessageIcon::Error, widget());
}

void CZRSpaceballConfigDlgImpl::OnLoad() {
    platform::FileChooserRequest request{widget(), {}, {}, ZRGetMessage(kFileFilter), false};
    const QString path = platform::CurrentUserInteraction().ChooseFile(request);
    if (!path.isEmpty() && !LoadFile(path))
        platform::ShowMessageBox(ZRGetFormatMessage(kLoadFailed).arg(path), {}, platform::MessageButtons::Ok,
                                 platform::MessageIcon::Error, widget());
    ToControls();
}

// Saves the mappings as they stand: edits still in the widgets count once TakePage has stored
// them. Unlike the file, the presets include the mode that has no section. UpdatePresets comes
// after the loop, when all of them are written.
void CZRSpaceballConfigDlgImpl::ApplySettings() {
    if (!m_loaded)
        return;
    for (int mode = 0; mode < kSpaceballModes; ++mode)
        m_mappings[mode].SavePreset(CZRSpaceballDeviceManager::GetPresetIDForMode(mode), {});
    CZRSpaceballDeviceManager::UpdatePresets();
}

// Lets the user find a row by pressing a button on the device: its edit gets the focus and its
// text is selected. Other messages go to the base class.
ui::LResult CZRSpaceballConfigDlgImpl::defaultHandling(const ui::Message& m) {
    if (m.id != CZRSpaceballDeviceManager::GetMessage())
        return CZRSpaceballConfigDlg::defaultHandling(m);
    SpaceballEvent event;
    if (CZRSpaceballDeviceManager::ParseMessage(m, handle(), event) &&
        event.type == SpaceballEvent::kButton &&
        CZRSpaceballDeviceManager::MapButtons(CZRSpaceballDeviceManager::GetMapping(handle()), event)) {
        const std::set<int> pressed = CZRSpaceballDeviceManager::GetPressedButtons();
        // With two buttons held there is no single row to point at, so the focus stays. A button
        // beyond the rows gives no edit and is ignored.
        if (pressed.size() == 1)
            if (CBtnEdit* edit = RowEdit(*pressed.begin())) {
                edit->setFocus();
                edit->selectAll();
            }
    }
    // The device's messages end here, even those that could not be parsed.
    return 0;
}

void CZRSpaceballConfigDlgImpl::onWidgetDestroyed() {
    CZRSpaceballDeviceManager::Unlock(handle());
}

// Returns null when no device is detected, so the caller has to check. The new page has no widgets
// until Create is called.
CZRSpaceballConfigDlgImpl* CreateSpaceballConfigPage(const std::vector<unsigned>& commands,
                                                     ui::WindowHandle frame) {
    if (!CZRSpaceballDeviceManager::Detect(frame))
        return nullptr;
    return new CZRSpaceballConfigDlgImpl(commands, frame);
}
