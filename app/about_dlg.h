#pragma once
// The About box: the installation's owner, the build, a link to the maker's website and the
// support dialog. Each step fills its control only when the template has it.

#include "app/support_dialog.h"

class CAboutDlg : public TemplateDialog {
public:
    static constexpr unsigned kTemplate3D = 183, kTemplate2D = 20852;
    static constexpr int kOwner = 1034, kBuild = 1647, kLinkPlace = 1258, kVersion = 1324, kCopyright = 3324;
    static constexpr int kSupportButton = 10;

    // The template of the edition: with the 3D module, or without.
    static DialogTemplate ShippedTemplate(bool is3D);
    explicit CAboutDlg(const DialogTemplate& dialogTemplate = ShippedTemplate(Is3D()),
                       QWidget* parent = nullptr);

    static bool Is3D();
    // "SetupRegisteredOwner", a line break and "SetupRegisteredOrganization" of the machine's
    // installation key; empty without the key.
    static QString OwnerText();
    static QString BuildText();
    // The systems this build runs on.
    static QString SystemsText();
};

// Command 57664.
void ShowAboutDialog();
