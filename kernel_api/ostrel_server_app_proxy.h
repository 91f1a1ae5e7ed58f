/*
 * Lets the kernel call back into the program through one class of virtual operations, so that it
 * needs no knowledge of the program's own classes. A call such as set_syspanel_int fetches the
 * registered object from GlobalContainer and lands in the program's override, or in the default
 * body when there is none. The base class stores nothing, so operations that set and read the same
 * thing work only when a program overrides them together. The declaration order makes the slots,
 * and code built apart from the program agrees with it only while order and signatures stay the
 * same.
 */
#pragma once
// The interface through which the kernel calls the program (167 operations in slot order); the
// program's implementation is handed to the session with GlobalContainer::RegisterAppProxy.
// Every operation has the kernel's own answer here: the one the kernel gets from a program that
// does not override it, which is what "nothing there" looks like (0, false, null).

#include "kernel_api/cartula_api.h"
#include "kernel_api/sys_panel_values.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <span>
#include <utility>

// Forward declarations are enough, as these types are reached here only through pointers. An
// implementation that looks inside one has to include its header.
class CBaseDockFormView;
class CManipPanelProxy;
class CPropWnd;
class CVek32Doc;
class CZRLibrary;
class CZRView;
class AutoToolBarProxy;
class DiagnosticsWindowProxy;
class GenerateDumpFileAppContext;
class IApplicationCommand;
class StatusLineProxy;
class ZRDocument;
class ZRGC;
class QIcon;
class QImage;
class QMimeData;
struct ZRSketchGlobalOptions;
namespace ui {
class CommandTarget;
class DocTemplate;
class CommandUpdate;
class Window;
struct MenuTemplate;
struct Accelerator;
} // namespace ui

// Icons and bitmaps passed by handle stay the caller's.
using ZRIconHandle = const QIcon*;
using ZRBitmapHandle = const QImage*;
// An (icon resource id, command id) pair of a popup menu's images; the list ends with command 0.
using ZRIconCommandPair = std::pair<unsigned, unsigned>;

// No operation is pure, so the compiler does not complain about one that a program leaves out. An
// implementation should mark its functions with override: one whose signature differs a little
// would otherwise be a new function, and the kernel would go on getting the default.
class OstrelServerAppProxy {
public:
    // Lets an implementation be deleted through this type. The destructor is not counted in the
    // slot numbers, which start at the operation after it.
    virtual ~OstrelServerAppProxy() = default;

    // Editions and what the kernel asks of the program as a whole.
    virtual bool HasUserInterface() const { return false; }          // 0
    // The queries of slots 0 to 11 are separate functions, each false by default; nothing here
    // keeps two of them from being true together, so an implementation has to keep its answers
    // consistent.
    virtual bool IsTextBrowsersBlocked() const { return false; }     // 1
    virtual bool HasDocumentWindows() const { return false; }        // 2
    virtual bool IsEmbeddedOnly() const { return false; }            // 3
    virtual bool IsEdGEdition() const { return false; }              // 4
    virtual bool IsBatchRun() const { return false; }                // 5
    virtual bool IsConverter() const { return false; }               // 6
    virtual bool IsEdHEdition() const { return false; }              // 7
    virtual bool IsEdIEdition() const { return false; }              // 8
    virtual bool IsEdHAdministratorEdition() const { return false; } // 9
    virtual bool IsPreview() const { return false; }                 // 10
    virtual bool IsAutomationOnly() const { return false; }          // 11
    // Holds its place in the order. Without it GetDocTemplate would move from slot 13 to 12, and
    // each later operation with it.
    virtual void Reserved12() {}                                     // 12, not used

    // Documents, help, commands.
    virtual ui::DocTemplate* GetDocTemplate() const { return nullptr; }        // 13
    // ZRGetActiveDoc hands this answer on as it is, so its callers get null both without a proxy
    // and without an active document.
    virtual CVek32Doc* GetActiveDocument() { return nullptr; }                 // 14
    // The default forgets the document, so GetActiveDocument goes on giving null unless the
    // program overrides both.
    virtual void SetActiveDocument(CVek32Doc*) {}                              // 15
    virtual void OnDocumentClosed(CVek32Doc*) {}                               // 16
    virtual int GetHelpContext() { return 0; }                                 // 17
    virtual int SetHelpContext(int, const QString* /*helpFile*/) { return 0; } // 18
    virtual bool ShowHelp() { return false; }                                  // 19
    // The default is the __DATE__ of the source file that holds its body. It tells when that file
    // was compiled, not when the program was, so a program that wants its own date has to override
    // it.
    virtual QString BuildDate();                                               // 20
    virtual void CancelAllCommands() {}                                        // 21
    virtual void CancelCurrentCommand() {}                                     // 22
    virtual bool BlockPaintAllDocuments(bool) { return false; }                // 23
    virtual void RepaintDocuments() {}                                         // 24

