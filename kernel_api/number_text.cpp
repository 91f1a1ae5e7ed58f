/*
 * Checks, reads and writes the numbers of value fields, taking a comma or a point on input and
 * writing a point.
 */
#include "kernel_api/number_text.h"

#include "kernel_api/drawing/zr_document.h"

#include <QRegularExpression>

#include <algorithm>

#include <cmath>

bool IsNumericEx(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*([-+]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][-+]?\\d+)?)?\\s*$"));
    return number.match(text).hasMatch();
}

double ParseNumber(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString NumberText(double value) {
    if (value == 0)
        return QStringLiteral("0"); // never "-0"
    return QString::number(value, 'g', 15);
}

QString CDockFormEdit::FloatFormat(double value, double precision, const ZRDocument* document) {
    const auto usable = [](double p) { return p > 0 && std::isfinite(p); };
    if (!usable(precision) && document)
        precision = document->GetDisplayPrecision();
    if (!usable(precision))
        return NumberText(value);
    // A precision of 0.01 gives 2 decimals, 0.5 gives 1 (0.301 rounded up) and 10 gives 0 (-1
    // clamped). Taking off 1e-9 keeps rounding noise just above 2 from becoming 3.
    const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(precision) - 1e-9)), 0, 12);
    QString text = QString::number(value, 'f', decimals);
    // Without a point the zeros are part of the number: 100 must not become 1.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // At two decimals -0.001 prints as "-0.00" and is cut to "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}
