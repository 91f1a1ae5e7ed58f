#pragma once
// The library view options: what a double-click on a drawing does, which extensions are listed
// as drawings and as pictures, how the browser shows its content, the preview and the
// file-operation mode. The setting changes only when OK closes the dialog.

#include "library/ws_dialogs.h"

#include <QStringList>

class CWSViewParam;
class QButtonGroup;

// The extensions typed, split at ";": trimmed, lower-cased, empty ones and repeats left out,
// and those of `taken` too.
QStringList ParseExtensions(const QString& text, const QStringList& taken = {});

class COptionsDlg : public CWorkspaceDialog {
public:
    enum : unsigned {
        Template = 1519,
        DocumentExtensions = 1520,
        PictureExtensionsLabel = 1522,
        PictureExtensions = 1523,
        Action = 1154,
        Preview = 1152,
        Placement = 1153,
        PlacementLabel = 1155,
        HideGroups = 1151,
        ShowPictures = 1519,
        ModeFirst = 1534, // mode 1; 1536 is mode 2, 1535 mode 3
        Display = 1537
    };
    explicit COptionsDlg(QWidget* parent = nullptr);
    void OnInitDialog() override;
    void OnOK() override;
    void OnShowPicturesClicked();
    void OnPreviewChanged();

    CWSViewParam* viewParam = nullptr;
    QString documentExtensionsText;
    QString pictureExtensionsText;
    int actionIndex = 0;
    int previewIndex = 0;
    int placementIndex = 0;
    bool hideGroups = false;

private:
    QLineEdit* m_documents;
    QLineEdit* m_pictures;
    QLabel* m_picturesLabel;
    QComboBox* m_action;
    QComboBox* m_preview;
    QComboBox* m_placement;
    QLabel* m_placementLabel;
    QCheckBox* m_hideGroups;
    QCheckBox* m_showPictures;
    QButtonGroup* m_modes;
    QComboBox* m_display;
};

// Runs the dialog on the setting; true when OK changed it.
bool RunViewOptionsDialog(CWSViewParam& options);
