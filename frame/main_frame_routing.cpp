// The main frame's routing of window messages, commands, update requests and keys.

#include "frame/frame_host.h"
#include "frame/frame_ids.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/application_manager.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_cmd_msg.h"
#include "kernel_api/documents/zr_session_state.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/documents/zr_view_commands.h"
#include "platform/ui/command_update.h"
#include "platform/ui/message_loop.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <exception>

namespace {

// Runs the body; a C++ fault inside goes to the crash reporter, and the call counts as not
// handled when the reporter lets the program go on. Fatal signals are not caught here: the
// crash handler ends the process.
template <class Body> bool Guarded(const char* where, Body&& body) {
    // The handler hands the fault to the frame host, whose answer decides the outcome: true lets
    // Guarded fall through to its final false, false rethrows the same exception to the caller.
    const auto report = [where](const QString& what) {
        return GetFrameHost().GenerateDumpFileAndReportError(FrameFault{QString::fromLatin1(where), what});
    };
    try {
        return body();
    } catch (const std::exception& e) {
        if (!report(QString::fromLocal8Bit(e.what())))
            throw;
    } catch (...) {
        if (!report(QStringLiteral("unknown exception")))
            throw;
    }
    return false;
}

// The window class of the focused control, as the abbreviation filter asks for it.
QString FocusedClassName() {
    // Qt's editors are given the native class names that IsTextInputClass looks for.
    // QPlainTextEdit needs a test of its own because it does not derive from QTextEdit.
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return {};
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
        qobject_cast<QPlainTextEdit*>(focus))
        return QStringLiteral("Edit");
    if (qobject_cast<QTextEdit*>(focus))
        return QStringLiteral("RichEdit20W");
    // A class name counts only when the focused widget is the window's own. Otherwise the result
    // is empty, which matches no text input prefix.
    ui::Window* w = ui::Window::fromWidget(focus);
    return w && w->widget() == focus ? w->className() : QString();
}

// Case is ignored, so the "Edit" of FocusedClassName matches "EDIT". Being a prefix test, it also
// accepts longer class names that begin the same way.
bool IsTextInputClass(const QString& name) {
    for (const char* prefix : {"EDIT", "WindowsForms10.EDIT", "RichEdit20W"})
        if (name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    return false;
}

bool IsKeyMessage(ui::MsgId id) {
    return id >= ui::msg::KeyFirst && id <= ui::msg::KeyLast;
}

} // namespace

bool CMainFrame::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    return Guarded("CMainFrame::OnWndMsg", [&] { return RouteWndMsg(m, result); });
}

// The order is fixed: veto, add-ons, automatic menu bars, base class. The first to take the
// message ends the routing.
bool CMainFrame::RouteWndMsg(const ui::Message& m, ui::LResult& result) {
    if (m.id == ui::msg::Command) {
        // The action is pushed before the veto is asked, so a vetoed command reaches the active
        // document's PushAction too.
        if (CVek32Doc* doc = GetFrameHost().ActiveDocument())
            doc->PushAction(0, m.wParam, 0, 0, 0);
        if (const ZRCommandVeto* veto = LightEditionVeto();
            veto && veto->VetoCommand(static_cast<unsigned>(m.wParam))) {
            // A vetoed command counts as handled with result 1, so no add-on and no base class
            // handler sees it.
            result = 1;
            return true;
        }
    }
    for (CZRApplication* addon : CZRApplicationManager::Instance().Applications())
        if (addon && addon->OnWndMsgAddon(m, result))
            return true;
    if (AutoMenuCommandBars() && AutoMenuCommandBars()->OnFrameWndMsg(m, result))
        return true;
    return ui::MdiFrameWindow::OnWndMsg(m, result);
}

bool CMainFrame::OnCommand(ui::WParam wParam, ui::LParam lParam) {
    return Guarded("CMainFrame::OnCommand", [&] { return RouteCommand(wParam, lParam); });
}

bool CMainFrame::RouteCommand(ui::WParam wParam, ui::LParam lParam) {
    // With a 3D gateway present, the active view hears of the command before the tools engine can
    // act on it.
    if (Get3DGateway())
        if (CZRView* view = FindActiveObjects().view)
            view->OnPreCommand();
    if (CFrameToolsEngine::OnCommand(wParam, lParam) != 0)
        return true;
    return ui::MdiFrameWindow::OnCommand(wParam, lParam);
}

