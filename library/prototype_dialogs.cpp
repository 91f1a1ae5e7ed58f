/*
 * Runs two dialogs over the folders of drawing prototypes: one makes a drawing from a chosen
 * prototype, the other picks the name and folder to save one under and can add or delete both.
 * Their base keeps one record per tab in m_items, at the tab's own index, and reads a folder's
 * names when its tab is first shown. The derived constructors add their controls, then call Init
 * to fill the tabs. While m_filling is raised the signal handlers stay quiet, so code that calls
 * ShowTab updates the dependent controls itself. Thumbnails arrive later and find their rows by
 * path.
 */
#include "library/prototype_dialogs.h"

#include "library/resource_popup.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/winsetp.h"
#include "kernel_api/extracted_objects.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/path_names.h"
#include "kernel_api/template_folder.h"
#include "kernel_api/zr_options.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"
#include "platform/ui/command_update.h"
#include "platform/ui/messages.h"
#include "platform/ui/resource_icons.h"
#include "platform/ui/window.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

QIcon PrototypeDrawingIcon() {
    constexpr unsigned kPlainDrawingIcon = 1000;
    OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application();
    const QIcon own = proxy ? LoadResourceIcon(proxy->GetDocTemplateId()) : QIcon();
    return own.isNull() ? LoadResourceIcon(kPlainDrawingIcon) : own;
}

// Shared by both dialogs and kept between their runs, so the next one opens on the tab shown last;
// FillTabs resets it when there is no such tab any more.
int g_nLastPrototypeTab = 0;

namespace {

constexpr unsigned kNewFromTemplate = 2980, kSaveAsTemplate = 2981;
constexpr unsigned kRootTabText = 2319, kNoNameText = 134;
constexpr unsigned kReplaceText = 12322, kFolderFailedText = 12321, kDeleteFolderText = 12323,
                   kDeletePrototypeText = 12324, kNewFolderTitle = 9502, kNewFolderLabel = 9503;
constexpr unsigned kNewFolderDialog = 1001, kViewStyleMenu = 267;
// CNFBListCtrl registers these as one range from the large icons to the list, so the numbers must
// stay consecutive with those two at the ends.
constexpr unsigned kLargeIconsCommand = 2142, kSmallIconsCommand = 2143, kListCommand = 2144;
constexpr int kImageSize = 32;
const QString kMainWindowSection = QStringLiteral("MainWindow");
const QString kDefaultPrototypeEntry = QStringLiteral("DefaultPrototype");
const QString kStateSection = QStringLiteral("PrototypeDialogs");
const QString kViewStyleEntry = QStringLiteral("ViewStyle");

platform::WinApp* App() {
    return platform::WinApp::Current();
}

bool AskYes(const QString& text, QWidget* owner) {
    return platform::ShowMessageBox(text, {}, platform::MessageButtons::YesNo,
                                    platform::MessageIcon::Question, owner) == platform::DialogResult::Yes;
}

void Tell(const QString& text, QWidget* owner) {
    platform::ShowMessageBox(text, {}, platform::MessageButtons::Ok, platform::MessageIcon::Warning, owner);
}

// The command of each view style, in the order of the styles' numbers.
constexpr unsigned kStyleCommands[] = {kSmallIconsCommand, kLargeIconsCommand, kListCommand};

// Turns an unknown number, such as a stale profile value, into large icons. m_viewStyle is set
// through here, which keeps it a valid index into kStyleCommands.
int ValidStyle(int style) {
    return style == CNFBListCtrl::SmallIcons || style == CNFBListCtrl::List ? style
                                                                            : CNFBListCtrl::LargeIcons;
}

// Deletes a prototype folder with what it holds; a link is removed, never followed.
bool RemovePrototypeFolder(const QString& folder) {
    // Cleaning drops a trailing separator; with one the path could name the folder behind a link,
    // and the link test would miss it.
    const QFileInfo info(QDir::cleanPath(folder));
    if (info.isSymLink())
        return QFile::remove(info.filePath());
    return info.isDir() && QDir(info.filePath()).removeRecursively();
}

} // namespace

