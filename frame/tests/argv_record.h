#pragma once
// What the argv_recorder program wrote: its arguments, one per zero-terminated run.

#include <QFile>
#include <QStringList>

inline QStringList RecordedArguments(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<not run>")};
    QStringList arguments;
    for (const QByteArray& argument : file.readAll().split('\0'))
        arguments << QString::fromLocal8Bit(argument);
    arguments.removeLast();
    return arguments;
}
