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

// A named value of the drawing's parameters: a real number, or a text ("$" names hold texts
// the title block and the like show).
struct DrawingVariable {
    enum Kind : int { Real = 0, Text = 1, System = 2 };
    static constexpr int kKindCount = 3;
    // Status flags are the kernel's; they travel with the file as they are.
    static constexpr int kMaxFlags = 0xFF;
    QString name;
    double value = 0;
    int kind = Real;
    int flags = 0;
    QString text;
    bool operator==(const DrawingVariable&) const = default;
};

// A layer of the drawing. Elements name their layer by number.
struct DrawingLayer {
    // State flags, each shown by a picture in the layer lists.
    enum Flag : unsigned {
        Hidden = 0x01,
        Locked = 0x02,
        NotPrinted = 0x04,
        OwnColour = 0x08, // the layer's colour is shown (and given to new elements on it)
        NoSnap = 0x10,
        Background = 0x20,
    };
    static constexpr unsigned kAllFlags = 0x3F;
    int number = 0;
    QString name;
    int colour = 0; // a colour value (see ElementStyle)
    unsigned flags = 0;
    double lineWidth = 0; // mm; 0: the elements' own width
    bool IsSetLineWidth() const { return lineWidth > 0; }
    bool operator==(const DrawingLayer&) const = default;
};

// The summary information of a drawing: title, subject, author and the like, by key.
struct DrawingSummaryEntry {
    QString key;
    QString value;
    bool operator==(const DrawingSummaryEntry&) const = default;
};

// A named view of the drawing: a page and the part of it shown (millimetres, min below max).
struct DrawingView {
    QString name;
    int page = 0;
    DrawingPoint min;
    DrawingPoint max;
    bool operator==(const DrawingView&) const = default;
};

// A named group of elements. An element may stand in several groups; a deleted element leaves
// its groups (it is no longer written with them).
struct DrawingGroup {
    QString name;
    std::vector<ElementId> members;
    bool contains(ElementId id) const;
    bool operator==(const DrawingGroup&) const = default;
};

struct DrawingContent {
    std::vector<DrawingPage> pages;
    std::vector<DrawingVariable> variables;
    ElementId nextId = 1; // greater than every id in use
    std::vector<DrawingSummaryEntry> summary;
    // In the order the layer lists show them; numbers are unique. Empty in drawings of the
    // first formats, which name layers only by number.
    std::vector<DrawingLayer> layers;
    // What new elements take, and the text font of new texts.
    ElementStyle current;
    QString textFont;
    std::vector<DrawingView> views;
    std::vector<DrawingGroup> groups;
    bool operator==(const DrawingContent&) const = default;

    const DrawingLayer* layer(int number) const;
};

// The layers new drawings start with.
std::vector<DrawingLayer> DefaultLayers();
// Gives a drawing that has no layer table the default layers, and a layer of its own to every
// layer number its elements use that is not there yet.
void EnsureLayers(DrawingContent& content);

// Pages no larger than this side (mm) keep painting and sizes sane.
inline constexpr double kMaxPageSide = 100000;

QString pageSizeProblem(double width, double height);

// The element of the page nearest the point (by its box), within tolerance (mm); 0 when none is.
ElementId PickElement(const DrawingPage& page, DrawingPoint point, double tolerance);

// A variable name is a letter or '_' followed by letters, digits and '_', after an optional '$'
// (text variables of the title block have one). Letters of every script count.
bool isValidVariableName(const QString& name);