// ---- CNFBListCtrl

CNFBListCtrl::CNFBListCtrl(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::number(CNewFromBase::PrototypeList));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QWidget::customContextMenuRequested, list, [this, list](const QPoint& point) {
        ShowContextMenu(list->viewport()->mapToGlobal(point));
    });
    setControlId(CNewFromBase::PrototypeList);
    // From here on list() finds the widget. SetViewStyle at the end of the constructor needs that,
    // or it would store the style without applying it.
    attachWidget(list, QStringLiteral("SysListView32"));
    ui::MessageMap& map = messageMap();
    map.onCommand(kLargeIconsCommand, kListCommand, [this](unsigned id) {
        SetViewStyle(id == kLargeIconsCommand ? LargeIcons : id == kSmallIconsCommand ? SmallIcons : List);
    });
    map.onUpdate(kLargeIconsCommand, kListCommand, [this](ui::CommandUpdate& update) {
        update.enable(true);
        update.setCheck(kStyleCommands[m_viewStyle] == update.id() ? 1 : 0);
    });
    SetViewStyle(LargeIcons);
}

QListWidget* CNFBListCtrl::list() const {
    return static_cast<QListWidget*>(widget());
}

void CNFBListCtrl::SetViewStyle(int style) {
    m_viewStyle = ValidStyle(style);
    QListWidget* view = list();
    if (!view)
        return;
    const bool large = m_viewStyle == LargeIcons;
    view->setViewMode(large ? QListView::IconMode : QListView::ListMode);
    view->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
    view->setFlow(m_viewStyle == List ? QListView::TopToBottom : QListView::LeftToRight);
    view->setWrapping(true);
    view->setResizeMode(QListView::Adjust);
    view->setMovement(QListView::Static);
}

void CNFBListCtrl::ShowContextMenu(const QPoint& screenPoint) {
    // The chosen style comes back to this list as its command.
    TrackResourcePopup(kViewStyleMenu, 0, screenPoint, this);
}

// ---- CNewFromBase

CNewFromBase::CNewFromBase(QWidget* parent) : QDialog(parent) {
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QString::number(TabControl));
    m_tabs->setExpanding(false);
    m_listCtrl = std::make_unique<CNFBListCtrl>(this);
    layout->addWidget(m_tabs);
    layout->addWidget(List(), 1);
    // A tab the user clicks opens with no row selected. OnTabChanged runs before
    // OnSelectionChanged, which then sees the new tab's list.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        ShowTab(index, false);
        OnTabChanged();
        OnSelectionChanged();
    });
    connect(List(), &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_filling)
            OnSelectionChanged();
    });
    // The loader works from path and size alone and touches no member of the dialog. Each answer
    // carries its path back, as rows can move or go before it arrives.
    m_thumbnails = std::make_unique<ThumbnailQueue>(
        this, kImageSize, [this](const std::vector<ThumbnailQueue::Answer>& answers) { OnImages(answers); },
        [](const QString& path, int size) {
            return ThumbnailQueue::Answer{path, PrototypeImage(path, size)};
        });
    resize(560, 380);
}

CNewFromBase::~CNewFromBase() {
    SaveState();
}

QListWidget* CNewFromBase::List() const {
    return m_listCtrl->list();
}

// The style is kept below the profile's current section, as in "Section\PrototypeDialogs"; without
// an application proxy or a main window the plain section name serves.
QString CNewFromBase::StateSection() {
    OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application();
    if (!proxy || !ui::mainWindow())
        return kStateSection;
    return proxy->GetWindowsProfileCurrentSectionName() + u'\\' + kStateSection;
}

