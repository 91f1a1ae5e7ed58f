/*
 * Reaches two optional services: a text source offered by the loaded light-edition module, and an
 * angle dialog kept in a function-local static until SetAngleDialog replaces it.
 */
#include "kernel_api/edit_services.h"

#include "kernel_api/global_container.h"

namespace {
std::function<bool(QString&, double)>& AngleDialog() {
    static std::function<bool(QString&, double)> dialog;
    return dialog;
}
} // namespace

const ZRTextSource* LightEditionTextSource() {
    const ZRKernelModule* lt = GlobalContainer::Instance().LTModule();
    // A module that is present but does not implement ZRTextSource also gives null, through the
    // cast.
    return lt && lt->IsPresent() ? dynamic_cast<const ZRTextSource*>(lt) : nullptr;
}

bool DoAngleDlg(QString& text, double angle) {
    // With no dialog installed the text stays as it was.
    return AngleDialog() ? AngleDialog()(text, angle) : false;
}

void SetAngleDialog(std::function<bool(QString&, double)> dialog) {
    AngleDialog() = std::move(dialog);
}
