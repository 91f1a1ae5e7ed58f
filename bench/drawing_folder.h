#pragma once
// A folder of many small drawings, for the library benchmarks.

#include <QFile>
#include <QString>

// Writes `count` drawings of one page with a line and a circle; `name` has one "%1" for the number.
inline void WriteDrawings(const QString& name, int count) {
    const QByteArray drawing = "OSTREL-GRB\nversion 1\nnext-id 3\nvariables 0\npages 1\n"
                               "page \"Sheet 1\" 297 210 2\nline 1 0 0 0 10 10 200 150\n"
                               "circle 2 0 0 0 150 100 40\nend\n";
    for (int i = 0; i < count; ++i) {
        QFile file(name.arg(i));
        if (file.open(QIODevice::WriteOnly))
            file.write(drawing);
    }
}
