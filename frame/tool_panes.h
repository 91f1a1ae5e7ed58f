#pragma once
// What the tools engine asks of the windows of the command panels' panes (property, macro,
// variables, diagnostics). Those windows implement the interfaces that concern them; a plain
// window stands in for a panel that is not there.

class CVek32Doc;

// A pane whose content follows the active drawing.
class IZRDocumentPane {
public:
    virtual ~IZRDocumentPane() = default;
    // Another drawing became active; either may be null.
    virtual void OnActiveDocumentChanged(CVek32Doc* previous, CVek32Doc* current) = 0;
    // A drawing closes: the pane lets go of what it kept of it.
    virtual void OnDocumentClosed(CVek32Doc*) {}
};

// The diagnostics pane shows itself when a drawing has errors, unless told not to.
class IZRErrorPane {
public:
    virtual ~IZRErrorPane() = default;
    virtual void SetAutoShow(bool autoShow) = 0;
};

// The property pane lays its pages out again when its pane floats.
class IZRPropertyPane {
public:
    virtual ~IZRPropertyPane() = default;
    virtual void InvalidateLayout() = 0;
};