    // Text browsers.
    virtual bool RunTextBrowser(int, const QString&, const QString&) { return false; }   // 25
    virtual int SetTextBrowsersEditMode(int) { return 0; }                               // 26
    virtual bool RunTextBrowserByHotKey(unsigned, const QString&, const QString&, int) { // 27
        return false;
    }
    // The default returns 0 and does not clear the list, so a caller that uses a list again has to
    // go by the count.
    virtual int GetTextBrowserMenuTexts(QStringList*) { return 0; } // 28

    // The icon list.
    virtual int GetIconCount() { return 0; }                          // 29
    // With the default count of 0 from slot 29 no index is valid, and null answers them all. A
    // program that overrides the count has to override this too.
    virtual ZRIconHandle GetIcon(int) { return nullptr; }             // 30
    virtual void AddResourceIcon(unsigned) {}                         // 31
    // The answer for an icon not added is -1, here and in slot 33 for one not found, because 0
    // could be the index of a real icon.
    virtual int AddIcon(ZRIconHandle) { return -1; }                  // 32
    virtual int GetDocumentIconIndex(const QString&) { return -1; }   // 33
    virtual void ReplaceDocumentIcon(const QString&, ZRIconHandle) {} // 34

    // The bird's-eye view.
    virtual CZRView* GetBirdsEyeViewView() { return nullptr; } // 35
    virtual void OnActiveViewChanged(CZRView*) {}              // 36
    virtual void OnViewZoomChanged(const ZRGC*) {}             // 37
    virtual void RedrawBirdsEyeView() {}                       // 38

    // The property window.
    virtual void PushPropertyForm(CBaseDockFormView*, CVek32Doc*, bool /*show*/) {} // 39
    // No form is named, so callers have to pop in the reverse order of their pushes. The base
    // keeps no stack, and its push and pop are both empty.
    virtual void PopPropertyForm() {}                                               // 40
    // Null by default, like slots 42 to 44, so each result needs its own test before use.
    virtual CBaseDockFormView* GetTopPropertyFormChild() { return nullptr; }        // 41
    virtual ui::Window* GetTopPropertyHeaderWnd() { return nullptr; }               // 42
    virtual CBaseDockFormView* GetTopPropertyForm() { return nullptr; }             // 43
    virtual CPropWnd* GetPropertyWindow() { return nullptr; }                       // 44
    virtual void ShowPropertyPane(int) {}                                           // 45
    virtual bool IsPropertyPaneFloating() { return false; }                         // 46
    virtual void InvalidatePropertyLayout() {}                                      // 47
    virtual ui::Window* GetEditModuleWnd() { return nullptr; }                      // 48

    // The system panel.
    virtual bool ShowSyspanelSet(int) { return false; }                                          // 49
    // The default is -1 rather than 0, which leaves 0 free as the number of a real set.
    virtual int GetSyspanelSet() { return -1; }                                                  // 50
    // clear_sys passes an empty list to take the controls away, so an override must treat empty as
    // a request to clear and not as nothing to do. clear_sys ignores the result.
    virtual bool SetSyspanelControls(const std::vector<SysPanelControlDef>&) { return false; }   // 51
    virtual void EnableSyspanelControl(int, bool) {}                                             // 52
    virtual void DisableSyspanelControls() {}                                                    // 53
    virtual void UpdateSyspanelFilterStates() {}                                                 // 54
    virtual void UpdateSyspanelHatchControls() {}                                                // 55
    virtual QString GetSyspanelHatchPattern() { return {}; }                                     // 56
    virtual QString GetSyspanelFontName() { return {}; }                                         // 57
    virtual void SetSyspanelDouble(ZRDocument*, int, double, int) {}                             // 58
    // set_syspanel_intvar ends here with the arguments in the order content, id, value, variable,
    // where -1 as the last means no variable. The three integers in a row can be swapped without a
    // compile error.
    virtual void SetSyspanelInt(ZRDocument*, int, int, int) {}                                   // 59
    // set_syspanel_int passes a plain int, which is converted at the call, so PanelData has to
    // stay constructible from an int.
    virtual void SetSyspanelData(ZRDocument*, int, const PanelData&) {}                          // 60
    // The text comes by pointer, so unlike a reference it can be null, and an override has to
    // allow for that.
    virtual void SetSyspanelFont(ZRDocument*, int, const QString*) {}                            // 61
    virtual void SetSyspanelValue(ZRDocument*, int, const SysPanelValue&) {}                     // 62
    // The default leaves both outputs unwritten and has no result to tell so; a caller has to give
    // them values beforehand. The same holds for slot 64.
    virtual void SplitSyspanelDouble(const SysPanelValue*, double*, short*) {}                   // 63
    virtual void SplitSyspanelInt(const SysPanelValue*, int*, short*) {}                         // 64
    // The default 0 cannot be told from a control whose value is 0, and the integer behind the
    // pointer is not written.
    virtual int GetSyspanelInt(int, int*) { return 0; }                                          // 65
    virtual void SetSyspanelFilterButtonRes(int, int, int) {}                                    // 66
    virtual void SetSyspanelFilterButton(int, int, const QString*) {}                            // 67
    virtual void SetSyspanelControlState(int, bool, bool) {}                                     // 68
    // The default leaves the two flags unwritten, so they may be read only after true.
    virtual bool GetSyspanelControlState(int, bool*, bool*) { return false; }                    // 69
    virtual PanelData GetSyspanelControlData(int) { return {}; }                                 // 70
    // Goes through the virtual call of slot 70, so a program that overrides that one alone serves
    // both slots with the same data.
    virtual PanelData GetSyspanelControlDataAgain(int id) { return GetSyspanelControlData(id); } // 71