void CNewFromBase::Init() {
    const int style = App() ? App()->GetProfileInt(StateSection(), kViewStyleEntry, m_listCtrl->viewStyle())
                            : m_listCtrl->viewStyle();
    m_listCtrl->send(ui::msg::Command, kStyleCommands[ValidStyle(style)]);
    // Entry 0 is the icon for rows without a thumbnail. It must be there before FillTabs, because
    // ShowTab reads it for each row whose image is -1.
    m_images = {PrototypeDrawingIcon()};
    FillTabs();
}

void CNewFromBase::SaveState() {
    if (m_saved)
        return;
    m_saved = true;
    if (App())
        App()->WriteProfileInt(StateSection(), kViewStyleEntry, m_listCtrl->viewStyle());
    // Drops the pending thumbnails and the tab records, so TabFolder returns an empty string
    // afterwards. What a dialog needs from them has to be taken before done(): one derived class
    // creates its drawing, the other stores its target path, before calling QDialog::accept.
    m_thumbnails->Cancel();
    m_items.clear();
}

void CNewFromBase::done(int result) {
    QDialog::done(result);
    SaveState();
}

QString CNewFromBase::TabFolder(int tab) const {
    const TabItem* item = Tab(tab);
    return item ? item->folder : QString();
}

// Null for an index outside the records. The pointer leads into m_items, so it holds just until a
// tab is added or removed or the tabs are refilled.
const TabItem* CNewFromBase::Tab(int tab) const {
    return tab >= 0 && tab < int(m_items.size()) ? &m_items[std::size_t(tab)] : nullptr;
}

// The new record is marked as not loaded, and its names are read when ShowTab first shows it.
// Adding the first tab to an empty bar makes it current and emits currentChanged, hence m_filling;
// its old value is put back, so a caller that had raised it already is not undone.
int CNewFromBase::AppendTab(const QString& label, const QString& folder) {
    m_items.push_back({false, folder, {}});
    const bool filling = std::exchange(m_filling, true);
    const int index = m_tabs->addTab(label);
    m_filling = filling;
    return index;
}

// Leaves the list widget as it is: after removing the shown tab the caller has to call ShowTab, as
// OnDeleteFolder does.
void CNewFromBase::RemoveTab(int index) {
    if (index < 0 || index >= int(m_items.size()))
        return;
    const bool filling = std::exchange(m_filling, true);
    m_tabs->removeTab(index);
    m_filling = filling;
    m_items.erase(m_items.begin() + index);
}

// Takes the row out of both the widget, if its tab is shown, and the record; OnImages uses one row
// number for the two, so they must stay in step. takeItem hands over ownership, hence the delete.
void CNewFromBase::RemovePrototype(int tab, int row) {
    if (tab == m_tabs->currentIndex() && row >= 0 && row < List()->count())
        delete List()->takeItem(row);
    if (tab < 0 || tab >= int(m_items.size()))
        return;
    auto& items = m_items[std::size_t(tab)].items;
    if (row >= 0 && row < int(items.size()))
        items.erase(items.begin() + row);
}

void CNewFromBase::FillTabs() {
    m_filling = true;
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    m_items.clear();
    m_thumbnails->Cancel();
    m_filling = false;
    const std::vector<QString> folders = PrototypeFolders(GetOptions().GetTemplateFolder(0));
    // The first folder is the prototype folder itself and gets a fixed label; the delete command
    // relies on tab 0 being it.
    for (std::size_t i = 0; i < folders.size(); ++i)
        AppendTab(i == 0 ? ZRGetMessage(kRootTabText) : PrototypeFolderLabel(folders[i]), folders[i]);
    if (g_nLastPrototypeTab < 0 || g_nLastPrototypeTab >= m_tabs->count())
        g_nLastPrototypeTab = 0;
    ShowTab(g_nLastPrototypeTab, true);
}

void CNewFromBase::RequestImages(TabItem& item) {
    for (const TabItem::ListItem& prototype : item.items)
        m_thumbnails->Request(PrototypeFilePath(item.folder, prototype.name));
}

