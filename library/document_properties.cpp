#include "library/document_properties.h"

#include "kernel_api/drawing/drawing_summary.h"
#include "kernel_api/path_names.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/window.h"

#include <QFileInfo>
#include <QWidget>

int ShowDocumentProperties(const QString& path, ui::Window* parent) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return 0;
    CStdSummaryInfo summary;
    summary.Load(path);
    QStringList lines{path};
    for (const auto& [label, value] : {std::pair{QStringLiteral("Title"), summary.GetTitle()},
                                       {QStringLiteral("Subject"), summary.GetSubject()},
                                       {QStringLiteral("Author"), summary.GetAuthor()},
                                       {QStringLiteral("Comments"), summary.GetComments()}})
        if (!value.isEmpty())
            lines << label + QStringLiteral(": ") + value;
    platform::ShowMessageBox(lines.join(u'\n'), GetPathFileName(path), platform::MessageButtons::Ok,
                             platform::MessageIcon::Information, parent ? parent->widget() : nullptr);
    return 1;
}