    // The automenu toolbar and the status line.
    virtual void ExecuteAutoMenuCommand(unsigned, CZRView*) {}             // 72
    virtual void UpdateAutoMenuCommandUI(ui::CommandUpdate*, CZRView*) {}  // 73
    virtual AutoToolBarProxy* GetAutoToolBarProxy() { return nullptr; }    // 74
    virtual ui::MenuTemplate* CreateAutoToolBarMenu() { return nullptr; }  // 75
    virtual void ResetAutoToolBarStickyButton() {}                         // 76
    virtual unsigned FinishAutoToolBarStickyButton(CZRView*) { return 0; } // 77
    virtual StatusLineProxy* GetStatusLineProxy() { return nullptr; }      // 78

    // Crash flags, accelerators, drops.
    virtual bool IsRestartRequested() { return false; }                                      // 79
    virtual bool IsErrorReported() { return false; }                                         // 80
    // The default records nothing, and IsErrorReported still answers false afterwards.
    virtual void SetErrorReported() {}                                                       // 81
    // The default is null and not an empty table, so the pointer has to be tested before the
    // entries are walked.
    virtual const std::vector<ui::Accelerator>* GetMainFrameAccelTable() { return nullptr; } // 82
    // 0 is the answer for a drop that was not taken, which is what each drop gets by default.
    virtual int OnDropLibraryData(const QMimeData*, int /*effect*/, QPoint, ui::Window*) {   // 83
        return 0;
    }

    // Command states and add-on application commands.
    virtual void SetCommandState(unsigned, bool, bool) {}                                        // 84
    // Setting, resetting and reading a command's state belong together: the base keeps no states,
    // so an override of one without the others leaves GetCommandState answering false with its two
    // flags unwritten.
    virtual void ResetCommandState(unsigned) {}                                                  // 85
    virtual bool GetCommandState(unsigned, bool*, bool*) { return false; }                       // 86
    virtual void OnAppCommand(unsigned) {}                                                       // 87
    virtual void OnUpdateAppCommand(ui::CommandUpdate*) {}                                       // 88
    // 0 says that no command was added. It cannot stand for a real one, since command 0 also marks
    // the end of a popup menu's icon pairs.
    virtual unsigned AddAppCommand(IApplicationCommand*, unsigned, ZRIconHandle, ZRIconHandle) { // 89
        return 0;
    }
    virtual void SetCommandIcon(unsigned, ZRIconHandle) {}                   // 90
    virtual void SetCommandIconResource(unsigned, unsigned) {}               // 91
    // Null has to be expected for a number that no command was added under; by default that is
    // each number, as slot 89 keeps nothing.
    virtual IApplicationCommand* GetAppCommand(unsigned) { return nullptr; } // 92
    virtual unsigned FindManagedAppCommand(const QUuid&, int) { return 0; }  // 93
    virtual bool IsToolCreated(const QString&) { return false; }             // 94
    // The name is not remembered by default. A program that relies on IsToolCreated to avoid
    // making a tool twice has to override both.
    virtual void SetToolCreated(const QString&) {}                           // 95

