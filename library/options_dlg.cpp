/*
 * Shows a CWSViewParam in controls and writes it back on OK. OnInitDialog turns the fields and
 * flag bits into check marks and combo box indexes, and OnOK does the reverse on a copy, so the
 * two must map the values the same way. viewParam has to be set before the dialog is initialised;
 * without it OnInitDialog fills nothing and OnOK does not close the dialog. Small handlers grey
 * out the controls that depend on another one.
 */
#include "library/options_dlg.h"

#include "kernel_api/workspace/ws_model.h"
#include "library/dialog_texts.h"
#include "platform/core/texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace {

// The radio buttons of modes 1, 2 and 3.
constexpr std::array<unsigned, 3> kModeButtons{1534, 1536, 1535};
// The display entries' flag values: the tree, then the four list views.
constexpr std::array<unsigned, 5> kDisplayFlags{CWSViewParam::ShowTree, 1, 2, 4, 8};

// Relies on consecutive text ids: with count 3 the entries are firstText, firstText + 1 and
// firstText + 2.
QComboBox* Entries(QComboBox* box, unsigned firstText, int count) {
    for (int i = 0; i < count; ++i)
        box->addItem(platform::LoadText(firstText + unsigned(i)));
    return box;
}

// An index the box does not have falls back to the first entry; so do the -1 of an empty selection
// and a stored number that is out of range.
int InRange(int index, int count) {
    return index >= 0 && index < count ? index : 0;
}

// The display entry the flag word shows; -1 for none.
int DisplayEntry(unsigned flags) {
    // The tree flag wins over the list bits, which OnOK leaves in the word when the tree is
    // chosen.
    if (flags & CWSViewParam::ShowTree)
        return 0;
    for (std::size_t i = 1; i < kDisplayFlags.size(); ++i)
        if ((flags & CWSViewParam::ListModeMask) == kDisplayFlags[i])
            return int(i);
    return -1;
}

} // namespace

// The first occurrence keeps its place: "GRB; dwg;;grb" gives grb and dwg. The comparison with
// `taken` is exact, so its entries have to be trimmed and lower-cased already, as a result of this
// function is.
QStringList ParseExtensions(const QString& text, const QStringList& taken) {
    QStringList extensions;
    for (const QString& part : text.split(u';')) {
        const QString extension = part.trimmed().toLower();
        if (!extension.isEmpty() && !extensions.contains(extension) && !taken.contains(extension))
            extensions.push_back(extension);
    }
    return extensions;
}

COptionsDlg::COptionsDlg(QWidget* parent) : CWorkspaceDialog(Template, dlgtext::OptionsTitle, parent) {
    auto* layout = new QFormLayout(m_body);
    m_action = Add(Entries(new QComboBox(m_body), dlgtext::ActionFirst, 3), Action);
    m_documents = Add(new QLineEdit(m_body), DocumentExtensions);
    m_showPictures = Add(new QCheckBox(platform::LoadText(dlgtext::ShowPictures), m_body), ShowPictures);
    m_pictures = Add(new QLineEdit(m_body), PictureExtensions);
    m_picturesLabel =
        Add(new QLabel(platform::LoadText(dlgtext::PictureExtensions), m_body), PictureExtensionsLabel);
    m_display = Add(new QComboBox(m_body), Display);
    m_hideGroups = Add(new QCheckBox(platform::LoadText(dlgtext::HideGroups), m_body), HideGroups);
    m_preview = Add(Entries(new QComboBox(m_body), dlgtext::PreviewFirst, 3), Preview);
    m_placement = Add(Entries(new QComboBox(m_body), dlgtext::PlacementFirst, 2), Placement);
    m_placementLabel = Add(new QLabel(platform::LoadText(dlgtext::Placement), m_body), PlacementLabel);
    auto* modes = new QGroupBox(platform::LoadText(dlgtext::FileModes), m_body);
    auto* modeLayout = new QVBoxLayout(modes);
    m_modes = new QButtonGroup(this);
    m_modes->setExclusive(false); // a damaged mode shows no button set
    for (std::size_t i = 0; i < kModeButtons.size(); ++i) {
        auto* button = Add(new QRadioButton(platform::LoadText(dlgtext::FileModeFirst + unsigned(i)), modes),
                           kModeButtons[i]);
        m_modes->addButton(button, int(i) + 1);
        modeLayout->addWidget(button);
    }
    // The group is not exclusive, so this keeps one button set: the others are cleared, and the
    // clicked one is set again if a second click had just cleared it. setChecked emits no
    // idClicked, so the handler does not call itself.
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int mode) {
        for (QAbstractButton* button : m_modes->buttons())
            button->setChecked(m_modes->id(button) == mode);
    });
    layout->addRow(platform::LoadText(dlgtext::DoubleClick), m_action);
    layout->addRow(platform::LoadText(dlgtext::DrawingExtensions), m_documents);
    layout->addRow(QString(), m_showPictures);
    layout->addRow(m_picturesLabel, m_pictures);
    layout->addRow(platform::LoadText(dlgtext::Display), m_display);
    layout->addRow(QString(), m_hideGroups);
    layout->addRow(platform::LoadText(dlgtext::Preview), m_preview);
    layout->addRow(m_placementLabel, m_placement);
    layout->addRow(modes);
    connect(m_showPictures, &QCheckBox::clicked, this, [this] { OnShowPicturesClicked(); });
    connect(m_preview, &QComboBox::currentIndexChanged, this, [this] { OnPreviewChanged(); });
}

