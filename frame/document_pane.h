#pragma once
// A tool pane whose content follows the active drawing: it hears when another drawing becomes
// active and when a drawing closes.

class CVek32Doc;

class IZRDocumentPane {
public:
    virtual ~IZRDocumentPane() = default;
    virtual void OnActiveDocumentChanged(CVek32Doc* previous, CVek32Doc* current) = 0;
    virtual void OnDocumentClosed(CVek32Doc* document) = 0;
};