    // Menus, toolbars and images of the command bars.
    // Caption, the popup's content, anchor, mode word (see the frame's menu editing) and key.
    virtual bool AddMenuPopup(const QString&, const ui::MenuTemplate*, int, unsigned, const QString&) { // 96
        return false;
    }
    virtual bool AddMenuCommand(const QString&, unsigned, int, unsigned) { return false; } // 97
    virtual void UpdateInstalledLibrariesMenu() {}                                         // 98
    virtual ZRIconHandle LoadDocumentTypeIcon() { return nullptr; }                        // 99
    // The default does not write through the int pointer.
    virtual bool AddAutoToolBarBitmap(int, unsigned, int, int*, int) { return false; }     // 100
    // The span only refers to the caller's array, so an override that needs the numbers after the
    // call has to copy them. The same goes for the spans of slots 116, 117, 118 and 120.
    virtual unsigned CreateAppToolBar(const QString&, const QString&, unsigned, unsigned,  // 101
                                      std::span<const unsigned>, bool, unsigned) {
        return 0;
    }
    // Slots 102 and 103 pick a bar by text, integer and a further text, while slots 104 and 105
    // take a single number, so the arguments of one pair do not serve the other.
    virtual bool IsAppToolBarVisible(const QString&, int, const QString&) { return false; }  // 102
    virtual bool ShowAppToolBar(const QString&, int, bool, const QString&) { return false; } // 103
    virtual bool IsToolBarVisible(unsigned) { return false; }                                // 104
    virtual bool ShowToolBar(unsigned, bool) { return false; }                               // 105

    // Settings, idle, frame helpers.
    virtual QString GetCompanyName() { return {}; }                       // 106
    virtual QString GetRegistryName() { return {}; }                      // 107
    // The one bool operation whose default is true. A program that has to say no must override it,
    // while elsewhere leaving an operation alone means no.
    virtual bool IsIdleEventFree() { return true; }                       // 108
    virtual ui::Window* RedirectAltKeyUp(ui::Window*) { return nullptr; } // 109
    virtual ui::Window* GetFirst3DPaneWnd() { return nullptr; }           // 110
    virtual ui::Window* GetSecond3DPaneWnd() { return nullptr; }          // 111
    virtual ui::Window* GetThird3DPaneWnd() { return nullptr; }           // 112

    // Raster images.
    virtual ui::CommandTarget* OpenImageDocument(const QString&) { return nullptr; } // 113
    virtual bool CreateImageViewFrame(ui::CommandTarget*, const QString&, ui::Window*, int) {
        return false;
    }                                                                                  // 114
    virtual ZRBitmapHandle GetDibDocumentImage(ui::CommandTarget*) { return nullptr; } // 115

    // More command bars: add-on toolbars, bitmaps, the tabbed main bar.
    virtual unsigned CreateAppToolBarWithButtons(const QString&, const QString&,
                                                 std::span<const unsigned>, // 116
                                                 bool) {
        return 0;
    }
    virtual bool SetCommandBitmaps(std::span<const unsigned>, ZRBitmapHandle, ZRBitmapHandle) {
        return false;
    }                                                                                               // 117
    // Unlike the neighbouring spans this one is of non-const integers, so an override can write
    // into the caller's array.
    virtual bool AddAutoToolBarBitmapHandle(std::span<int>, ZRBitmapHandle, int) { return false; }  // 118
    virtual int AddAutoToolBarIcon(ZRIconHandle) { return -1; }                                     // 119
    virtual bool AddCommandSetTab(const QString&, const QUuid&, const QString&, unsigned, unsigned, // 120
                                  std::span<const unsigned>, const QUuid&, bool, bool) {
        return false;
    }
    virtual int GetCommandSetTabCount() { return 0; }                             // 121
    // With the default count of 0 from slot 121 there is no tab to ask for. The three outputs then
    // stay unwritten and may be read only after true.
    virtual bool GetCommandSetTab(int, QUuid*, QString*, bool*) { return false; } // 122
    virtual bool SetCommandSetTabVisible(const QUuid&, bool) { return false; }    // 123
    virtual void SetDefaultCommandSet(int, const QUuid&) {}                       // 124
    virtual void RedrawCommandBars() {}                                           // 125

    // Annotations, dialogs, profile and template ids.
    virtual int ReadAnnotationIndex(ZRAnnotationList*, const QString&) { return 0; } // 126
    // The default answers false and leaves the options as they were, so a caller can take false as
    // nothing to apply.
    virtual bool EditSketchGlobalOptions(ZRSketchGlobalOptions*) { return false; }   // 127
    virtual void SetProfileName(const QString&) {}                                   // 128
    virtual unsigned GetDocTemplateId() { return 0; }                                // 129
    // What is set is not kept: by default GetDocTemplateId still gives 0 afterwards, and the pair
    // of slots 131 and 132 behaves the same way.
    virtual unsigned SetDocTemplateId(unsigned) { return 0; }                        // 130
    virtual unsigned GetTitleStringId() { return 0; }                                // 131
    virtual unsigned SetTitleStringId(unsigned) { return 0; }                        // 132

