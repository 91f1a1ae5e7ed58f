/*
 * Builds the About box in two stages: a template supplies captions and texts with placeholders,
 * then the constructor fills in what is known only at run time. Owner and organization come from
 * the machine-wide registry, the build text from the kernel and the server application's proxy.
 * Controls are looked up by id, so a template's ids must match the constants of the class. The
 * edition decides only which template id is used.
 */
#include "app/about_dlg.h"

#include "app/settings.h"
#include "app/support_request.h"
#include "app/vek32_app.h"
#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/core/registry.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "resources/text_ids.h"

#include <QLabel>
#include <QPushButton>
#include <QSysInfo>

namespace {

constexpr int kOk = 1;
constexpr int kYear = 2012;
constexpr char kMajorVersion[] = "12";

// A missing current application fails the cast just as one of another class does, and both fall
// back to the program's general title.
QString TitleText() {
    const auto* app = dynamic_cast<const CVek32App*>(platform::WinApp::Current());
    return app ? platform::LoadText(app->GetTitleStringId()) : platform::ProgramTitle();
}

// A missing value and one that is not text both come back as an empty string, so callers need only
// one test.
QString ValueText(const QString& key, const char* name) {
    const auto value = platform::LocalMachineHive().Value(key, QLatin1String(name));
    const QString* text = value ? std::get_if<QString>(&*value) : nullptr;
    return text ? *text : QString();
}

void SetControlText(QWidget* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
}

QString ControlText(const QWidget* control) {
    const auto* label = qobject_cast<const QLabel*>(control);
    return label ? label->text() : QString();
}

} // namespace

bool CAboutDlg::Is3D() {
    return CZRComMan_Is3D::GetIs3D()->IsPresent();
}

DialogTemplate CAboutDlg::ShippedTemplate(bool is3D) {
    // The link place, owner and build entries start empty because the constructor supplies their
    // content; the other texts may hold placeholders that it replaces.
    DialogTemplate about{is3D ? kTemplate3D : kTemplate2D,
                         platform::LoadText(res::IDS_ABOUT_CAPTION),
                         {{kLinkPlace, {}},
                          {kVersion, platform::LoadText(res::IDS_ABOUT_VERSION)},
                          {kOwner, {}},
                          {kBuild, {}},
                          {kCopyright, platform::LoadText(res::IDS_ABOUT_COPYRIGHT)},
                          {kSupportButton, platform::LoadText(res::IDS_ABOUT_SUPPORT), true},
                          {kOk, QStringLiteral("OK"), true}}};
    return about;
}

QString CAboutDlg::OwnerText() {
    const QString key = QStringLiteral("SOFTWARE\\%1\\%2").arg(g_companyName, g_registryName);
    if (!platform::LocalMachineHive().KeyExists(key))
        return {};
    QString text = ValueText(key, "SetupRegisteredOwner");
    // The line break is added only together with an organization, so an owner alone leaves no
    // empty second line.
    if (const QString organization = ValueText(key, "SetupRegisteredOrganization"); !organization.isEmpty())
        text += QLatin1Char('\n') + organization;
    return text;
}

QString CAboutDlg::BuildText() {
    const QString pdm = Tessel().CartulaInfo();
    OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application();
    // Without Cartula information two line breaks take its place. Without a proxy the text simply
    // ends after the message and its space.
    return QStringLiteral("\n") + (pdm.isEmpty() ? QStringLiteral("\n\n") : pdm) +
           QStringLiteral("Build: %1").arg(QLatin1String(kProductVersion)) + QLatin1Char(' ') +
           ZRGetMessage(54) + QLatin1Char(' ') + (proxy ? proxy->BuildDate() : QString());
}

// For example "Linux (x86_64)". The architecture is the one Qt was built for, which can differ
// from that of the machine's processor.
QString CAboutDlg::SystemsText() {
    return QStringLiteral("%1 (%2)").arg(
        QSysInfo::kernelType() == QLatin1String("linux") ? QStringLiteral("Linux") : QSysInfo::kernelType(),
        QSysInfo::buildCpuArchitecture());
}

CAboutDlg::CAboutDlg(const DialogTemplate& dialogTemplate, QWidget* parent)
    : TemplateDialog(dialogTemplate, parent) {
    const QString title = TitleText();
    if (QWidget* owner = Control(kOwner))
        SetControlText(owner, OwnerText());
    if (QWidget* build = Control(kBuild))
        SetControlText(build, BuildText());
    if (QWidget* place = Control(kLinkPlace))
        ReplaceControl(
            place, CreateLinkControl(kWebLinkId, QStringLiteral("http://") + ZRGetWebsiteAddress(), title));
    // The placeholders are replaced in the text the label already shows, so a template text
    // without them stays as it is.
    if (QWidget* version = Control(kVersion))
        SetControlText(version, ControlText(version)
                                    .replace(QLatin1String("<version>"), QLatin1String(kMajorVersion))
                                    .replace(QLatin1String("<system>"), SystemsText()));
    if (QWidget* copyright = Control(kCopyright))
        SetControlText(copyright,
                       ControlText(copyright).replace(QLatin1String("<year>"), QString::number(kYear)));
    setWindowTitle(windowTitle().replace(QLatin1String("<program>"), title));
    if (auto* support = qobject_cast<QPushButton*>(Control(kSupportButton)))
        connect(support, &QPushButton::clicked, this, [this] {
            // The support dialog lives on the stack and runs inside the click handler, with the
            // About box as its parent.
            CSupportDialog dialog(CSupportDialog::ShippedTemplate(), this);
            dialog.Run();
        });
}

void ShowAboutDialog() {
    CAboutDlg dialog;
    dialog.Run();
}
