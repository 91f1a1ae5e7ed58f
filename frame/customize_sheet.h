#pragma once
// The Customize sheet: the pages on which the user shapes the frame's bars, commands, keys,
// main-bar modes, profiles and options. It opens on the page that was active when it last closed.

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CMainFrame;
class CZRCommandBars;
class CZRCustomizeSheet;
class QTabWidget;
namespace ui {
class Control;
}

// One page of the sheet. The sheet owns it (as a Qt child) while it runs.
class CZRCustomizePage : public QWidget {
public:
    explicit CZRCustomizePage(const QString& title, QWidget* parent = nullptr);
    QString Title() const { return m_title; }
    // The sheet closes with OK: the page takes what it shows.
    virtual void OnOK() {}
    // The sheet has closed, by whatever button; runs after OnOK.
    virtual void OnSheetClosed() {}
    // The page becomes the shown one.
    virtual void OnSetActive() {}
    // The page is about to be left (another page, or OK): false keeps it shown.
    virtual bool OnKillActive() { return true; }

private:
    QString m_title;
};

// Pages that other parts of the program add, made each time the sheet opens, at their place
// among the sheet's own pages. A factory returns null when it has no page to show.
enum class CustomizePageSlot { Profiles };
using CustomizePageFactory = std::function<std::unique_ptr<CZRCustomizePage>(CZRCustomizeSheet&)>;
void SetCustomizePageFactory(CustomizePageSlot slot, CustomizePageFactory factory);

class CZRCustomizeSheet : public QDialog {
public:
    static constexpr unsigned kTemplate = 35001;

    // Opens on the remembered page once the pages are in.
    CZRCustomizeSheet(CZRCommandBars& bars, QWidget* parent = nullptr);
    ~CZRCustomizeSheet() override;

    CZRCommandBars& CommandBars() const { return m_bars; }
    // Adds a page at the end and takes it; returns its index.
    int AddPage(CZRCustomizePage* page);
    // Adds the page its factory makes for the slot; false when it makes none.
    bool AddSlotPage(CustomizePageSlot slot);
    int PageCount() const;
    CZRCustomizePage* Page(int index) const;
    int ActivePage() const;
    void SetActivePage(int index);

    // Runs the sheet modally on the remembered page; every page hears the close, then the index
    // of the shown page is remembered. True when OK closed it.
    bool Run();

    // A button-image command on a control of the bars (paste, reset, edit or change its image).
    // A control that had an icon passes a new image on to every control of its command, on
    // every bar and popup of the frame.
    void OnButtonImageCommand(ui::Control& control, unsigned command);

    // The sheet that runs now, null when none does.
    static CZRCustomizeSheet* Running();

    // The page index a new sheet opens on (process-wide).
    static int RememberedPage();
    static void SetRememberedPage(int index);
    // The next sheet opens on the slot's page, wherever the pages before it put it (on the page
    // last left when the slot makes no page).
    static void SetRememberedPage(CustomizePageSlot slot);

protected:
    // A page that refuses to be left keeps the clicks and keys that would leave it: taken before
    // the tab changes, since hiding a page ends the edit that makes it refuse.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnPageChanged(int index);
    void OnOkPressed();
    bool ActivePageRefusesToLeave();

    CZRCommandBars& m_bars;
    QTabWidget* m_pages;
    int m_shownPage = -1;
    QWidget* m_main = nullptr; // the main window, while the sheet runs
};
