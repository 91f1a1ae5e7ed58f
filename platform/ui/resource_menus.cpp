/*
 * Reads a numbered menu file from the Qt resources and parses its UTF-8 text into a template.
 */
#include "platform/ui/resource_menus.h"

#include <QFile>

std::optional<ui::MenuTemplate> LoadMenuResource(unsigned id) {
    QFile file(QStringLiteral(":/menus/%1.menu").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ui::parseMenuTemplate(QString::fromUtf8(file.readAll()));
}
