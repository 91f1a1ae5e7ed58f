#include "library/prototype_dialogs.h"

#include "kernel_api/documents/document_icon.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/path_names.h"
#include "kernel_api/zr_options.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"
#include "platform/ui/resource_icons.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTextStream>
#include <QVBoxLayout>

int g_nLastPrototypeTab = 0;

namespace {

constexpr unsigned kNewFromTemplate = 2980, kSaveAsTemplate = 2981;
constexpr unsigned kRootTabText = 2319, kNoNameText = 134, kReplaceText = 12322;
const QString kMainWindowSection = QStringLiteral("MainWindow");
const QString kDefaultPrototypeEntry = QStringLiteral("DefaultPrototype");
const QString kStateSection = QStringLiteral("PrototypeDialogs");
const QString kViewStyleEntry = QStringLiteral("ViewStyle");

bool EndsInSeparator(const QString& text) {
    return text.endsWith(u'/') || text.endsWith(u'\\');
}

QIcon DrawingIcon() {
    OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application();
    return proxy ? LoadResourceIcon(proxy->GetDocTemplateId()) : QIcon();
}

// 1 large icons, 0 small icons, 2 list.
void ApplyViewStyle(QListWidget& list, int style) {
    list.setViewMode(style == 1 ? QListView::IconMode : QListView::ListMode);
    list.setIconSize(style == 1 ? QSize(32, 32) : QSize(16, 16));
    list.setFlow(style == 2 ? QListView::TopToBottom : QListView::LeftToRight);
    list.setWrapping(true);
    list.setResizeMode(QListView::Adjust);
    list.setMovement(QListView::Static);
}

platform::WinApp* App() {
    return platform::WinApp::Current();
}

} // namespace

std::vector<QString> PrototypeFolders(const QString& root) {
    std::vector<QString> folders = {root};
    if (QFile order(root + QStringLiteral("order.txt")); order.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream lines(&order);
        while (!lines.atEnd())
            folders.push_back(root + lines.readLine());
    }
    const auto listed = [&folders](const QString& path) {
        return std::any_of(folders.begin(), folders.end(),
                           [&path](const QString& f) { return f.compare(path, Qt::CaseInsensitive) == 0; });
    };
    for (const QString& name :
         QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted))
        if (const QString path = root + name; !listed(path))
            folders.push_back(path);
    return folders;
}

QString PrototypeFolderLabel(const QString& folder) {
    const QString name = GetPathFileName(folder);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QStringList PrototypeNames(const QString& folder) {
    QStringList names;
    for (const QFileInfo& file :
         QDir(folder).entryInfoList({QStringLiteral("*.grb")}, QDir::Files, QDir::Unsorted))
        names.push_back(GetPathBaseName(file.fileName()));
    return names;
}

QString PrototypeFilePath(const QString& folder, const QString& name) {
    QString path = folder.trimmed();
    if (!path.isEmpty() && !EndsInSeparator(path))
        path += u'/';
    return path + name + QStringLiteral(".grb");
}

// ---- CNewFromBase

CNewFromBase::CNewFromBase(QWidget* parent) : QDialog(parent) {
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("1021"));
    m_tabs->setExpanding(false);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("1022"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_tabs);
    layout->addWidget(m_list, 1);
    const int style = App() ? App()->GetProfileInt(kStateSection, kViewStyleEntry, 1) : 1;
    ApplyViewStyle(*m_list, style == 0 || style == 2 ? style : 1);
    m_list->setProperty("viewStyle", style == 0 || style == 2 ? style : 1);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        ShowTab(index, false);
        OnTabChanged();
        OnSelectionChanged();
    });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_filling)
            OnSelectionChanged();
    });
    resize(520, 360);
}

CNewFromBase::~CNewFromBase() {
    SaveState();
}

void CNewFromBase::SaveState() {
    if (App())
        App()->WriteProfileInt(kStateSection, kViewStyleEntry, m_list->property("viewStyle").toInt());
}

QString CNewFromBase::TabFolder(int tab) const {
    return tab >= 0 && tab < int(m_items.size()) ? m_items[std::size_t(tab)].folder : QString();
}

