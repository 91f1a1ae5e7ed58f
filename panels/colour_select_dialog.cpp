/*
 * Lets the user choose a colour from a pop-up dialog under a toolbar control. The control creates
 * the dialog with its current value, and the dialog's constructor restores its layout and the
 * user's colours from the profile. The control then fills the standard list and after it the user
 * list, which needs to know whether the first one holds the colour in use. A pick goes back
 * through SetColor, which closes the dialog, and then a panel command is sent. Losing the
 * activation stores the layout and closes without a pick.
 */
#include "panels/colour_select_dialog.h"

#include "kernel_api/drafting_tables.h"
#include "kernel_api/drawing/colour_table.h"
#include "panels/sys_panel_ids.h"
#include "panels/sys_panel_toolbar.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"

#include <QCheckBox>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>

namespace {

// The dialog's layout as its template gives it.
constexpr QSize kTemplateClient(200, 262);
// The lists leave a gap that acts as the splitter: the upper one ends at y = 153 and the lower one
// starts at 158, so 154 to 157 can be dragged.
constexpr QRect kStandardRect(4, 4, 192, 150), kUserRect(4, 158, 192, 70);
constexpr QRect kOtherRect(4, 234, 96, 24), kShowAllRect(106, 236, 92, 20);
constexpr int kStandardColours = 16;

QString Section(const char* subsection) {
    return ZRGetColorsCurrentSectionName() + QLatin1String(subsection);
}
// Without an application object there is no profile: reads give the default and writes are
// dropped.
int ReadInt(const char* subsection, const QString& key, int defaultValue) {
    platform::WinApp* app = platform::WinApp::Current();
    return app ? app->GetProfileInt(Section(subsection), key, defaultValue) : defaultValue;
}
void WriteInt(const char* subsection, const QString& key, int value) {
    if (platform::WinApp* app = platform::WinApp::Current())
        app->WriteProfileInt(Section(subsection), key, value);
}
constexpr char kCustomColors[] = "\\CustomColors", kDialog[] = "\\SelectColorDialog";
QString ColourKey(int i) {
    return QStringLiteral("Color%1").arg(i);
}

// 0x00BBGGRR and Qt's 0xRRGGBB.
unsigned RgbOfSystem(unsigned bgr) {
    // Swaps the lowest and third bytes and drops the top one: 0x00FF8040 becomes 0x4080FF.
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}
// The byte swap is its own inverse, so one function serves both directions.
unsigned SystemOfRgb(unsigned rgb) {
    return RgbOfSystem(rgb);
}

// Paints a row from the value stored in its item. The item's text is not drawn; it just tells
// whether the row gets a name.
class ColourItemDelegate : public QStyledItemDelegate {
public:
    explicit ColourItemDelegate(CColorListControl* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette& palette = option.palette;
        const QColor text = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        painter->save();
        painter->fillRect(option.rect, palette.color(selected ? QPalette::Highlight : QPalette::Base));
        const int value = m_list->ValueOf(index.row());
        // The one-pixel inset leaves the highlight visible as a border around the colour of a
        // selected row.
        const QRect swatch = option.rect.adjusted(1, 1, -1, -1);
        const QColor colour = ColourOfValue(value);
        painter->fillRect(swatch, colour);
        painter->setPen(text);
        painter->drawRect(swatch.adjusted(0, 0, -1, -1));
        if (!index.data().toString().isEmpty()) {
            // The name stays readable on dark colours.
            painter->setPen(colour.lightness() < 128 ? Qt::white : Qt::black);
            // Names start in a common column, set by the widest name: in a row 190 wide with a
            // widest name of 80 they start at x = 112.
            const QPoint at(option.rect.width() - m_list->WidestName() + 2, option.rect.top() + 3);
            painter->drawText(QRect(at, QPoint(option.rect.right() - 2, option.rect.bottom())),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ColourValueName(value));
        }
        if (selected && option.state.testFlag(QStyle::State_HasFocus)) {
            painter->setPen(QPen(text, 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {60, CColorListControl::kItemHeight};
    }

private:
    CColorListControl* m_list;
};

} // namespace

// ---- the lists

CColorListControl::CColorListControl(QWidget* parent) : QListWidget(parent) {
    // The view does not take ownership of its delegate; the list as its parent is what deletes it.
    setItemDelegate(new ColourItemDelegate(this));
    setUniformItemSizes(true);
}

void CColorListControl::AddColour(const QString& text, int value) {
    // Constructing the item with the list as parent also appends it, and the list owns it from
    // then on.
    auto* item = new QListWidgetItem(text, this);
    item->setData(Qt::UserRole, value);
}

// A missing row gives 0, which is also the value of the first standard colour, so a caller that
// must tell them apart needs the flag from SelectedValue.
int CColorListControl::ValueOf(int row) const {
    const QListWidgetItem* entry = item(row);
    return entry ? entry->data(Qt::UserRole).toInt() : 0;
}

int CColorListControl::SelectedValue(bool* found) const {
    // Both tests are needed: after focusOutEvent clears the selection, a row can still be current
    // without being selected.
    const int row = currentRow();
    *found = row >= 0 && item(row)->isSelected();
    return *found ? ValueOf(row) : 0;
}

// Focus moving between the lists hides and restores a list's selection; neither is a pick.
void CColorListControl::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // With the list's own signals blocked, itemSelectionChanged does not reach Picked, which would
    // apply the restored row as a choice and close the dialog.
    const QSignalBlocker quiet(this);
    if (m_remembered >= 0 && m_remembered < count())
        setCurrentRow(m_remembered);
}

void CColorListControl::focusOutEvent(QFocusEvent* event) {
    // Taken before the selection is cleared, so that focusInEvent can select the same row again.
    m_remembered = currentRow();
    QListWidget::focusOutEvent(event);
    const QSignalBlocker quiet(this);
    clearSelection();
}

// ---- the dialog

CColorSelectDialog::CColorSelectDialog(CColorPopupControl& owner, int colour, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_owner(owner), m_standard(new CColorListControl(this)),
      m_user(new CColorListControl(this)), m_showAll(new QCheckBox(tr("All colours"), this)),
      m_other(new QPushButton(tr("Other..."), this)), m_colour(colour) {
    setObjectName(QStringLiteral("colourSelectDialog"));
    setMinimumSize(kMinimumSide, kMinimumSide);
    m_standard->setObjectName(QStringLiteral("standardColours"));
    m_user->setObjectName(QStringLiteral("userColours"));
    m_standard->setGeometry(kStandardRect);
    m_user->setGeometry(kUserRect);
    m_other->setGeometry(kOtherRect);
    m_showAll->setGeometry(kShowAllRect);
    // Move events are wanted without a button held too, as the cursor changes over the splitter.
    setMouseTracking(true);
    resize(kTemplateClient);
    // Must match the size for which the controls were just placed, because resizeEvent moves and
    // stretches them by the difference from it.
    m_lastClient = kTemplateClient;
    QObject::connect(m_standard, &QListWidget::itemSelectionChanged, this, [this] { Picked(m_standard); });
    QObject::connect(m_user, &QListWidget::itemSelectionChanged, this, [this] { Picked(m_user); });
    // The clicked signal comes from the user and not from setChecked, so LoadProfile can set the
    // box without refilling the list.
    QObject::connect(m_showAll, &QCheckBox::clicked, this, [this] { OnShowAll(); });
    QObject::connect(m_other, &QPushButton::clicked, this, [this] { OnOtherColour(); });
    LoadProfile();
}

void CColorSelectDialog::LoadProfile() {
    // Stays raised while the dialog is open; SetColor and Close of the control lower it.
    no_set_focus_color_dlg = true;
    m_busy = false;
    m_userListShown = true;
    resize(ReadInt(kDialog, QStringLiteral("Width"), kTemplateClient.width()),
           ReadInt(kDialog, QStringLiteral("Height"), kTemplateClient.height()));
    QRect standard = m_standard->geometry();
    standard.setHeight(ReadInt(kDialog, QStringLiteral("StandartH"), kStandardRect.height()));
    m_standard->setGeometry(standard);
    QRect user = m_user->geometry();
    // The lower edge stays and the top moves to give the stored height: with the bottom at 227 and
    // a height of 50 the top becomes 228 - 50 = 178.
    user.setTop(user.bottom() + 1 - ReadInt(kDialog, QStringLiteral("UserH"), kUserRect.height()));
    m_user->setGeometry(user);

    const int tableSize = GetColorTable().GetSize();
    if (ReadInt(kDialog, QStringLiteral("Show256"), 1)) {
        m_standardCount = tableSize;
        m_showAll->setChecked(true);
    } else if (m_colour >= kStandardColours && m_colour < tableSize) {
        // A colour past the first sixteen can only show with all of them.
        m_standardCount = tableSize;
        m_showAll->setChecked(true);
        // The box is forced on for this colour against the stored setting. Disabling it also tells
        // OnDeactivate not to store the forced state.
        m_showAll->setEnabled(false);
    } else {
        m_standardCount = kStandardColours;
        m_showAll->setChecked(false);
    }
    for (int i = 0; i < kUserColourCount; ++i)
        m_userColours[i] = ReadInt(kCustomColors, ColourKey(i), 0);
}

// Row and colour index are the same here. When the colour in use lies outside the listed range no
// row is selected, and FillUserList relies on that.
void CColorSelectDialog::FillStandardList() {
    // Selecting a row below emits itemSelectionChanged; the flag makes Picked ignore it.
    m_filling = true;
    m_standard->clear();
    const CColorTable& table = GetColorTable();
    int widest = 0;
    for (int i = 0; i < m_standardCount; ++i) {
        m_standard->AddColour(QString::number(unsigned(i)), i);
        widest = std::max(widest, m_standard->fontMetrics().horizontalAdvance(table.GetColorName(i)));
        if (i == m_colour) {
            m_standard->setCurrentRow(i);
            m_standard->setFocus();
        }
    }
    m_standard->SetWidestName(widest);
    // The user list takes the same width, so the names of both lists start in the same column.
    m_user->SetWidestName(widest);
    m_filling = false;
}

void CColorSelectDialog::FillUserList() {
    m_filling = true;
    m_user->clear();
    for (int& colour : m_userColours) {
        const unsigned rgb = unsigned(colour) & 0xFFFFFF;
        bool twin = false;
        // Rows hold colour values while the slots hold system colours, so a row is converted back
        // before the comparison.
        for (int row = 0; row < m_user->count() && !twin; ++row)
            twin = (SystemColourOf(ColourOfValue(m_user->ValueOf(row))) & 0xFFFFFF) == rgb;
        if (twin) {
            // This clears the slot in memory; the profile keeps the duplicate until OnOtherColour
            // next writes the sixteen colours.
            colour = 0; // the same colour shows once
            continue;
        }
        // 0 marks an empty slot, so black cannot appear as a colour of the user.
        if (colour == 0)
            continue;
        // A user colour becomes a value by moving up one byte: the slot 0x0000FF, pure red, gives
        // 0x0000FF00 or 65280. The comparison with m_colour below depends on this form.
        const int value = int(rgb << 8);
        m_user->AddColour(QString::number(unsigned(value)), value);
        if (value == m_colour) {
            m_user->setCurrentRow(m_user->count() - 1);
            m_user->setFocus();
        }
    }
    // Reads the selection that FillStandardList left, so that list has to be filled first.
    bool standardFound = false, userFound = false;
    m_standard->SelectedValue(&standardFound);
    m_user->SelectedValue(&userFound);
    if (!standardFound && !userFound) {
        // The colour in use is in neither list: it shows as an extra entry.
        m_user->AddColour(QString(), m_colour);
        m_user->setCurrentRow(m_user->count() - 1);
    }
    // Reached with no rows when there are no user colours and the standard list has the selection.
    // The standard list then takes the whole height, and m_userListShown turns the splitter off.
    if (m_user->count() == 0) {
        m_userListShown = false;
        m_user->hide();
        QRect standard = m_standard->geometry();
        standard.setBottom(m_user->geometry().bottom());
        m_standard->setGeometry(standard);
    }
    m_filling = false;
}

void CColorSelectDialog::Picked(CColorListControl* list) {
    bool found = false;
    const int value = list->SelectedValue(&found);
    // Clearing a selection also emits the signal; without a selected row there is nothing to
    // apply.
    if (m_filling || !found)
        return;
    m_colour = value;
    OnOK();
}

void CColorSelectDialog::OnOK() {
    bool found = false;
    int colour = m_standard->SelectedValue(&found);
    if (!found)
        colour = m_user->SelectedValue(&found);
    if (!found) {
        // Close just hides the dialog and schedules its deletion, so this object still exists when
        // the call returns.
        m_owner.Close();
        return;
    }
    m_colour = colour;
    // The control takes the colour before the command goes out, so that GetData already returns
    // the new value to whoever handles it.
    m_owner.SetColor(m_colour);
    SendPanelCommand(syspanel::CtlColor);
}

void CColorSelectDialog::OnOtherColour() {
    platform::ColorChooserRequest request;
    request.owner = parentWidget();
    request.initial = RgbOfSystem(SystemColourOf(ColourOfValue(m_colour)));
    for (int i = 0; i < kUserColourCount; ++i)
        request.customColors[i] = RgbOfSystem(unsigned(m_userColours[i]));
    // The chooser takes the activation from this dialog. The flag makes OnDeactivate return at
    // once, or the dialog would close beneath the chooser.
    m_busy = true;
    const std::optional<unsigned> chosen = platform::CurrentUserInteraction().ChooseColor(request);
    m_busy = false;
    // On cancel the sixteen colours as edited in the chooser are dropped as well, since they are
    // copied back and stored further down.
    if (!chosen) {
        m_owner.Close();
        return;
    }
    m_colour = ColourValueFromSystemColour(SystemOfRgb(*chosen));
    for (int i = 0; i < kUserColourCount; ++i) {
        m_userColours[i] = int(SystemOfRgb(request.customColors[i]));
        WriteInt(kCustomColors, ColourKey(i), m_userColours[i]);
    }
    m_owner.SetColor(m_colour);
    SendPanelCommand(syspanel::CtlColor);
}

// Rebuilds just the standard list, and the count has to be set before the refill reads it.
void CColorSelectDialog::OnShowAll() {
    m_standardCount = m_showAll->isChecked() ? GetColorTable().GetSize() : kStandardColours;
    FillStandardList();
}

void CColorSelectDialog::OnDeactivate() {
    if (m_busy)
        return;
    // Stays set, so that a further loss of activation while closing does not store and close a
    // second time.
    m_busy = true;
    WriteInt(kDialog, QStringLiteral("Width"), width());
    WriteInt(kDialog, QStringLiteral("Height"), height());
    if (m_showAll->isEnabled())
        WriteInt(kDialog, QStringLiteral("Show256"), m_showAll->isChecked() ? 1 : 0);
    // With the user list hidden the standard list fills the room of both, and its height would be
    // wrong for a layout with two lists.
    if (m_userListShown) {
        WriteInt(kDialog, QStringLiteral("StandartH"), m_standard->height());
        WriteInt(kDialog, QStringLiteral("UserH"), m_user->height());
    }
    m_owner.Close();
}

void CColorSelectDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Changes while the dialog is hidden are ignored, among them those that follow from EndDialog
    // hiding it.
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    // Only a dialog that had the activation can lose it.
    if (isActiveWindow())
        m_wasActive = true;
    else if (m_wasActive)
        OnDeactivate();
}

void CColorSelectDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int dx = width() - m_lastClient.width(), dy = height() - m_lastClient.height();
    m_lastClient = size();
    // Height changes go to the standard list until it would shrink to 10 pixels or less; then the
    // user list takes them. A standard list of 60 and a change of -50 would leave 10, so a user
    // list of 70 shrinks to 20 instead.
    if (m_standard->height() + dy <= kMinimumListHeight) {
        m_user->resize(m_user->width() + dx, m_user->height() + dy);
    } else {
        m_standard->resize(m_standard->width() + dx, m_standard->height() + dy);
        m_user->setGeometry(m_user->x(), m_user->y() + dy, m_user->width() + dx, m_user->height());
    }
    for (QWidget* control : {static_cast<QWidget*>(m_other), static_cast<QWidget*>(m_showAll)})
        control->move(control->x(), control->y() + dy);
    update();
}

bool CColorSelectDialog::OverSplitter(int y) const {
    return m_userListShown && y > m_standard->geometry().bottom() && y < m_user->geometry().top();
}

void CColorSelectDialog::mousePressEvent(QMouseEvent* event) {
    const int y = int(event->position().y());
    if (event->button() == Qt::LeftButton && OverSplitter(y)) {
        m_dragging = true;
        m_lastMouseY = y;
        // The grab keeps the moves and the release coming when the pointer leaves the dialog;
        // mouseReleaseEvent lets go of it.
        grabMouse();
    }
    QDialog::mousePressEvent(event);
}

void CColorSelectDialog::mouseMoveEvent(QMouseEvent* event) {
    const int y = int(event->position().y());
    setCursor(m_dragging || OverSplitter(y) ? Qt::SplitVCursor : Qt::ArrowCursor);
    if (m_dragging) {
        const int dy = y - m_lastMouseY;
        // Both lists must stay above 10 pixels: with heights 150 and 70 a move of 59 is accepted
        // and one of 60 refused. A refused move leaves m_lastMouseY alone, so the splitter waits
        // until the pointer is back within range.
        if (m_standard->height() + dy > kMinimumListHeight && m_user->height() - dy > kMinimumListHeight) {
            m_standard->resize(m_standard->width(), m_standard->height() + dy);
            QRect user = m_user->geometry();
            user.setTop(user.top() + dy);
            m_user->setGeometry(user);
            m_lastMouseY = y;
        }
    }
    QDialog::mouseMoveEvent(event);
}

void CColorSelectDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragging) {
        m_dragging = false;
        releaseMouse();
    }
    QDialog::mouseReleaseEvent(event);
}

