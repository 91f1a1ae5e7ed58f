/*
 * Keeps one shared list of named factories and makes bars, controls and drop-down lists from it.
 * AddRuntimeClass fills the list; the functions that make an object look its name up and call the
 * factory of the wanted kind, if the class has one. Lookup is a linear search by exact name.
 */
#include "platform/ui/runtime_classes.h"

#include "platform/ui/command_bars.h"
#include "platform/ui/owner_draw_combo.h"

#include <vector>

namespace ui {
namespace {

std::vector<RuntimeClass>& Classes() {
    // Built on the first call, so classes may be added even while other static objects are being
    // constructed.
    static std::vector<RuntimeClass> classes;
    return classes;
}

} // namespace

void AddRuntimeClass(RuntimeClass runtimeClass) {
    if (FindRuntimeClass(runtimeClass.name))
        return;
    // This must precede the push_back below, which moves the name and the factory out of
    // runtimeClass.
    if (runtimeClass.makeRecord)
        platform::RegisterSerializableClass(runtimeClass.name, runtimeClass.makeRecord);
    Classes().push_back(std::move(runtimeClass));
}

const RuntimeClass* FindRuntimeClass(const QString& name) {
    for (const RuntimeClass& c : Classes())
        if (c.name == name)
            return &c;
    // A found pointer leads into the vector, so use it before another class is added: growth moves
    // the elements.
    return nullptr;
}

QStringList RuntimeClassNames() {
    QStringList names;
    for (const RuntimeClass& c : Classes())
        names << c.name;
    return names;
}

std::unique_ptr<CommandBar> CreateBarByName(const QString& name, CommandBars& owner, unsigned id) {
    const RuntimeClass* c = FindRuntimeClass(name);
    return c && c->makeBar ? c->makeBar(owner, id) : nullptr;
}

std::unique_ptr<Control> CreateControlByName(const QString& name, CommandBar* parent, unsigned id) {
    const RuntimeClass* c = FindRuntimeClass(name);
    return c && c->makeControl ? c->makeControl(parent, id) : nullptr;
}

Control* addControlOfClass(CommandBar& bar, const QString& name, ControlType type, unsigned id, int index) {
    // A control of the wrong type is destroyed here, and a refused insert also falls through to
    // addControl.
    if (!name.isEmpty())
        if (std::unique_ptr<Control> made = CreateControlByName(name, &bar, id); made && made->type() == type)
            if (Control* c = bar.insertControl(std::move(made), index)) {
                c->setIconId(id);
                return c;
            }
    return bar.addControl(type, id, index);
}

std::unique_ptr<ComboBoxList> CreateListByName(const QString& name) {
    const RuntimeClass* c = FindRuntimeClass(name);
    return c && c->makeList ? c->makeList() : nullptr;
}

} // namespace ui
