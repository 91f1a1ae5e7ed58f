/*
 * Takes a document through naming, saving and closing. A close command asks SaveModified first,
 * which may run DoFileSave, DoSave and OnSaveDocument in turn, and goes on to OnCloseDocument
 * unless that chain gives false. Frames and views are reached through m_template, so without a
 * template a new title updates no frame and the view list is empty. The base hooks for new, open
 * and save just clear the modified flag and succeed; reading and writing are up to overrides.
 */
#include "platform/ui/document.h"

#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/command_update.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/framework_text_ids.h"
#include "platform/ui/recent_file_list.h"

#include <QFileInfo>

namespace ui {

Document::Document() = default;
Document::~Document() = default;

bool Document::OnCmdMsg(unsigned id, int code, CommandUpdate* update, HandlerQuery* query) {
    if (id != cmdid::FileClose)
        return CommandTarget::OnCmdMsg(id, code, update, query);
    // Queries and updates are answered before the close is tried, so asking about the command
    // never runs it.
    if (query)
        query->found = true;
    else if (update)
        update->enable();
    else if (code == CommandCode && SaveModified())
        OnCloseDocument(); // this document is gone now
    // Also true after a cancelled close: the result says that the id was handled, not that the
    // document closed.
    return true;
}

void Document::SetPathName(const QString& path) {
    m_pathName = path;
    SetTitle(QFileInfo(path).fileName());
    if (RecentFileList* recent = recentFileList(); recent && !path.isEmpty())
        recent->Add(path);
}

void Document::SetTitle(const QString& title) {
    m_title = title;
    if (m_template)
        m_template->UpdateFrameTitles(this);
}

std::vector<DocView*> Document::GetDocViews() const {
    std::vector<DocView*> views;
    if (m_template)
        for (DocChildFrame* frame : m_template->GetFrames(this))
            if (frame->GetView())
                views.push_back(frame->GetView());
    return views;
}

void Document::UpdateAllViews() {
    for (DocView* view : GetDocViews())
        view->OnUpdate();
}

bool Document::OnNewDocument() {
    SetModifiedFlag(false);
    return true;
}

bool Document::OnOpenDocument(const QString&) {
    SetModifiedFlag(false);
    return true;
}

bool Document::OnSaveDocument(const QString&) {
    SetModifiedFlag(false);
    return true;
}

void Document::OnCloseDocument() {
    if (m_template)
        m_template->CloseDocument(this);
}

bool Document::SaveModified() {
    if (!IsModified())
        return true;
    switch (platform::ShowMessageBox(platform::LoadText(text::AskToSave).arg(m_title), QString(),
                                     platform::MessageButtons::YesNoCancel,
                                     platform::MessageIcon::Question)) {
    case platform::DialogResult::Yes:
        return DoFileSave();
    case platform::DialogResult::No:
        return true;
    // Any answer other than Yes or No counts as a cancel and stops the close.
    default:
        return false;
    }
}

bool Document::DoFileSave() {
    // The empty path is what makes DoSave open the chooser.
    return DoSave(m_pathName.isEmpty() || IsReadOnly() ? QString() : m_pathName);
}

bool Document::DoSave(const QString& path) {
    QString target = path;
    if (target.isEmpty()) {
        const QString proposed = m_pathName.isEmpty() ? m_title + DefaultExtension() : m_pathName;
        target = platform::CurrentUserInteraction().ChooseFile(
            {nullptr, platform::LoadText(text::SaveAsCaption), proposed, FileFilter(), true});
        if (target.isEmpty())
            return false;
        // With ".txt" as the default, "plan" becomes "plan.txt", but "plan.v2" stays as it is
        // because "v2" already counts as a suffix.
        if (!DefaultExtension().isEmpty() && QFileInfo(target).suffix().isEmpty())
            target += DefaultExtension();
    }
    if (!OnSaveDocument(target))
        return false;
    // Reached after a successful write, so a failed save leaves the old path and title in place.
    if (target != m_pathName)
        SetPathName(target);
    return true;
}

} // namespace ui
