/*
 * Lets the user list, start, add, remove and adjust add-ons, which two managers keep: one for
 * native and one for managed add-ons. List rows hold plain pointers to records, so a record must
 * live as long as its row is used. An add-on to be added travels as an owned candidate from its
 * description file through the add dialog to its manager, and only then gets a row. Starting is
 * put off until the manager dialog has closed. The current tab, the last folder and the keys added
 * are static and last for the run.
 */
#include "app/addon_dialogs.h"

#include "kernel_api/documents/application_manager.h"
#include "kernel_api/messages.h"
#include "platform/core/ini_file.h"
#include "platform/core/program_folder.h"
#include "platform/core/registry.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace addondlg;

namespace {

QString Id(int control) {
    return QString::number(control);
}

QPushButton* Button(int id, unsigned label, QWidget* parent) {
    auto* button = new QPushButton(platform::LoadText(label), parent);
    button->setObjectName(Id(id));
    return button;
}

// The room of a description file's list of section names.
constexpr int kSectionListRoom = 1000;

// The pointer must have been stored as a CZRBaseApplication pointer: void* drops the type, and the
// cast back is valid only for the same one.
CZRBaseApplication* RecordOf(const QVariant& data) {
    return static_cast<CZRBaseApplication*>(data.value<void*>());
}

// The candidate a description file gives: the native manager's first, then the managed one's;
// none when neither describes an add-on, or the add-on is registered already.
std::unique_ptr<CZRBaseApplication> CandidateOf(const QString& path) {
    const QStringList sections = platform::IniFile(path).SectionNames(kSectionListRoom);
    if (sections.isEmpty())
        return nullptr;
    // A native record that is already registered ends the search with nothing; the managed manager
    // is then not asked about the file.
    if (std::unique_ptr<CZRBaseApplication> native{
            CZRApplicationManager::Instance().GetAddonFromINI(sections, path)})
        return CZRApplicationManager::Instance().GetApplication(native->GetKey()) ? nullptr
                                                                                  : std::move(native);
    ApplicationManagerProxy* managed = ApplicationManager::Proxy();
    std::unique_ptr<CZRBaseApplication> record{managed->GetAddonFromINI(sections, path)};
    return record && !managed->GetApplication(record->GetKey()) ? std::move(record) : nullptr;
}

// Only '/' counts as a separator: "tool.so" is bare, "/opt/tool.so" and "sub/tool.so" are not.
bool IsBareName(const QString& path) {
    return !path.contains('/');
}

// The keys of the add-ons added in this run, whose applications INI sections the program wrote.
QSet<QString>& AddedInThisRun() {
    static QSet<QString> keys;
    return keys;
}

// Empty without a current application, so the caller has to test it before appending an add-on's
// key.
QString UserRecordsKey() {
    platform::WinApp* app = platform::WinApp::Current();
    return app ? app->ProfileKeyPath(QStringLiteral("Applications")) : QString();
}

} // namespace

// ---- Adding an add-on

QString& CAddAddonDlg::CurrentFolder() {
    static QString folder;
    return folder;
}

