#pragma once
// Drawing annotations: the command that opens a drawing's annotation list, the dialog in which
// annotations are made, opened in the annotation editor, deleted, ordered and described, and the
// making of a new annotation drawing.

#include "kernel_api/cartula_api.h"

#include <QDialog>
#include <QString>

#include <set>

class CVek32Doc;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CAnnotationsDialog : public QDialog {
public:
    enum : unsigned {
        TemplateId = 289,
        ListId = 1033,
        TargetId = 1223,
        UserNameId = 1224,
        VersionId = 1225,
        CommentId = 1226,
        NewId = 1610,
        OpenId = 1611,
        DeleteId = 1612,
        UpId = 1613,
        DownId = 1614,
    };
    // Versions run from 1 up to the largest the index keeps.
    static constexpr long long kMaxVersion = 2147483647;

    // The list stays the caller's. A drawing with a PDM handle is annotated in PDM mode.
    CAnnotationsDialog(ZRAnnotationList* list, const QString& drawingPath, CartulaHandle handle,
                       QWidget* parent = nullptr);
    // Ok when confirmed.
    int DoModal();

    bool IsReadOnly() const { return m_readOnly; }
    bool IsPdmMode() const { return m_handle.notNull(); }
    QTreeWidget* List() const { return m_list; }
    QPushButton* Button(unsigned id) const;
    QLineEdit* Edit(unsigned id) const;
    QLabel* Target() const { return m_target; }
    const std::set<QString>& CreatedFiles() const { return m_created; }
    const std::set<QString>& FilesToDelete() const { return m_toDelete; }

    void OnNew();
    void OnOpen();
    void OnDelete();
    void OnUp() { Swap(-1); }
    void OnDown() { Swap(+1); }
    // False (the dialog stays open) when the index could not be written.
    bool OnOK();
    void OnCancel();
    void UpdateControls();

private:
    void OnInitDialog();
    void AddRow(const AnnotationItem& item, int position);
    int SelectedRow() const;
    void SelectRow(int row);
    void Swap(int direction);
    void OnEdited(unsigned id);
    void OnVersionEntered();
    QString FullPathOf(const QString& file) const;
    QString DrawingFolder() const;

    ZRAnnotationList* m_annotations;
    QString m_drawingPath;
    CartulaHandle m_handle;
    bool m_readOnly = false;
    bool m_updating = false;
    QTreeWidget* m_list;
    QLabel* m_target;
    std::set<QString> m_created;
    std::set<QString> m_toDelete;
};

// A new annotation drawing of the drawing, open but not shown, saved beside the drawing as a
// ".grn" file (or in the PDM repository); null, with nothing left open, when it was not made.
CVek32Doc* CreateAnnotationDrawing(const QString& drawingPath, CartulaHandle handle);

// The annotation editor the machine has installed: SetupDirectory of the machine key
// "SOFTWARE\<company>\Ostrel Annotator 12\Rus", then "Program/ZRAnEdit"; empty without one.
QString AnnotationEditorPath();
bool IsAnnotationEditorInstalled();

// Command 1790 on the drawing: 1 when the dialog was confirmed and the annotations rebuilt.
int RunAnnotationsCommand(CVek32Doc* document);
