/*
 * Reads a numbered text file from the Qt resources into accelerator entries, kept in the order of
 * its lines. A line that does not parse is skipped alone, and the rest still load.
 */
#include "platform/ui/resource_accelerators.h"

#include <QFile>

std::vector<ui::Accelerator> LoadAcceleratorResource(unsigned id) {
    std::vector<ui::Accelerator> table;
    QFile file(QStringLiteral(":/accelerators/%1.txt").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    // Each line: the command id, blanks, the keys ("Ctrl+S"); '#' starts a comment.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        const unsigned command = parts.value(0).toUInt(&ok);
        // Exactly two parts are needed: "12 Ctrl+S" is kept, while "12 Ctrl + S" splits into four
        // parts and is dropped.
        if (ok && parts.size() == 2)
            if (ui::Accelerator a = ui::parseAccelerator(parts[1], command); a.key != 0)
                table.push_back(a);
    }
    return table;
}