// ---- the control

CColorPopupControl::CColorPopupControl(ui::CommandBar* parent)
    : ui::Control(parent, ui::ControlType::Button, syspanel::CtlColor) {
    ShowColour();
}

CColorPopupControl::~CColorPopupControl() {
    // The dialog is a child of the bar but holds a reference to this control, so it must not
    // outlive it. If the bar has deleted it already, the QPointer is null and nothing happens.
    delete m_dialog.data();
}

// Data of another type is refused and the colour shown stays. An accepted value sends no panel
// command.
bool CColorPopupControl::SetData(ZRDocument*, const PanelData& data) {
    const int* value = std::get_if<int>(&data);
    if (!value)
        return false;
    m_value = *value;
    ShowColour();
    return true;
}

void CColorPopupControl::ShowColour() {
    QPixmap swatch(16, 16);
    swatch.fill(ColourOfValue(m_value));
    QPainter frame(&swatch);
    frame.setPen(Qt::darkGray);
    frame.drawRect(0, 0, 15, 15);
    // Painting has to end before the pixmap is copied into the icon.
    frame.end();
    setIcon(QIcon(swatch));
    setTooltip(ColourValueName(m_value));
}

void CColorPopupControl::onExecute() {
    if (!isEnabled())
        return;
    delete m_dialog.data();
    QWidget* bar = parent() ? parent()->widget() : nullptr;
    m_dialog = new CColorSelectDialog(*this, m_value, bar);
    setChecked(true); // shown pressed while the dialog is open
    if (bar) {
        // The lower left of the bar is the fallback; the button that carries this control's action
        // gives the exact place.
        QPoint below(0, bar->height() + 4);
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            if (button->defaultAction() == action())
                below = button->mapTo(bar, QPoint(0, button->height() + 4));
        m_dialog->move(bar->mapToGlobal(below));
    }
    // The order matters: the user list adds an extra entry when the standard list has selected
    // nothing.
    m_dialog->FillStandardList();
    m_dialog->FillUserList();
    m_dialog->show();
    // Active from the start, so that a click elsewhere closes it.
    m_dialog->raise();
    m_dialog->activateWindow();
}

bool CColorPopupControl::onDoubleClick() {
    if (!isEnabled())
        return false;
    onExecute();
    return true;
}

void CColorPopupControl::SetColor(int colour) {
    no_set_focus_color_dlg = false;
    m_value = colour;
    ShowColour();
    EndDialog();
}

void CColorPopupControl::Close() {
    no_set_focus_color_dlg = false;
    EndDialog();
}

void CColorPopupControl::EndDialog() {
    if (!m_dialog)
        return;
    setChecked(false);
    // The dialog may be what called: it goes once control returns to the event loop.
    m_dialog->hide();
    m_dialog->deleteLater();
    // Cleared at once, so a new click can open another dialog while the old one still awaits
    // deletion, and a second call of EndDialog does nothing.
    m_dialog = nullptr;
}
