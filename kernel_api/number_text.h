#pragma once
// Numbers as the kernel reads and shows them in value fields.

#include <QString>

// A number as typed: optional sign, digits with one '.' or ',', optional exponent. An empty text
// counts as a number (it stands for the field's empty or default value).
bool IsNumericEx(const QString& text);
// The number in a text, ',' read as '.'; 0 when there is none.
double ParseNumber(const QString& text);
// Fifteen significant digits: a typed or stepped value keeps its precision, without the noise of
// binary fractions.
QString NumberText(double value);

class ZRDocument;

class CDockFormEdit {
public:
    // A value for a field: rounded to the decimals of the precision when it is positive (0.01
    // gives two decimals), else of the document's display precision when it has one, else as
    // NumberText; trailing zeros go.
    static QString FloatFormat(double value, double precision, const ZRDocument* document);
};