CAddAddonDlg::CAddAddonDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(platform::LoadText(kAddTitle));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(Id(kCandidates));
    m_list->setMinimumWidth(420);
    m_folder = new QLabel(this);
    m_folder->setObjectName(Id(kFolderText));
    auto* choose = Button(kChooseFolder, kFolderLabel, this);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(choose);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(m_list);
    layout->addLayout(folderRow);
    layout->addWidget(buttons);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOk(); });
    connect(choose, &QPushButton::clicked, this, [this] { OnChooseFolder(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOk(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CAddAddonDlg::~CAddAddonDlg() = default;

std::unique_ptr<CZRBaseApplication> CAddAddonDlg::Run() {
    if (CurrentFolder().isEmpty())
        CurrentFolder() = platform::ProgramFolder();
    m_folder->setText(CurrentFolder());
    // The folder is read anew on each run, which leaves out add-ons registered since the last one.
    FillList();
    const bool ok =
        platform::CurrentUserInteraction().RunDialog({this, kAddTemplate}) == platform::DialogResult::Ok;
    // After a cancel this frees the candidates that were not taken. After OK the list is already
    // empty and the chosen record is held apart in m_chosen, so clearing does not touch it.
    m_candidates.clear();
    m_list->clear();
    return ok ? std::move(m_chosen) : nullptr;
}

void CAddAddonDlg::FillList() {
    m_list->clear();
    m_candidates.clear();
    const QString folder = CurrentFolder();
    if (!folder.isEmpty()) {
        // Cleaning both paths makes "/opt/app/" and "/opt/app" equal; the comparison also ignores
        // case.
        const bool programFolder = QDir::cleanPath(folder).compare(QDir::cleanPath(platform::ProgramFolder()),
                                                                   Qt::CaseInsensitive) == 0;
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.zra")}, QDir::Files, QDir::Name)) {
            const QString path = dir.filePath(name);
            std::unique_ptr<CZRBaseApplication> candidate = CandidateOf(path);
            if (!candidate)
                continue;
            // A bare library name is tied to the folder of its description file: "/addons/a.zra"
            // naming "a.so" gives "/addons/a.so". In the program folder the name stays bare.
            if (!programFolder && IsBareName(candidate->GetDllName()))
                candidate->SetDllName(QFileInfo(path).absolutePath() + '/' + candidate->GetDllName());
            const QString shown =
                candidate->GetDescription().isEmpty() ? candidate->GetDllName() : candidate->GetDescription();
            auto* item = new QListWidgetItem(shown, m_list);
            // The row keeps the record's address. Moving the unique_ptr into the vector afterwards
            // does not move the record, so the pointer stays good until m_candidates is cleared.
            item->setData(Qt::UserRole, QVariant::fromValue<void*>(candidate.get()));
            m_candidates.push_back(std::move(candidate));
        }
    }
    // A refilled list has no selection, so OK waits for OnSelectionChanged.
    m_ok->setEnabled(false);
}

void CAddAddonDlg::OnSelectionChanged() {
    m_ok->setEnabled(!m_list->selectedItems().isEmpty());
}

// Reached from the OK button and from a double click, hence its own test for a selection.
void CAddAddonDlg::OnOk() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const CZRBaseApplication* chosen = RecordOf(selected.front()->data(Qt::UserRole));
    // The row's pointer is only compared by address to find the owning entry. Ownership moves to
    // m_chosen, and the clearing below destroys the remaining candidates.
    for (auto& candidate : m_candidates)
        if (candidate.get() == chosen)
            m_chosen = std::move(candidate);
    m_candidates.clear();
    m_list->clear();
    accept();
}

void CAddAddonDlg::OnChooseFolder() {
    platform::FileChooserRequest request;
    request.owner = this;
    request.folder = true;
    request.proposed = CurrentFolder();
    const QString chosen = platform::CurrentUserInteraction().ChooseFile(request);
    // An empty answer means no folder was chosen; the folder and the list stay as they were.
    if (chosen.isEmpty())
        return;
    CurrentFolder() = chosen;
    m_folder->setText(chosen);
    FillList();
}

// ---- Properties

CAddonProp::CAddonProp(CZRBaseApplication& record, QWidget* parent) : QDialog(parent), m_record(record) {
    setWindowTitle(platform::LoadText(kPropertiesTitle));
    auto* layout = new QVBoxLayout(this);
    auto* description = new QLabel(record.GetDescription(), this);
    description->setObjectName(Id(kDescription));
    auto* path = new QLabel(record.GetDllName(), this);
    path->setObjectName(Id(kDllPath));
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_beforeAll = new QCheckBox(platform::LoadText(kBeforeAllLabel), this);
    m_beforeAll->setObjectName(Id(kBeforeAll));
    m_beforeAll->setChecked(record.m_bBeforeAll);
    // This box only displays the record's setting; the user cannot change it here.
    m_beforeAll->setEnabled(false);
    m_autoStart = new QCheckBox(platform::LoadText(kAutoStartLabel), this);
    m_autoStart->setObjectName(Id(kAutoStart));
    m_autoStart->setChecked(record.m_bAutoStart);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(description);
    layout->addWidget(path);
    layout->addWidget(m_beforeAll);
    layout->addWidget(m_autoStart);
    layout->addWidget(buttons);
    // The clicked signal reports the user's action only, so setting the box from code does not run
    // the handler.
    connect(m_autoStart, &QCheckBox::clicked, this, [this] { OnAutoStartClicked(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOk(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool CAddonProp::Run() {
    return platform::CurrentUserInteraction().RunDialog({this, kPropertiesTemplate}) ==
           platform::DialogResult::Ok;
}

void CAddonProp::OnAutoStartClicked() {
    // The start-before-all mark shows only while automatic start is ticked. With m_bBeforeAll set,
    // unticking automatic start clears the mark and ticking it again brings it back; the record's
    // own flag is never changed here.
    m_beforeAll->setChecked(m_autoStart->isChecked() && m_record.m_bBeforeAll);
}

void CAddonProp::OnOk() {
    // The record is touched only on OK, so Cancel needs nothing undone.
    m_record.m_bAutoStart = m_autoStart->isChecked();
    m_record.SaveInINI(ApplicationsIniPath());
    accept();
}

// ---- The manager

int& CZRAppDlg::CurrentTab() {
    static int tab = 0;
    return tab;
}

CZRAppDlg::CZRAppDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(platform::LoadText(kManagerTitle));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(Id(kTabs));
    layout->addWidget(m_tabs);
    // Index 0 is the native list and 1 the managed one; CurrentTab, List and Fill rely on the same
    // numbering.
    for (int tab = 0; tab < 2; ++tab) {
        auto* list = new QTreeWidget(this);
        list->setObjectName(Id(tab == 0 ? kNativeList : kManagedList));
        list->setRootIsDecorated(false);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setAllColumnsShowFocus(true);
        list->header()->setSectionsMovable(true);
        list->setMinimumSize(560, 220);
        layout->addWidget(list);
        m_lists[tab] = list;
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
        // One gesture can emit both the double click and the activation signal, depending on the
        // platform style. OnStart then merely notes the same record twice.
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { OnStart(); });
        connect(list, &QTreeWidget::itemActivated, this, [this] { OnStart(); });
    }
    m_start = Button(kStart, kStartLabel, this);
    m_delete = Button(kDelete, kDeleteLabel, this);
    m_properties = Button(kProperties, kPropertiesLabel, this);
    auto* add = Button(kAdd, kAddLabel, this);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* row = new QHBoxLayout;
    for (QPushButton* button : {m_start, m_delete, m_properties, add})
        row->addWidget(button);
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);
    connect(m_start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_properties, &QPushButton::clicked, this, [this] { OnProperties(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Filling comes before the tab signal is connected. Adding the first tab to an empty bar emits
    // currentChanged(0), which would otherwise reach OnTabChanged and overwrite the remembered
    // tab.
    Fill();
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) { OnTabChanged(tab); });
}

QTreeWidget* CZRAppDlg::List(int tab) const {
    return m_lists[tab == 1 ? 1 : 0];
}

void CZRAppDlg::SetColumns(QTreeWidget* list) {
    list->setHeaderLabels(
        {ZRGetMessage(kNameColumnText), ZRGetMessage(kPathColumnText), ZRGetMessage(kStateColumnText)});
    SetColumnWidths(list);
}

void CZRAppDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the visible list is measured here; the other gets its widths from ShowCurrentList when
    // its tab is chosen.
    SetColumnWidths(List(CurrentTab()));
}

void CZRAppDlg::SetColumnWidths(QTreeWidget* list) {
    // Room for a vertical scroll bar is set aside, then the width is split 5:2:2, with the
    // remainder going to the first column. A width of 500 gives u = 55 and columns of 280, 110 and
    // 110, which add up to 500 again.
    const int w = list->viewport()->width() - list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int u = w / 9;
    list->setColumnWidth(0, 5 * u + w % 9);
    list->setColumnWidth(1, 2 * u);
    list->setColumnWidth(2, 2 * u);
}

void CZRAppDlg::Fill() {
    for (QTreeWidget* list : m_lists)
        SetColumns(list);
    // Records without a library name get no row. As each row is inserted at the top, the list runs
    // in the reverse of the manager's order.
    for (CZRApplication* record : CZRApplicationManager::Instance().Applications())
        if (record && !record->GetDllName().isEmpty())
            InsertApplicationItem(*record, m_lists[0], false);
    ApplicationManagerProxy* managed = ApplicationManager::Proxy();
    for (int i = 0; i < managed->GetApplicationCount(); ++i)
        if (CZRManagedApplication* record = managed->GetApplicationAt(i);
            record && !record->GetDllName().isEmpty())
            InsertApplicationItem(*record, m_lists[1], false);
    // The remembered tab gives way only when its list is empty and the other is not. If both are
    // filled or both are empty it stays.
    const bool native = m_lists[0]->topLevelItemCount() > 0, other = m_lists[1]->topLevelItemCount() > 0;
    if (CurrentTab() == 1 && native && !other)
        CurrentTab() = 0;
    else if (CurrentTab() == 0 && !native && other)
        CurrentTab() = 1;
    m_tabs->addTab(ZRGetMessage(kNativeTabText));
    m_tabs->addTab(ZRGetMessage(kManagedTabText));
    m_tabs->setCurrentIndex(CurrentTab());
    ShowCurrentList();
    m_start->setEnabled(false);
    m_delete->setEnabled(false);
    m_properties->setEnabled(false);
    List(CurrentTab())->setFocus();
}

void CZRAppDlg::ShowCurrentList() {
    // Taking the other list as 1 minus the tab works only while CurrentTab is 0 or 1.
    List(1 - CurrentTab())->hide();
    List(CurrentTab())->show();
    List(CurrentTab())->raise();
    // Before the dialog is visible its width is not final, so showEvent sets the columns then.
    if (isVisible())
        SetColumnWidths(List(CurrentTab()));
}

void CZRAppDlg::InsertApplicationItem(CZRBaseApplication& record, QTreeWidget* list, bool select) {
    QString state;
    // A started add-on shows as started even if a failure is flagged. A failure prefers the
    // record's own message to the general text, and an add-on not yet tried has an empty state.
    if (record.IsStarted())
        state = ZRGetMessage(kStartedText);
    else if (record.m_bStartFailed)
        state =
            record.GetErrorMessage().isEmpty() ? ZRGetMessage(kStartFailedText) : record.GetErrorMessage();
    auto* item = new QTreeWidgetItem({record.GetDescription(), record.GetDllName(), state});
    item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(&record));
    item->setToolTip(2, state);
    list->insertTopLevelItem(0, item);
    // Filling the list selects nothing; only a newly added add-on is selected and made current.
    if (!select)
        return;
    list->clearSelection();
    item->setSelected(true);
    list->setCurrentItem(item);
    list->setFocus();
}

// Looks only at the current tab's list. The index, if asked for, is the row in that list and is
// written only when a record is found.
CZRBaseApplication* CZRAppDlg::GetSelectedApplication(int* index) const {
    QTreeWidget* list = List(CurrentTab());
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->isSelected()) {
            if (index)
                *index = i;
            return RecordOf(list->topLevelItem(i)->data(0, Qt::UserRole));
        }
    }
    return nullptr;
}

void CZRAppDlg::UpdateButtons() {
    const CZRBaseApplication* record = GetSelectedApplication();
    // An add-on that runs, or whose start has failed, cannot be started from here; deleting and
    // properties need only a selection.
    m_start->setEnabled(record && !record->IsStarted() && !record->m_bStartFailed);
    m_delete->setEnabled(record != nullptr);
    m_properties->setEnabled(record != nullptr);
}

void CZRAppDlg::OnTabChanged(int tab) {
    // Qt reports -1 when the bar has no tab left, which must not become the remembered tab.
    if (tab < 0)
        return;
    CurrentTab() = tab;
    ShowCurrentList();
    UpdateButtons();
}

void CZRAppDlg::OnStart() {
    CZRBaseApplication* record = GetSelectedApplication();
    // Double click and activation come here without passing the Start button, so its conditions
    // are tested again.
    if (!record || record->IsStarted() || record->m_bStartFailed)
        return;
    m_toStart = record;
    accept();
}

void CZRAppDlg::Run() {
    if (platform::CurrentUserInteraction().RunDialog({this, kManagerTemplate}) !=
            platform::DialogResult::Ok ||
        !m_toStart)
        return;
    // The start happens after the modal dialog has ended, and the tools are created only if Start
    // succeeds.
    if (m_toStart->Start())
        m_toStart->CreateTools();
}

void CZRAppDlg::OnDelete() {
    int index = -1;
    CZRBaseApplication* record = GetSelectedApplication(&index);
    if (!record)
        return;
    // Records from the applications INI file or from an installation are refused with a message,
    // before anything is changed.
    if (record->m_bFromIni) {
        platform::ShowMessageBox(QStringLiteral("In order to delete this application you should edit file ") +
                                     ApplicationsIniPath(),
                                 {});
        return;
    }
    if (record->m_bInstalled) {
        platform::ShowMessageBox(
            QStringLiteral("In order to delete this application you should uninstall it"), {});
        return;
    }
    // Key and kind are copied first because the row, the stored settings and the manager's entry
    // are removed one after another below.
    const QString key = record->GetKey();
    const bool managed = record->IsManaged();
    // takeTopLevelItem hands the row over to the caller, so it is deleted here; the record itself
    // is not. The index belongs to the current tab's list, so a record's kind must match the list
    // it is shown in.
    delete List(managed ? 1 : 0)->takeTopLevelItem(index);
    // Removes the user's stored record, from which RegisterUserRecord would otherwise create the
    // add-on again at the next start.
    if (const QString users = UserRecordsKey(); !users.isEmpty())
        platform::CurrentUserHive().DeleteKey(users + '\\' + key);
    // What adding it in this run wrote would bring it back at the next start.
    if (AddedInThisRun().remove(key))
        platform::IniFile(ApplicationsIniPath()).DeleteSection(key);
    // A running add-on stays with its manager for the rest of the run, although its row and stored
    // settings are gone. CandidateOf still finds its key there and so does not offer it again.
    if (record->IsStarted()) {
        platform::ShowMessageBox(ZRGetMessage(kStillRunningText), {});
        UpdateButtons();
        return;
    }
    if (managed)
        ApplicationManager::Proxy()->RemoveApplication(key);
    else
        CZRApplicationManager::Instance().RemoveApplication(key);
    UpdateButtons();
}

void CZRAppDlg::OnProperties() {
    if (CZRBaseApplication* record = GetSelectedApplication())
        CAddonProp(*record, this).Run();
}

void CZRAppDlg::OnAdd() {
    std::unique_ptr<CZRBaseApplication> chosen = CAddAddonDlg(this).Run();
    if (!chosen)
        return;
    // The key is read while the record is still owned here. After release the manager has it, and
    // the record is fetched again by key; a null result ends the method without a row.
    const QString key = chosen->GetKey();
    CZRBaseApplication* record = nullptr;
    if (chosen->IsManaged()) {
        ApplicationManager::Proxy()->AddApplication(static_cast<CZRManagedApplication*>(chosen.release()));
        record = ApplicationManager::Proxy()->GetApplication(key);
        CurrentTab() = 1;
    } else {
        CZRApplicationManager::Instance().AddApplication(static_cast<CZRApplication*>(chosen.release()));
        record = CZRApplicationManager::Instance().GetApplication(key);
        CurrentTab() = 0;
    }
    if (!record)
        return;
    InsertApplicationItem(*record, List(CurrentTab()), true);
    // The key is remembered only if the section was written, so OnDelete removes only sections
    // that come from this run.
    if (record->SaveInINI(ApplicationsIniPath()))
        AddedInThisRun().insert(key);
    m_tabs->setCurrentIndex(CurrentTab());
    // setCurrentIndex emits no signal when the tab is already current, so the list and buttons are
    // brought up to date directly.
    ShowCurrentList();
    UpdateButtons();
}