void CNewFromBase::OnImages(const std::vector<ThumbnailQueue::Answer>& answers) {
    const int shown = m_tabs->currentIndex();
    for (const ThumbnailQueue::Answer& answer : answers) {
        if (answer.image.isNull())
            continue;
        // All tabs are searched, not just the shown one: the user may have changed tabs since the
        // request. Other tabs keep the image number, and ShowTab uses it when they come up.
        for (std::size_t tab = 0; tab < m_items.size(); ++tab) {
            std::vector<TabItem::ListItem>& items = m_items[tab].items;
            for (std::size_t row = 0; row < items.size(); ++row) {
                if (PrototypeFilePath(m_items[tab].folder, items[row].name) != answer.path)
                    continue;
                // The image goes to the end of m_images, whose size is its number: with just the
                // plain icon there, the first thumbnail becomes 1.
                items[row].image = int(m_images.size());
                m_images.push_back(QIcon(QPixmap::fromImage(answer.image)));
                if (int(tab) == shown && int(row) < List()->count())
                    List()->item(int(row))->setIcon(m_images.back());
            }
        }
    }
}

void CNewFromBase::ShowTab(int index, bool selectDefault) {
    if (index < 0 || index >= int(m_items.size()))
        return;
    m_filling = true;
    m_tabs->setCurrentIndex(index);
    g_nLastPrototypeTab = index;
    TabItem& item = m_items[std::size_t(index)];
    // The folder is read once per record; files that appear in it later show up after FillTabs has
    // rebuilt the records. The -1 stands for no thumbnail yet.
    if (!item.loaded) {
        for (const QString& name : PrototypeNames(item.folder))
            item.items.push_back({name, -1});
        item.loaded = true;
        RequestImages(item);
    }
    QListWidget* list = List();
    list->clear();
    QString defaultName;
    if (selectDefault) {
        defaultName =
            App() ? App()->GetProfileString(kMainWindowSection, kDefaultPrototypeEntry, {}) : QString();
        if (defaultName.isEmpty())
            defaultName = GetPathBaseName(DefaultPrototypePath());
    }
    for (const TabItem::ListItem& prototype : item.items) {
        const QIcon& icon = m_images[std::size_t(prototype.image >= 0 ? prototype.image : 0)];
        auto* entry = new QListWidgetItem(icon, prototype.name, list);
        if (selectDefault && !defaultName.isEmpty() && list->selectedItems().isEmpty() &&
            prototype.name.compare(defaultName, Qt::CaseInsensitive) == 0) {
            list->setCurrentItem(entry);
            entry->setSelected(true);
        }
    }
    // No row has the default name, so the first is selected; an empty list stays without a
    // selection.
    if (selectDefault && list->selectedItems().isEmpty() && list->count() > 0)
        list->setCurrentRow(0);
    m_filling = false;
}

int CNewFromBase::GetSelectedIndex() const {
    const QList<QListWidgetItem*> selected = List()->selectedItems();
    return selected.isEmpty() ? -1 : List()->row(selected.front());
}

// ---- CNewFromDlg

