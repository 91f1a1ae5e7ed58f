#pragma once
// The framework's class list: classes made again by their names, as saved layouts and user-tool
// files name them. A class is a bar, a control on a bar, a combo's drop-down list, or a stored
// record.

#include "platform/core/archive.h"
#include "platform/ui/command_bars.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace ui {

class ComboBoxList;

struct RuntimeClass {
    QString name;
    std::function<std::unique_ptr<CommandBar>(CommandBars& owner, unsigned id)> makeBar;
    std::function<std::unique_ptr<Control>(CommandBar* parent, unsigned id)> makeControl;
    platform::SerializableFactory makeRecord;
    std::function<std::unique_ptr<ComboBoxList>()> makeList;
};

// Adds the class; a record class is also what the archive makes by that name. A name already
// listed keeps its first class.
void AddRuntimeClass(RuntimeClass runtimeClass);
const RuntimeClass* FindRuntimeClass(const QString& name);
// The listed names in the order they were added.
QStringList RuntimeClassNames();

// A new object of the class of that name and kind; null for a name not listed or of another kind.
std::unique_ptr<CommandBar> CreateBarByName(const QString& name, CommandBars& owner, unsigned id);
std::unique_ptr<Control> CreateControlByName(const QString& name, CommandBar* parent, unsigned id);
// A list no combo has taken yet.
std::unique_ptr<ComboBoxList> CreateListByName(const QString& name);

// Adds a control to the bar at index (-1: at the end): made by the class of that name, or, when
// the name is empty, not listed or makes a control of another kind, by the bars' factory from
// its kind and id.
Control* addControlOfClass(CommandBar& bar, const QString& name, ControlType type, unsigned id,
                           int index = -1);

// A control made by name takes the id its layout saved (0: its own).
template <class Made> std::unique_ptr<Control> WithSavedId(std::unique_ptr<Made> control, unsigned id) {
    if (control && id != 0)
        control->setId(id);
    return control;
}

} // namespace ui