void COptionsDlg::OnShowPicturesClicked() {
    m_pictures->setEnabled(m_showPictures->isChecked());
    m_picturesLabel->setEnabled(m_showPictures->isChecked());
}

void COptionsDlg::OnPreviewChanged() {
    const bool placed = m_preview->currentIndex() != 0;
    m_placement->setEnabled(placed);
    m_placementLabel->setEnabled(placed);
}

void COptionsDlg::OnInitDialog() {
    if (!viewParam)
        return;
    const CWSViewParam& options = *viewParam;
    documentExtensionsText = options.documentExtensions.join(u';');
    pictureExtensionsText = options.pictureExtensions.join(u';');
    // A mode outside 1-3 (a damaged profile) sets no button; the other controls are filled all the same.
    for (QAbstractButton* button : m_modes->buttons())
        button->setChecked(m_modes->id(button) == options.fileOperationMode);
    m_showPictures->setChecked(options.PicturesShown());
    OnShowPicturesClicked();
    hideGroups = !options.GroupsShown();
    m_display->clear();
    for (std::size_t i = 0; i < kDisplayFlags.size(); ++i)
        m_display->addItem(platform::LoadText(dlgtext::DisplayTree + unsigned(i)), kDisplayFlags[i]);
    m_display->setCurrentIndex(DisplayEntry(options.flags));
    // Entry 0 is no preview, entry 2 is kind 1 and entry 1 stands for the remaining kinds; OnOK
    // writes kind 1 back for entry 2 and kind 0 for entry 1.
    previewIndex = !options.previewShown ? 0 : options.previewKind == 1 ? 2 : 1;
    placementIndex = options.previewLayout == 2 ? 1 : 0;
    actionIndex = InRange(options.defaultAction, m_action->count());
    m_documents->setText(documentExtensionsText);
    m_pictures->setText(pictureExtensionsText);
    m_action->setCurrentIndex(actionIndex);
    m_preview->setCurrentIndex(InRange(previewIndex, m_preview->count()));
    m_placement->setCurrentIndex(InRange(placementIndex, m_placement->count()));
    m_hideGroups->setChecked(hideGroups);
    // The combo box emits nothing when its index does not change, for instance from 0 to 0, so the
    // placement controls are brought up to date here.
    OnPreviewChanged();
}

void COptionsDlg::OnOK() {
    documentExtensionsText = m_documents->text();
    pictureExtensionsText = m_pictures->text();
    actionIndex = m_action->currentIndex();
    previewIndex = m_preview->currentIndex();
    placementIndex = m_placement->currentIndex();
    hideGroups = m_hideGroups->isChecked();
    // Without a display mode the dialog stays open, and a Cancel then must leave the setting as it was.
    if (!viewParam || m_display->currentIndex() < 0)
        return;
    CWSViewParam edited = *viewParam;
    // checkedId is -1 when no button is set; a damaged mode the user did not touch is then kept as
    // it was.
    if (const int mode = m_modes->checkedId(); mode >= 1 && mode <= 3)
        edited.fileOperationMode = mode;
    edited.documentExtensions = ParseExtensions(documentExtensionsText);
    // An extension in both fields counts as a drawing's: with "grb;bmp" and "bmp;jpg" the pictures
    // keep jpg alone.
    edited.pictureExtensions = ParseExtensions(pictureExtensionsText, edited.documentExtensions);
    const auto setFlag = [&](unsigned flag, bool on) {
        edited.flags = on ? edited.flags | flag : edited.flags & ~flag;
    };
    setFlag(CWSViewParam::ShowPictures, m_showPictures->isChecked());
    setFlag(CWSViewParam::ShowGroups, !hideGroups);
    edited.defaultAction = InRange(actionIndex, m_action->count());
    edited.previewShown = previewIndex != 0;
    if (previewIndex == 0)
        edited.previewLayout = 0;
    else {
        edited.previewKind = previewIndex == 2 ? 1 : 0;
        edited.previewLayout = placementIndex == 0 ? 1 : 2;
    }
    // OnInitDialog added the entries in the order of kDisplayFlags, so the index selects the flag;
    // the check above has ruled out -1.
    const unsigned display = kDisplayFlags[std::size_t(m_display->currentIndex())];
    // Choosing the tree keeps the list bits, so the word still remembers the last list view. A
    // list view clears the old bits first: with 2 stored and 4 chosen the result is 4, not 6.
    if (display == CWSViewParam::ShowTree)
        edited.flags |= CWSViewParam::ShowTree;
    else
        edited.flags = (edited.flags & ~(CWSViewParam::ShowTree | CWSViewParam::ListModeMask)) | display;
    *viewParam = edited;
    accept();
}

// OnOK writes through the pointer, so options already holds the new values when DoModal returns
// Ok.
bool RunViewOptionsDialog(CWSViewParam& options) {
    COptionsDlg dialog;
    dialog.viewParam = &options;
    return dialog.DoModal() == platform::DialogResult::Ok;
}
