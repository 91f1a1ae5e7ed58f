#pragma once

#include <cstdint>

class CVek32Doc; // the kernel's drawing document
namespace ui {
class CommandUpdate;
}
// The framework's command-update object, as command update handlers get it.
using CCmdUI = ui::CommandUpdate;

using ZRDocHandler = int (*)(CVek32Doc* document);
using ZRAppHandler = int (*)(long argument);
using ZRDocUpdateHandler = void (*)(CVek32Doc* document, CCmdUI* ui);
using ZRAppUpdateHandler = void (*)(CCmdUI* ui);

// A command the kernel's command container runs for a command id.
class ZRCommand {
public:
    explicit ZRCommand(unsigned menuId) : m_menuId(menuId) {}
    virtual ~ZRCommand() = default;

    // The handler's result: 1 handled, 0 declined.
    virtual int Run(CVek32Doc* document, long argument) = 0;
    virtual void UpdateUI(CVek32Doc* document, CCmdUI* ui) = 0;
    virtual bool isDrawingCommand() const { return false; }
    virtual bool Allow3DView() const { return true; }
    virtual bool isSystemCommand() const { return false; }
    virtual bool modifiesDocument() const { return false; }

    // The identity under which the kernel knows the command (texts, image, help).
    unsigned MenuId() const { return m_menuId; }

    // 1: the command runs on top of the running commands instead of ending them.
    std::uint8_t m_bKeepsRunningCommands = 0;

private:
    unsigned m_menuId;
};

// A command of the application that works without an open document.
class ZRSystemCommand : public ZRCommand {
public:
    ZRSystemCommand(unsigned menuId, ZRAppHandler handler, ZRAppUpdateHandler update)
        : ZRCommand(menuId), m_handler(handler), m_update(update) {}

    int Run(CVek32Doc* document, long argument) override;
    void UpdateUI(CVek32Doc* document, CCmdUI* ui) override;
    bool isSystemCommand() const override { return true; }

private:
    ZRAppHandler m_handler;
    ZRAppUpdateHandler m_update;
};

// A command on the active document; without one it does not run.
class ZRDocumentCommand : public ZRCommand {
public:
    ZRDocumentCommand(unsigned menuId, ZRDocHandler handler, ZRDocUpdateHandler update)
        : ZRCommand(menuId), m_handler(handler), m_update(update) {}

    int Run(CVek32Doc* document, long argument) override;
    void UpdateUI(CVek32Doc* document, CCmdUI* ui) override;

private:
    ZRDocHandler m_handler;
    ZRDocUpdateHandler m_update;
};
