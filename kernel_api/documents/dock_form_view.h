#pragma once
// The kernel's dockable forms as the property window shows them: a page of fields laid out by
// its own layout, with a header that names it.

#include "platform/ui/window.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class CVek32Doc;
class QFormLayout;

class CBaseDockFormView : public ui::Window {
public:
    // A page with a form layout, titled by its caption, not yet shown.
    explicit CBaseDockFormView(QString caption = {});
    ~CBaseDockFormView() override;

    // An expanded form that keeps its buttons as it set them (operation 149).
    virtual bool KeepsOwnButtons() const { return false; }
    virtual bool IsExpandedFormView() const { return false; }

    // Makes the page's window (hidden) and its fields; false when it cannot be made.
    bool CreatePage(ui::Window* parent);
    QFormLayout* Form() const { return m_form; }

    // The header that names the page, made as a child of parent; null without a caption.
    ui::Window* CreateTopWindow(ui::Window* parent);
    ui::Window* Header() const { return m_header.get(); }
    // The 2-pixel line under the header, or null.
    ui::Window* GetSeparator() const { return nullptr; }

    // (0, 0) asks for the minimum size, (32000, 32000) for the maximum; any other size is the
    // room there is, and the answer the size the page wants in it.
    virtual QSize GetBestSize(QSize proposal) const;
    virtual void RepositionClientControls() {}
    // The page leaves the window: its fields go back to the values they stand for.
    virtual void ResetParams() {}
    virtual void SetDocument(CVek32Doc* document) { m_document = document; }
    CVek32Doc* Document() const { return m_document; }

    // The icon resource the form pane shows for the form, 0 for none.
    virtual unsigned GetIcon() const { return 0; }
    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // A page that is destroyed, not kept, when it leaves the property window.
    bool IsToBeDestroyed() const { return m_destroy; }
    void SetToBeDestroyed(bool destroy) { m_destroy = destroy; }

private:
    QString m_caption;
    QFormLayout* m_form = nullptr;
    std::unique_ptr<ui::Window> m_header;
    CVek32Doc* m_document = nullptr;
    bool m_destroy = false;
};

// The head of an expanded form (ExpandedTop, ExpandedTop2) with its row of buttons.
class ExpandedTop : public ui::Window {
public:
    virtual void EnableButton(int index, bool enable) = 0; // 135
};
