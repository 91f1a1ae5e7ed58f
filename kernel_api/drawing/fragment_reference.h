#pragma once
// The drawing a fragment element refers to: the first page of its file, read once and read again
// when the file changes.

#include "kernel_api/drawing/drawing_content.h"

#include <QString>

#include <memory>

// While it lives, the page of a referenced drawing; none when the file is not a whole drawing or
// has no page, or when the drawing is being shown already further out (a fragment that holds
// itself, directly or through others), or too deep.
class ReferencedPage {
public:
    explicit ReferencedPage(const QString& path);
    ~ReferencedPage();
    ReferencedPage(const ReferencedPage&) = delete;
    ReferencedPage& operator=(const ReferencedPage&) = delete;

    const DrawingPage* operator->() const { return m_page.get(); }
    const DrawingPage& operator*() const { return *m_page; }
    explicit operator bool() const { return m_page != nullptr; }

private:
    QString m_path;
    bool m_entered = false;
    std::shared_ptr<const DrawingPage> m_page;
};

// Fragments shown within fragments, at most.
inline constexpr int kMaxFragmentNesting = 8;
