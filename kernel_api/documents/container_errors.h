#pragma once
// The kernel's regeneration errors: each document's container of errors, the one store of
// hidden errors of a program run, and the interface through which the kernel has the program
// list them.

#include "kernel_api/drawing/drawing_element.h"

#include <QString>

#include <map>
#include <vector>

class CVek32Doc;
namespace ui {
class Window;
}

using ZRObjectID = ElementId;

// Kinds of error; each has its text and icon in the program.
namespace errorkind {
inline constexpr int Message = 0, Warning = 1, Error = 2, Fragment = 5, Element = 6;
}
// The diagnostics pane's image of a drawing element.
inline constexpr int kElementImage = 33;

struct errorData {
    std::vector<ZRObjectID> elements; // may be empty
    QString message;
    QString elementName;
    int kind = errorkind::Message;
    int elementIcon = -1; // an image of the diagnostics pane
    ZRObjectID elementId = 0;
    int code = 0;          // 0: the error has only its text
    bool fragment = false; // the error is an inserted drawing's

    bool IsFragmentError() const { return fragment; }
    // The message number and kind of a known error code.
    static bool GetStringByCode(int code, unsigned* stringId, int* kind);
};

class ContainerErrors {
public:
    explicit ContainerErrors(CVek32Doc* document) : m_document(document) {}

    CVek32Doc* GetDocument() const { return m_document; }
    // By key, ascending.
    std::map<int, errorData>& Errors() { return m_errors; }
    const std::map<int, errorData>& Errors() const { return m_errors; }
    const errorData* Find(int key) const;
    // The report control the program made for the container, null before.
    ui::Window* GetControl() const { return m_control; }
    void SetControl(ui::Window* control) { m_control = control; }
    // The element's errors are hidden in this document from now on.
    void BlockError(ZRObjectID element);

private:
    CVek32Doc* m_document;
    std::map<int, errorData> m_errors;
    ui::Window* m_control = nullptr;
};

// Errors the user chose not to see again, by code or by text, for the whole run.
class errorHiddenData {
public:
    std::vector<int>& Codes() { return m_codes; }
    std::vector<QString>& Texts() { return m_texts; }
    void Add(const errorData& error);
    bool Hides(const errorData& error) const;
    // Under a key of the current user's registry.
    void ReadProfile(const QString& keyPath);
    void WriteProfile(const QString& keyPath) const;

private:
    std::vector<int> m_codes;
    std::vector<QString> m_texts;
};

errorHiddenData& GetHiddenErrorCont();
// The profile section the main frame keeps the hidden errors in.
inline constexpr char kHiddenErrorsSection[] = "Hidden Errors";

// A report's column layout as the kernel keeps it for a document.
struct DiagnosticsColumnLayout {
    std::vector<int> columnOrder;
    std::vector<int> visibleColumns;
    std::vector<int> groupOrder;
    std::vector<int> sortOrder;
    int flags = 0; // bit 0: the group-by box shows; bit 1: no grouping by element
};

// How the kernel drives the program's list of a container's errors, in slot order. Operations
// on a container act on the control stored in it.
class DiagnosticsWindowProxy {
public:
    virtual ui::Window* CreateControl(ContainerErrors* container) = 0;                               // 0
    virtual void ApplyLayout(ContainerErrors* container, const DiagnosticsColumnLayout& layout) = 0; // 1
    virtual void SaveLayout(ContainerErrors* container, DiagnosticsColumnLayout& layout) = 0;        // 2
    virtual void DestroyControl(ContainerErrors* container) = 0;                                     // 3
    virtual void SetCurrent(ContainerErrors* container) = 0;                                         // 4
    virtual void AddError(ContainerErrors* container, int key, const errorData* error) = 0;          // 5
    virtual void RemoveError(ContainerErrors* container, int key) = 0;                               // 6
    virtual void UpdateState(ContainerErrors* container) = 0;                                        // 7
    virtual void ClearErrors(ContainerErrors* container) = 0;                                        // 8
    virtual void Refill(ContainerErrors* container) = 0;                                             // 9

protected:
    ~DiagnosticsWindowProxy() = default;
};
