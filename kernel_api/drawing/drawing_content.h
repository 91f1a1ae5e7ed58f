#pragma once

#include "kernel_api/drawing/drawing_element.h"

#include <QString>

#include <vector>

// What a drawing file holds: plain values, no history and no state.

struct DrawingPage {
    QString name;
    double width = 297; // mm
    double height = 210;
    std::vector<DrawingElement> elements;

    BoundingBox elementsBox() const;
    bool operator==(const DrawingPage&) const = default;
};

// A named real number of the drawing's parameters.
struct RealVariable {
    QString name;
    double value = 0;
    bool operator==(const RealVariable&) const = default;
};

// The summary information of a drawing: title, subject, author and the like, by key.
struct DrawingSummaryEntry {
    QString key;
    QString value;
    bool operator==(const DrawingSummaryEntry&) const = default;
};

struct DrawingContent {
    std::vector<DrawingPage> pages;
    std::vector<RealVariable> variables;
    ElementId nextId = 1; // greater than every id in use
    std::vector<DrawingSummaryEntry> summary;
    bool operator==(const DrawingContent&) const = default;
};

// Pages no larger than this side (mm) keep painting and sizes sane.
inline constexpr double kMaxPageSide = 100000;

QString pageSizeProblem(double width, double height);

// The element of the page nearest the point (by its box), within tolerance (mm); 0 when none is.
ElementId PickElement(const DrawingPage& page, DrawingPoint point, double tolerance);

// A variable name is a letter or '_' followed by letters, digits and '_'.
bool isValidVariableName(const QString& name);
