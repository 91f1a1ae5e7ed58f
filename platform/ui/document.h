#pragma once
// The framework's document: a file's contents, its path and title, the modified state, and the
// save roads (save, save as, ask before closing). Its frames and views belong to its template.

#include "platform/ui/command_target.h"

#include <QString>

#include <vector>

namespace ui {

class DocTemplate;
class DocView;

class Document : public CommandTarget {
public:
    Document();
    ~Document() override;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Close file: asks to save, then closes the document with all its frames.
    bool OnCmdMsg(unsigned id, int code, CommandUpdate* update, HandlerQuery* query) override;

    const QString& GetPathName() const { return m_pathName; }
    // The path the document is saved to; the title becomes its file name.
    virtual void SetPathName(const QString& path);
    const QString& GetTitle() const { return m_title; }
    // Also the caption of the document's frames.
    virtual void SetTitle(const QString& title);
    // What the document's frames show after the title in their captions.
    virtual QString GetTitleMark() const { return {}; }

    virtual bool IsModified() const { return m_modified; }
    virtual void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    // A document that cannot be saved back to its own file: saving asks for another.
    virtual bool IsReadOnly() const { return false; }

    DocTemplate* GetDocTemplate() const { return m_template; }
    // The views of the document's frames, in the order the frames were made.
    std::vector<DocView*> GetDocViews() const;
    // Every view shows the document afresh.
    void UpdateAllViews();

    // Filling a new document and reading or writing a file; false (after telling the user) when
    // it cannot be done.
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    virtual bool OnSaveDocument(const QString& path);
    // Closes the document's frames and ends the document (deleted once the loop is back).
    virtual void OnCloseDocument();

    // Before closing: asks whether to save a modified document. False when the user cancels or
    // the save fails.
    virtual bool SaveModified();
    // Saves to the document's own file, or asks for one when it has none or is read-only.
    bool DoFileSave();
    // Saves to `path`, or to a file the user chooses when `path` is empty; the document takes the
    // new path. False when cancelled or failed.
    bool DoSave(const QString& path);

protected:
    // The chooser's filter and the extension a chosen name gets when it has none.
    virtual QString FileFilter() const { return {}; }
    virtual QString DefaultExtension() const { return {}; }

private:
    friend class DocTemplate;

    DocTemplate* m_template = nullptr;
    QString m_pathName;
    QString m_title;
    bool m_modified = false;
};

} // namespace ui
