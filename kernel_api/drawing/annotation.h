#pragma once
// An annotation of an open drawing: an annotation drawing that shows the drawing as a fragment
// and carries remarks; the drawing's view draws a visible annotation's remarks over its page.

#include "kernel_api/cartula_api.h"
#include "kernel_api/drawing/drawing_content.h"

#include <QString>

#include <vector>

class QPainter;
class QTransform;
class ZRDocument;

class Annotation {
public:
    Annotation(ZRDocument* document, AnnotationItem item) : m_document(document), m_item(std::move(item)) {}

    const AnnotationItem& GetItem() const { return m_item; }
    ZRDocument* GetDocument() const { return m_document; }
    // The annotation drawing's file, for a file annotation of a drawing in that folder.
    QString FilePath(const QString& drawingFolder) const;
    // Its remarks: the elements of the annotation drawing's first page but the fragments that
    // show the annotated drawing. None when the file is not a whole drawing.
    std::vector<DrawingElement> Remarks(const QString& drawingFolder) const;

private:
    ZRDocument* m_document;
    AnnotationItem m_item;
};