CNewFromDlg::CNewFromDlg(QWidget* parent, std::function<bool(const QString&)> create)
    : CNewFromBase(parent), m_create(std::move(create)) {
    setWindowTitle(QStringLiteral("New from Prototype"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout()->addWidget(buttons);
    connect(List(), &QListWidget::itemDoubleClicked, this, [this] {
        if (GetSelectedIndex() >= 0)
            accept();
    });
    // Init selects a row with m_filling raised, so OnSelectionChanged is called by hand to set the
    // OK button, which has to exist by then.
    Init();
    OnSelectionChanged();
    List()->setFocus();
}

void CNewFromDlg::OnSelectionChanged() {
    m_ok->setEnabled(GetSelectedIndex() >= 0);
}

// Without a selection the first row is used. False, for an empty list, a missing callback or a
// drawing that could not be made, leaves the stored default name alone.
bool CNewFromDlg::CreateFromSelection() {
    int index = GetSelectedIndex();
    if (index < 0)
        index = 0;
    if (index >= List()->count() || !m_create)
        return false;
    const QString name = List()->item(index)->text();
    if (!m_create(PrototypeFilePath(TabFolder(Tabs()->currentIndex()), name)))
        return false;
    if (App())
        App()->WriteProfileString(kMainWindowSection, kDefaultPrototypeEntry, name);
    return true;
}

void CNewFromDlg::accept() {
    // A drawing that cannot be made keeps the dialog open.
    if (CreateFromSelection())
        QDialog::accept();
}

int CNewFromDlg::Run() {
    return int(platform::CurrentUserInteraction().RunDialog({this, kNewFromTemplate}));
}

// ---- CSaveAsPrototypeDlg

CSaveAsPrototypeDlg::CSaveAsPrototypeDlg(QWidget* parent) : CNewFromBase(parent) {
    setWindowTitle(QStringLiteral("Save as Prototype"));
    auto* label = new QLabel(QStringLiteral("&Name:"), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QString::number(NameField));
    label->setBuddy(m_name);
    auto* folderButtons = new QHBoxLayout;
    const struct {
        Control id;
        const char* caption;
        void (CSaveAsPrototypeDlg::*run)();
    } commands[] = {{NewFolder, "New &folder...", &CSaveAsPrototypeDlg::OnNewFolder},
                    {DeleteFolder, "&Delete folder", &CSaveAsPrototypeDlg::OnDeleteFolder},
                    {DeletePrototype, "Delete &prototype", &CSaveAsPrototypeDlg::OnDeletePrototype}};
    for (const auto& command : commands) {
        auto* button = new QPushButton(QString::fromUtf8(command.caption), this);
        button->setObjectName(QString::number(command.id));
        // Otherwise Enter in the name field could press one of these instead of OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, run = command.run] { (this->*run)(); });
        folderButtons->addWidget(button);
    }
    folderButtons->addStretch(1);
    layout()->addItem(folderButtons);
    layout()->addWidget(label);
    layout()->addWidget(m_name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout()->addWidget(buttons);
    connect(List(), &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    // The preselected row does not reach the name field, because Init works with m_filling raised;
    // the field starts empty.
    Init();
    UpdateButtons();
}

QPushButton* CSaveAsPrototypeDlg::Button(Control id) const {
    return findChild<QPushButton*>(QString::number(id));
}

void CSaveAsPrototypeDlg::UpdateButtons() {
    Button(DeletePrototype)->setEnabled(GetSelectedIndex() >= 0);
    Button(DeleteFolder)->setEnabled(Tabs()->currentIndex() > 0);
}

// Losing the selection leaves the name field alone, so a typed name survives it.
void CSaveAsPrototypeDlg::OnSelectionChanged() {
    if (const int index = GetSelectedIndex(); index >= 0)
        m_name->setText(List()->item(index)->text());
    UpdateButtons();
}

void CSaveAsPrototypeDlg::OnTabChanged() {
    m_name->clear();
}

// False keeps the dialog open and is returned for a bad name alone. When the user declines to
// replace a file, the result is true with m_strTargetPath empty, so the dialog closes and its
// caller has to test the path.
bool CSaveAsPrototypeDlg::ValidateTarget() {
    m_strName = m_name->text().trimmed();
    // The name is a file name in the tab's folder, never a path to elsewhere.
    if (!IsPlainFileName(m_strName)) {
        Tell(ZRGetMessage(kNoNameText), this);
        return false;
    }
    m_strTargetPath = PrototypeFilePath(TabFolder(Tabs()->currentIndex()), m_strName);
    if (QFileInfo::exists(m_strTargetPath) &&
        !AskYes(platform::LoadText(kReplaceText).arg(m_strTargetPath), this))
        m_strTargetPath.clear();
    return true;
}

void CSaveAsPrototypeDlg::accept() {
    if (ValidateTarget())
        QDialog::accept();
}

int CSaveAsPrototypeDlg::Run() {
    return int(platform::CurrentUserInteraction().RunDialog({this, kSaveAsTemplate}));
}

void CSaveAsPrototypeDlg::OnNewFolder() {
    QString entered;
    const std::vector<WinsetpItem> items = {
        {WinsetpItem::Label, 0, 0, nullptr, 1, 0, 101, platform::LoadText(kNewFolderLabel)},
        {WinsetpItem::Text, 0, 0, nullptr, 1, 0, 102, {}, &entered, 256}};
    if (winsetp(kNewFolderDialog, platform::LoadText(kNewFolderTitle), items) != 1)
        return;
    // A folder that already has a tab, compared without case, is shown instead of made; tab 0 is
    // skipped because its label is a fixed text and not a folder name.
    for (int tab = 1; tab < Tabs()->count(); ++tab) {
        if (Tabs()->tabText(tab).left(512).compare(entered, Qt::CaseInsensitive) == 0) {
            ShowTab(tab, false);
            OnTabChanged();
            UpdateButtons();
            return;
        }
    }
    QString root = GetOptions().GetTemplateFolder(0);
    const QString folder = root + entered.trimmed();
    // Only a plain name makes a folder, and only inside the prototype folder.
    if (!IsPlainFileName(entered)) {
        Tell(platform::LoadText(kFolderFailedText) + u'\n' + folder, this);
        return;
    }
    // The shipped prototypes are not the user's to change: the folder goes to the user's copy.
    if (IsPathInProgramFolder(root) && CopyTemplateFolderToUser()) {
        // The copy can change both the folders and the root, so the tabs are rebuilt and the root
        // is read again before the new path is put together.
        FillTabs();
        root = GetOptions().GetTemplateFolder(0);
    }
    const QString made = root + entered.trimmed();
    // mkdir also fails when the folder exists already, which catches one that has no tab.
    if (!QDir().mkdir(made)) {
        Tell(platform::LoadText(kFolderFailedText) + u'\n' + made, this);
        return;
    }
    const int tab = AppendTab(entered.trimmed(), made);
    ShowTab(tab, false);
    OnTabChanged();
    UpdateButtons();
}

void CSaveAsPrototypeDlg::OnDeleteFolder() {
    const int tab = Tabs()->currentIndex();
    const TabItem* item = Tab(tab);
    if (tab <= 0 || !item)
        return;
    // Neither the prototype folder itself nor anything outside it is deleted.
    if (!IsStrictlyInsideFolder(item->folder, GetOptions().GetTemplateFolder(0))) {
        Tell(
            QStringLiteral("\"%1\" is not inside the prototype folder; it is not deleted.").arg(item->folder),
            this);
        return;
    }
    if (!AskYes(platform::LoadText(kDeleteFolderText).arg(item->folder), this))
        return;
    CCollectorForExtractingObjects::Instance().DeleteUnusedObjects(false);
    // When the removal fails the tab stays, as the folder or part of it may still be there.
    if (!RemovePrototypeFolder(item->folder))
        return;
    // item points into the records and is invalid from here on. The list still shows the deleted
    // folder's rows until ShowTab replaces them.
    RemoveTab(tab);
    ShowTab(0, false);
    OnTabChanged();
    UpdateButtons();
}

void CSaveAsPrototypeDlg::OnDeletePrototype() {
    const int row = GetSelectedIndex();
    const int tab = Tabs()->currentIndex();
    if (row < 0 || !Tab(tab))
        return;
    CCollectorForExtractingObjects::Instance().DeleteUnusedObjects(false);
    // The selected prototype goes, whatever the name field holds by now.
    const QString name = List()->item(row)->text();
    const QString path = PrototypeFilePath(TabFolder(tab), name);
    if (!AskYes(platform::LoadText(kDeletePrototypeText).arg(path), this))
        return;
    if (QFile::remove(path)) {
        // Removing the row can move the selection to a neighbour, and OnSelectionChanged then puts
        // that one's name in the field; clearing comes last for that reason.
        RemovePrototype(tab, row);
        m_name->clear();
    }
    UpdateButtons();
}
