/*
 * Lets the user choose a workspace by name from the installed ones or by file, and leaves the
 * outcome in the public path. Run fills names and paths, sets the controls from source and shows
 * the dialog; after that the handlers update path and have ShowPath redraw the label. names and
 * paths run in parallel: an index into one is the index into the other.
 */
#include "library/open_ws_group_dlg.h"

#include "kernel_api/workspace/ws_model.h"
#include "library/library_ids.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QString Id(int control) {
    return QString::number(control);
}
} // namespace

COpenWsGroupDlg::COpenWsGroupDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(platform::LoadText(res::IDD_OPEN_WORKSPACE));
    auto* layout = new QVBoxLayout(this);
    m_radios = new QButtonGroup(this);
    auto* installed = new QRadioButton(platform::LoadText(RadioInstalled), this);
    auto* file = new QRadioButton(platform::LoadText(RadioFile), this);
    installed->setObjectName(Id(RadioInstalled));
    file->setObjectName(Id(RadioFile));
    m_radios->addButton(installed, 0);
    m_radios->addButton(file, 1);
    m_list = new QListWidget(this);
    m_list->setObjectName(Id(InstalledList));
    m_pathText = new QLabel(this);
    m_pathText->setObjectName(Id(PathText));
    m_pathText->setMinimumWidth(360);
    m_browse = new QPushButton(platform::LoadText(Browse), this);
    m_browse->setObjectName(Id(Browse));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(installed);
    layout->addWidget(m_list);
    layout->addWidget(file);
    layout->addWidget(m_pathText);
    layout->addWidget(m_browse, 0, Qt::AlignRight);
    layout->addWidget(buttons);
    connect(m_radios, &QButtonGroup::idClicked, this, [this](int) { OnRadio(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int) { OnListSelection(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool COpenWsGroupDlg::Run() {
    WSGroup().GetInstalledWorkSpaces(names, paths);
    if (names.isEmpty()) {
        // With nothing installed there is nothing to list, so the file chooser stands in for the
        // dialog; source and chosenIndex keep the values they had.
        path = ChooseFile();
        return !path.isEmpty();
    }
    m_list->addItems(names);
    // source must be 0 or 1 here, the two ids given to the buttons; for another value button()
    // returns null.
    m_radios->button(source)->setChecked(true);
    m_list->setCurrentRow(0);
    // Checking a button in code does not emit idClicked, so the handler is called by hand to
    // enable the right controls and fill path.
    OnRadio();
    if (platform::CurrentUserInteraction().RunDialog({this, res::IDD_OPEN_WORKSPACE}) !=
        platform::DialogResult::Ok)
        return false;
    return !path.isEmpty();
}

void COpenWsGroupDlg::OnRadio() {
    source = m_radios->checkedId() == 1 ? 1 : 0;
    m_list->setEnabled(source == 0);
    m_browse->setEnabled(source == 1);
    OnListSelection();
}

// With a file as the source, path keeps its value and is merely shown again. Going back to the
// list replaces it by the selected workspace's path, so a browsed file is lost on the way.
void COpenWsGroupDlg::OnListSelection() {
    if (source == 0) {
        chosenIndex = m_list->currentRow();
        if (chosenIndex < 0) {
            path.clear();
        } else {
            // The first workspace of that exact name: two of one name open the first.
            const qsizetype at = names.indexOf(m_list->item(chosenIndex)->text());
            path = at >= 0 ? paths[at] : QString();
        }
    }
    ShowPath();
}

void COpenWsGroupDlg::OnBrowse() {
    const QString chosen = ChooseFile();
    if (chosen.isEmpty())
        return;
    path = chosen;
    ShowPath();
}

QString COpenWsGroupDlg::ChooseFile() const {
    platform::FileChooserRequest request;
    request.owner = parentWidget();
    request.proposed = path;
    request.filter = platform::LoadText(res::IDS_WORKSPACE_FILTER);
    return platform::CurrentUserInteraction().ChooseFile(request);
}

void COpenWsGroupDlg::ShowPath() {
    // The path is shortened in the middle to the label's minimum width of 360, so its start and
    // its file name stay readable; the tooltip has it whole.
    m_pathText->setText(
        QFontMetrics(m_pathText->font()).elidedText(path, Qt::ElideMiddle, m_pathText->minimumWidth()));
    m_pathText->setToolTip(path);
}
