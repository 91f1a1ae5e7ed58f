#pragma once
// The program's global objects: made in a fixed order before the application starts and undone in
// the reverse order before the window system ends, so that nothing outlives the windows it needs.

#include "app/ostrel_app.h"
#include "frame/popup_toolbar.h"
#include "platform/ui/messages.h"

#include <QString>
#include <QStringList>
#include <QUuid>

class CInfoTip;

// A second class-factory record of the automation server, kept as a record: the bus offers one
// service, which answers for both class ids.
struct AutomationFactoryRecord {
    QUuid classId;
    QString runtimeClass;
    bool multipleInstances = false;
    QString programId;
};
AutomationFactoryRecord SecondAutomationFactory();

// The framework's class list: the classes saved layouts and user-tool files name, in the order the
// program adds them. A name whose class is not built yet is passed over.
const QStringList& ProgramRuntimeClassNames();
// Adds them; a second call adds nothing.
void AddProgramRuntimeClasses();

class ProgramGlobals {
public:
    ProgramGlobals();
    ~ProgramGlobals();
    ProgramGlobals(const ProgramGlobals&) = delete;
    ProgramGlobals& operator=(const ProgramGlobals&) = delete;

    OstrelApp& App() { return m_app; }
    ui::MsgId SpaceballMessage() const { return m_spaceballMessage; }
    ui::MsgId ActivateErrWndMessage() const { return m_activateErrWnd; }
    ui::MsgId RenameElemMessage() const { return m_renameElem; }
    const AutomationFactoryRecord& SecondFactory() const { return m_secondFactory; }

private:
    // A global of another room that starts empty here.
    template <class Value> struct Emptied {
        explicit Emptied(Value& v) : value(v) { value = Value(); }
        Value& value;
    };
    // The one info-tip strip; its window goes before the window system does.
    struct InfoTipSlot {
        InfoTipSlot();
        ~InfoTipSlot();
        CInfoTip& tip;
    };
    struct TutorialStrings {
        TutorialStrings();
        Emptied<QString> tutor, tutorHtm, videoPlayer, language;
    };

    // In the order of construction.
    Emptied<QString> m_addOnFolder;
    ui::MsgId m_spaceballMessage;
    ui::MsgId m_activateErrWnd;
    InfoTipSlot m_infoTip;
    CZRPopupToolbar::CUsedObjectCommands& m_usedObjectCommands;
    TutorialStrings m_tutorialStrings;
    Emptied<QStringList> m_startupWorkspaceFiles;
    OstrelApp m_app;
    AutomationFactoryRecord m_secondFactory;
    ui::MsgId m_renameElem;
};