bool CMainFrame::OnCmdMsg(unsigned id, int code, ui::CommandUpdate* update, ui::HandlerQuery* query) {
    if (code == ui::UpdateCode) {
        // This range is answered before the veto and the add-ons, so neither can grey these
        // commands.
        if (id >= frameid::AlwaysEnabledUpdateFirst && id <= frameid::AlwaysEnabledUpdateLast) {
            if (update)
                update->enable(true);
            return true;
        }
        // This is the same veto that RouteWndMsg asks, so a command blocked there also shows as
        // disabled here.
        if (const ZRCommandVeto* veto = LightEditionVeto(); veto && veto->VetoCommand(id)) {
            if (update)
                update->enable(false);
            return true;
        }
    }
    for (CZRApplication* addon : CZRApplicationManager::Instance().Applications())
        if (addon && addon->OnCmdMsgAddon(id, code, update, query))
            return true;
    // Handled and result are separate: the engine can take a command and still answer false, and
    // that false must be returned instead of asking the base class.
    bool handled = false;
    const bool result = CFrameToolsEngine::OnCmdMsg(id, code, update, query, handled);
    if (handled)
        return result;
    return ui::MdiFrameWindow::OnCmdMsg(id, code, update, query);
}

bool CMainFrame::PreTranslateMessage(const ui::Message& m) {
    if (m.id == ui::msg::MouseWheel) {
        // The wheel position is packed as two signed 16-bit halves. The cast keeps the sign for
        // monitors left of or above the primary one: 0xFF38 becomes -200, not 65336.
        const QPoint at(static_cast<qint16>(m.lParam & 0xFFFF),
                        static_cast<qint16>((m.lParam >> 16) & 0xFFFF));
        auto* view = dynamic_cast<CZRView*>(ui::Window::fromWidget(QApplication::widgetAt(at)));
        if (view && view->Is2DDrawing()) {
            // The wheel goes to the 2D drawing under the pointer, whichever window has the focus.
            view->send(m.id, m.wParam, m.lParam);
            return true;
        }
    }
    // The message id is fetched once, at the first call. A device message is dropped while mouse
    // or key input waits, so a stream of them cannot hold up the user's input.
    static const ui::MsgId deviceMessage = CZRSpaceballDeviceManager::GetMessage();
    if (m.id == deviceMessage &&
        (ui::hasWaitingMessage(ui::msg::MouseButtonFirst, ui::msg::MouseButtonLast) ||
         ui::hasWaitingMessage(ui::msg::KeyFirst, ui::msg::KeyLast)))
        return true;
    // The forwarding works once: the flag is cleared and the key-up swallowed even when the target
    // window no longer exists.
    if (m_bAltPending && m.id == ui::msg::SysKeyUp && m.wParam == ui::key::Menu) {
        if (ui::Window* target = ui::Window::fromHandle(m_altTarget))
            target->send(ui::msg::SysKeyUp, ui::key::Menu, 0);
        m_bAltPending = false;
        return true;
    }
    ui::ShortcutManager* shortcuts = commandBars() ? &commandBars()->shortcuts() : nullptr;
    bool detached = false;
    if (IsKeyMessage(m.id) && shortcuts) {
        CZRView* view = FindActiveObjects().view;
        // While a view's command takes input and asks for it, shortcuts are off for this one key
        // message. A manager that was already disabled is left alone, so the restore below cannot
        // switch it on by mistake.
        if (view && view->IsCommandInput() && view->GetCommand()->SuppressAccelerators() &&
            shortcuts->isEnabled()) {
            shortcuts->setEnabled(false);
            detached = true;
        }
    }
    const unsigned accelerator = shortcuts ? shortcuts->translate(m) : 0;
    // Restored right after the translation, ahead of the returns below, so none of them can leave
    // the shortcuts off.
    if (detached)
        shortcuts->setEnabled(true);
    if (accelerator != 0) {
        // The high word 1 is the Windows mark of a command that came from an accelerator.
        send(ui::msg::Command, ui::makeWParam(accelerator, 1));
        return true;
    }
    if (AutoMenuCommandBars() && AutoMenuCommandBars()->PreTranslateFrameMessage(m))
        return true;
    if (m.id == ui::msg::KeyDown) {
        // Keys typed into a text field are left to that field and never reach the abbreviation
        // handling.
        if (IsTextInputClass(FocusedClassName()))
            return false;
        return OnAbbreviationKey(m);
    }
    return false;
}