void CNewFromBase::FillTabs() {
    m_filling = true;
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    m_items.clear();
    const std::vector<QString> folders = PrototypeFolders(GetOptions().GetTemplateFolder(0));
    for (std::size_t i = 0; i < folders.size(); ++i) {
        m_items.push_back({folders[i]});
        m_tabs->addTab(i == 0 ? ZRGetMessage(kRootTabText) : PrototypeFolderLabel(folders[i]));
    }
    m_filling = false;
    if (g_nLastPrototypeTab < 0 || g_nLastPrototypeTab >= m_tabs->count())
        g_nLastPrototypeTab = 0;
    ShowTab(g_nLastPrototypeTab, true);
}

void CNewFromBase::ShowTab(int index, bool selectDefault) {
    if (index < 0 || index >= int(m_items.size()))
        return;
    m_filling = true;
    m_tabs->setCurrentIndex(index);
    g_nLastPrototypeTab = index;
    TabItem& item = m_items[std::size_t(index)];
    if (!item.loaded) {
        item.names = PrototypeNames(item.folder);
        item.loaded = true;
    }
    m_list->clear();
    QString defaultName;
    if (selectDefault) {
        defaultName =
            App() ? App()->GetProfileString(kMainWindowSection, kDefaultPrototypeEntry, {}) : QString();
        if (defaultName.isEmpty())
            defaultName = GetPathBaseName(DefaultPrototypePath());
    }
    const QIcon drawing = DrawingIcon();
    for (const QString& name : item.names) {
        const QIcon own = VekLoadDocIcon({PrototypeFilePath(item.folder, name), {}}, 32);
        auto* entry = new QListWidgetItem(own.isNull() ? drawing : own, name, m_list);
        if (selectDefault && !defaultName.isEmpty() && m_list->selectedItems().isEmpty() &&
            name.compare(defaultName, Qt::CaseInsensitive) == 0) {
            entry->setSelected(true);
            m_list->setCurrentItem(entry);
        }
    }
    if (selectDefault && m_list->selectedItems().isEmpty() && m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_filling = false;
}

int CNewFromBase::GetSelectedIndex() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.front());
}

// ---- CNewFromDlg

CNewFromDlg::CNewFromDlg(QWidget* parent, std::function<bool(const QString&)> create)
    : CNewFromBase(parent), m_create(std::move(create)) {
    setWindowTitle(QStringLiteral("New from prototype"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout()->addWidget(buttons);
    connect(List(), &QListWidget::itemDoubleClicked, this, [this] {
        if (GetSelectedIndex() >= 0)
            accept();
    });
    FillTabs();
    OnSelectionChanged();
    List()->setFocus();
}

void CNewFromDlg::OnSelectionChanged() {
    if (auto* box = findChild<QDialogButtonBox*>())
        box->button(QDialogButtonBox::Ok)->setEnabled(GetSelectedIndex() >= 0);
}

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
    setWindowTitle(QStringLiteral("Save as prototype"));
    auto* label = new QLabel(QStringLiteral("&Name:"), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("1112"));
    label->setBuddy(m_name);
    layout()->addWidget(label);
    layout()->addWidget(m_name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout()->addWidget(buttons);
    connect(List(), &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    FillTabs();
    OnSelectionChanged();
}

void CSaveAsPrototypeDlg::OnSelectionChanged() {
    if (const int index = GetSelectedIndex(); index >= 0)
        m_name->setText(List()->item(index)->text());
}

void CSaveAsPrototypeDlg::OnTabChanged() {
    m_name->clear();
}

bool CSaveAsPrototypeDlg::ValidateTarget() {
    m_strName = m_name->text().trimmed();
    if (m_strName.isEmpty()) {
        platform::ShowMessageBox(ZRGetMessage(kNoNameText), {}, platform::MessageButtons::Ok,
                                 platform::MessageIcon::Warning, this);
        return false;
    }
    // The name is a file name in the tab's folder, never a path to elsewhere.
    if (m_strName.contains(u'/') || m_strName.contains(u'\\')) {
        platform::ShowMessageBox(QStringLiteral("A prototype name cannot hold \"/\" or \"\\\"."), {},
                                 platform::MessageButtons::Ok, platform::MessageIcon::Warning, this);
        return false;
    }
    m_strTargetPath = PrototypeFilePath(TabFolder(Tabs()->currentIndex()), m_strName);
    if (QFileInfo::exists(m_strTargetPath) &&
        platform::ShowMessageBox(platform::LoadText(kReplaceText).arg(m_strTargetPath), {},
                                 platform::MessageButtons::YesNo, platform::MessageIcon::Question,
                                 this) != platform::DialogResult::Yes)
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
