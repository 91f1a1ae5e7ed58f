#pragma once
// The library browser's preview panes: the drawing preview shows a drawing's first page or a
// picture, the property preview a table of a drawing's summary or of a library, group or
// workspace. Pictures and rows are made off the window's thread; the notice text stands in
// meanwhile and when there is nothing to show.

#include "library/thumbnail_queue.h"
#include "platform/ui/window.h"

#include <QFont>
#include <QImage>
#include <QStringList>

#include <memory>
#include <optional>

class CStdSummaryInfo;
class CZRLibGroup;
class CZRLibrary;
class QPainter;

class CWSPreviewWnd : public ui::Window {
public:
    enum ItemKind : int {
        KindNone = 0,
        KindGroup = 2,
        KindLibrary = 3,
        KindMissingLibrary = 6,
        KindFile = 9
    };

    ~CWSPreviewWnd() override;

    virtual int SetGroup(CZRLibGroup* group, bool repaint);
    virtual int SetLibrary(CZRLibrary* library, bool repaint);
    virtual int SetFile(const QString& path, bool repaint);
    virtual void Clear();
    // -1 no scrolling, 0 none, 1 vertical rows.
    virtual int ScrollMode() const { return -1; }
    virtual bool HasContent() const { return !m_shownText.isEmpty(); }
    virtual int SetFont(const QFont* font);
    virtual void Paint(QPainter& painter);
    virtual bool Create(ui::Window* parent, const QRect& rect, unsigned id);

    int ItemKindShown() const { return m_itemKind; }
    const QString& ShownText() const { return m_shownText; }
    const std::optional<QFont>& OwnFont() const { return m_ownFont; }
    // What stands in when there is nothing to show: message 1647 for a drawing open in the
    // program, otherwise the preview's own "not available" text.
    QString NoticeText() const;

protected:
    virtual unsigned NotAvailableString() const = 0;
    virtual unsigned OwnPreviewCommand() const = 0;
    void Repaint();
    void ShowContextMenu(const QPoint& screenPoint);

    int m_itemKind = KindNone;
    QString m_shownText;
    std::optional<QFont> m_ownFont;
};

class CWSDrawingPV : public CWSPreviewWnd {
public:
    CWSDrawingPV();
    int SetGroup(CZRLibGroup* group, bool repaint) override;
    int SetLibrary(CZRLibrary* library, bool repaint) override;
    int SetFile(const QString& path, bool repaint) override;
    void Clear() override;
    int ScrollMode() const override { return 0; }
    void Paint(QPainter& painter) override;
    bool Create(ui::Window* parent, const QRect& rect, unsigned id) override;

    const QImage& ShownImage() const { return m_shownImage; }
    // The picture of the shown file is still being made.
    bool IsLoading() const { return m_thumbnails && !m_loading.isEmpty(); }

private:
    unsigned NotAvailableString() const override { return 10331; }
    unsigned OwnPreviewCommand() const override { return 775; }
    void OnImage(const std::vector<ThumbnailQueue::Answer>& answers);

    QImage m_shownImage;
    QString m_loading; // the file whose picture is being made
    std::unique_ptr<ThumbnailQueue> m_thumbnails;
};

class CWSPropertyPV : public CWSPreviewWnd {
public:
    CWSPropertyPV();
    ~CWSPropertyPV() override;
    int SetGroup(CZRLibGroup* group, bool repaint) override;
    int SetLibrary(CZRLibrary* library, bool repaint) override;
    int SetFile(const QString& path, bool repaint) override;
    void Clear() override;
    int ScrollMode() const override { return 1; }
    void Paint(QPainter& painter) override;
    bool Create(ui::Window* parent, const QRect& rect, unsigned id) override;

    const QStringList& RowTitles() const { return m_rowTitles; }
    const QStringList& RowValues() const { return m_rowValues; }
    int FirstLine() const { return m_firstLine; }
    bool IsLoading() const { return !m_loading.isEmpty(); }

    struct ScrollRange {
        bool shown = false;
        int maximum = 0;
        int page = 0;
    };
    // The vertical scroll bar for the rows in a client height with that line height.
    static ScrollRange ComputeScrollRange(int rows, int clientHeight, int lineHeight);
    void UpdateScrollBar();
    int LineHeight() const;
    // A scroll request as the bar sends it; the position stays within the range.
    void OnVScroll(int action, int trackPosition);

private:
    unsigned NotAvailableString() const override { return 10330; }
    unsigned OwnPreviewCommand() const override { return 776; }
    void AddRow(unsigned title, const QString& value, bool onlyWhenSet);
    void OnSummary(const QString& path, bool read, const CStdSummaryInfo& summary);

    int m_firstLine = 0;
    QStringList m_rowTitles;
    QStringList m_rowValues;
    QString m_loading; // the drawing whose rows are being read
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