    // Tool windows of add-ons.
    virtual ui::Window* CreateAppWindowPane(const QString&, int, const QString&, const QRect&,
                                            unsigned) { // 133
        return nullptr;
    }
    // The leading text and number are shared by the operations of slots 133 to 137, so a caller
    // has to keep the pair it created the pane with.
    virtual bool IsToolWindowVisible(const QString&, int) { return false; } // 134
    virtual void ShowToolWindow(const QString&, int, bool) {}               // 135
    virtual void SetToolWindowTitle(const QString&, int, const QString&) {} // 136
    virtual void SetToolWindowIcon(const QString&, int, ZRIconHandle) {}    // 137

    // Panes of the tools engine, profiles, help.
    virtual bool SetCartulaMode(bool) { return false; }    // 138
    virtual void ActivateSecond3DPane() {}                 // 139
    virtual bool IsSecond3DPaneOpen() { return false; }    // 140
    // Keeps the operations below at 142 and up, as slot 12 does for those after it.
    virtual void Reserved141() {}                          // 141, not used
    // The default is "env" without a dot, so a caller that builds a file name has to add the dot
    // itself.
    virtual QString GetProfileFileExtension();             // 142
    virtual void ShowDrawingMenuWorkspace() {}             // 143
    virtual void SaveDrawingMenuState() {}                 // 144
    virtual QString GetWindowsProfileCurrentSectionName(); // 145
    virtual void ShowHelpTopic(const QString&, int) {}     // 146
    virtual void CloseHelpTopic() {}                       // 147
    // The default writes the path of Applications.ini in the program folder and ignores a null
    // pointer. An override replaces that test too and needs its own.
    virtual void GetApplicationsIniPath(QString* path);    // 148
    virtual void RegisterDocumentPanes(CVek32Doc*) {}      // 149

    // Forms, splitters, menus.
    virtual void RefreshSplitBars(ui::Window*) {}                                                       // 150
    virtual void ShowFormPane(CBaseDockFormView*) {}                                                    // 151
    virtual void CloseFormPane() {}                                                                     // 152
    virtual void FitFormPane() {}                                                                       // 153
    virtual int UpdateProfileComboBoxes(const QStringList&, const std::vector<unsigned>&) { return 0; } // 154
    // iconPairs comes without a length, so an implementation reads on until a pair with command 0;
    // a list without that last pair would be read past its end. The default shows no menu and
    // answers 0.
    virtual unsigned TrackPopupMenu(ui::MenuTemplate*, unsigned /*flags*/, int, int,
                                    ui::Window* /*owner*/, // 155
                                    const unsigned* /*bitmapIds*/, const unsigned* const* /*commandIdLists*/,
                                    const ZRIconCommandPair* /*iconPairs*/, const QRect* /*excluded*/,
                                    unsigned /*options*/) {
        return 0;
    }
    virtual void ShowPopupToolbarForView(CZRView*) {}   // 156
    virtual void DetachLibraryFromViews(CZRLibrary*) {} // 157

    // Values the kernel keeps with the program, and panes of the panels.
    virtual int GetStartPageBitmapId() { return 0; }                             // 158
    virtual int GetAuxValue() { return 0; }                                      // 159
    virtual void SetStartPageBitmapId(int) {}                                    // 160
    // The base has no room for the values of slots 160 and 161, so slots 158 and 159 go on giving
    // 0 until the program overrides getter and setter as a pair.
    virtual void SetAuxValue(int) {}                                             // 161
    virtual DiagnosticsWindowProxy* GetDiagnosticsWindow() { return nullptr; }   // 162
    // The panel stays the program's: CManipPanelProxy has a protected destructor, so a caller
    // cannot delete it through this pointer. The same holds for slot 164.
    virtual CManipPanelProxy* GetFirstManipPanel() { return nullptr; }           // 163
    virtual CManipPanelProxy* GetSecondManipPanel() { return nullptr; }          // 164
    virtual void HidePopupToolbar() {}                                           // 165
    // The last slot. A new operation belongs after it, since one put in between would shift the
    // number of each operation that follows.
    virtual GenerateDumpFileAppContext* GetDumpFileContext() { return nullptr; } // 166
};
