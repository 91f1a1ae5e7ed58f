/*
 * Builds a dialog from a template of texts and buttons, then swaps its contact texts for clickable
 * links. The base class constructor makes the controls and names each by its decimal id; Control()
 * and Controls() later find them by those object names. CSupportDialog's constructor runs after
 * it, so the controls exist when it looks for addresses. A click on a link ends in
 * OnSupportLink(), which chooses by control id.
 */
#include "app/support_dialog.h"

#include "app/support_request.h"
#include "platform/core/desktop_open.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/dialog_frame.h"
#include "resources/text_ids.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kOk = 1;
constexpr int kMostLinks = 3, kMostWebLinks = 2;
constexpr char kAnchor[] = "<A HREF=";

// Other widgets give an empty text, which passes none of the link tests.
QString ControlText(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return button->text();
    return {};
}

} // namespace

QLabel* CreateLinkControl(int id, const QString& url, const QString& text) {
    // Both parts are escaped because the label reads them as rich text: a "<" or "&" would
    // otherwise count as markup.
    auto* link =
        new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped()));
    link->setObjectName(QString::number(id));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setFocusPolicy(Qt::TabFocus);
    // The link is also the context object, so the connection ends with it.
    QObject::connect(link, &QLabel::linkActivated, link,
                     [id](const QString& target) { OnSupportLink(id, target); });
    return link;
}

// The mail link's URL is not used: the request finds its own recipient. Other ids do nothing.
void OnSupportLink(int controlId, const QString& url) {
    if (controlId == kWebLinkId)
        platform::OpenWithDesktop(url);
    else if (controlId == kMailLinkId)
        SendTechnicalSupportRequest();
}

TemplateDialog::TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent), m_templateId(dialogTemplate.id) {
    setWindowTitle(dialogTemplate.caption);
    auto* layout = new QVBoxLayout(this);
    // The box joins the layout only after the loop, so the buttons stand below the texts wherever
    // the template lists them.
    auto* buttons = new QDialogButtonBox;
    for (const DialogItem& item : dialogTemplate.items) {
        if (item.button) {
            auto* button = new QPushButton(item.text);
            button->setObjectName(QString::number(item.id));
            // The accept role makes the box emit accepted(), which closes the dialog through the
            // connection below.
            buttons->addButton(button,
                               item.id == kOk ? QDialogButtonBox::AcceptRole : QDialogButtonBox::ActionRole);
            if (item.id == kOk)
                button->setDefault(true);
            continue;
        }
        auto* label = new QLabel(item.text);
        label->setObjectName(QString::number(item.id));
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    ui::useDialogFrame(*this);
}

QWidget* TemplateDialog::Control(int id) const {
    return findChild<QWidget*>(QString::number(id));
}

// A snapshot, so the caller can replace controls while walking it.
std::vector<QWidget*> TemplateDialog::Controls() const {
    std::vector<QWidget*> controls;
    for (QWidget* child : findChildren<QWidget*>())
        if (!child->objectName().isEmpty() &&
            (qobject_cast<QLabel*>(child) || qobject_cast<QPushButton*>(child)))
            controls.push_back(child);
    return controls;
}

void TemplateDialog::ReplaceControl(QWidget* control, QWidget* replacement) {
    replacement->setFont(control->font());
    // replaceWidget() returns the old layout item, which the caller owns; the old control itself
    // lives on, hidden.
    if (QLayout* layout = control->parentWidget()->layout())
        delete layout->replaceWidget(control, replacement);
    control->hide();
    // Without its name the old control is no longer found by Control() or Controls().
    control->setObjectName({});
}

int TemplateDialog::Run() {
    return int(platform::CurrentUserInteraction().RunDialog({this, m_templateId}));
}

DialogTemplate CSupportDialog::ShippedTemplate() {
    return {kTemplate,
            platform::LoadText(res::IDS_SUPPORT_CAPTION),
            {{1401, platform::LoadText(res::IDS_SUPPORT_INTRO)},
             {1402, DefaultSupportRecipient()},
             {1403, QStringLiteral("www.quenmark.example")},
             {1404, QStringLiteral("www.quenmark.example/forum")},
             {kOk, QStringLiteral("OK"), true}}};
}

CSupportDialog::CSupportDialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : TemplateDialog(dialogTemplate, parent) {
    // Each contact text becomes a link: one mail address, and at most two web addresses.
    bool mail = false;
    int web = 0;
    for (QWidget* child : Controls()) {
        if (int(mail) + web >= kMostLinks)
            break;
        const QString text = ControlText(child);
        if (text.contains(QLatin1String(kAnchor), Qt::CaseInsensitive))
            continue;
        if (!mail && text.contains(QLatin1Char('@'))) {
            ReplaceControl(child, CreateLinkControl(kMailLinkId, QStringLiteral("mailto:") + text, text));
            mail = true;
        } else if (web < kMostWebLinks && text.contains(QLatin1String("www."))) {
            ReplaceControl(child, CreateLinkControl(kWebLinkId, QStringLiteral("http://") + text, text));
            ++web;
        }
    }
}
