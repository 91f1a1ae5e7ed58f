// The profile commands: reset all settings (1060), the profiles page of the Customize sheet (1061) and switch
// to one of the first ten saved profiles (1190-1199).
#include "app/app_command_handlers.h"
#include "app/app_command_ids.h"
#include "app/vek32_app.h"
#include "frame/customize_sheet.h"
#include "frame/main_frame.h"
#include "kernel_api/messages.h"
#include "kernel_api/profiles.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/wait_cursor.h"

#include <functional>

namespace {

using Manager = OstrelProfileManager;

enum : unsigned { kResetFailed = 41010, kResetDone = 41011, kAskResetAll = 41012, kApplyFailed = 41013 };
enum : unsigned { kNotLoaded = 41014, kNoSuchItem = 31015, kDamagedItem = 31016 };
constexpr int kSwitchCount = 10;

using ui::WaitCursor;

void CancelAllCommands() {
    if (CVek32App* app = GetVek32App())
        app->CancelAllCommands(nullptr);
}

void IdlePass() {
    // Runs the idle work at once, so that after a reset it is done before the result box appears.
    if (CVek32App* app = GetVek32App())
        app->OnIdle(0);
}

// Every bar of the main frame that holds a control of that id, popups included.
void ForEachBarWith(unsigned id, const std::function<void(ui::CommandBar&)>& visit) {
    CVek32App* app = GetVek32App();
    CMainFrame* frame = app ? app->MainFrame() : nullptr;
    ui::CommandBars* bars = frame ? frame->commandBars() : nullptr;
    // No application, no frame or no bars: nothing is visited.
    if (!bars)
        return;
    // A std::function rather than a plain lambda, because the walk calls itself for each popup.
    std::function<void(ui::CommandBar&)> walk = [&](ui::CommandBar& bar) {
        // The visitor runs before the controls are walked and may add some; controlCount() is read
        // anew on each turn, so the added ones are walked too.
        if (bar.findControl(id))
            visit(bar);
        for (int n = 0; n < bar.controlCount(); ++n)
            if (ui::CommandBar* popup = bar.control(n)->popupBar())
                walk(*popup);
    };
    for (ui::CommandBar* bar : bars->bars())
        walk(*bar);
}

// "&1 name" ... "&9 name", "1&0 name".
QString SwitchCaption(int index, const QString& profile) {
    // The tenth entry takes 0 as its mnemonic, since &1 already belongs to the first.
    const QString number = index == 9 ? QStringLiteral("1&0") : u'&' + QString::number(index + 1);
    return number + u' ' + profile;
}

int IndexOf(const ui::CommandBar& bar, unsigned id) {
    for (int n = 0; n < bar.controlCount(); ++n)
        if (bar.control(n)->id() == id)
            return n;
    return -1;
}

} // namespace

namespace app_cmd {

void FillSwitchCommands(ui::CommandBar& bar, const QStringList& profiles) {
    for (int i = 0; i < kSwitchCount; ++i) {
        // The ten ids follow one another from ID_PROFILE_1, which also makes id - 1 the entry
        // before this one.
        const unsigned id = cmd::ID_PROFILE_1 + unsigned(i);
        // For a missing entry, a predecessor at position 5 gives position 6. If IndexOf finds
        // none, -1 + 1 gives 0, the front of the bar.
        ui::Control* control = bar.findControl(id);
        // A missing one goes right after the one before it, so the ten keep their order.
        if (!control)
            control = bar.addControl(ui::ControlType::Button, id, IndexOf(bar, id - 1) + 1);
        // Surplus entries are hidden, not removed: with three profiles, entries 3 to 9 stay on the
        // bar for a later, longer list.
        control->setVisible(i < profiles.size());
        if (i < profiles.size())
            control->setCaption(SwitchCaption(i, profiles[i]));
    }
    if (ui::Control* reset = bar.findControl(cmd::ID_PROFILE_DEFAULT))
        reset->setBeginGroup(!profiles.isEmpty());
}

int OnRestoreDefaultProfile(long) {
    // Running commands are cancelled before the question, so they stay cancelled even if the user
    // answers No.
    CancelAllCommands();
    platform::MessageBoxRequest question;
    question.text = platform::LoadText(kAskResetAll);
    question.caption = platform::ProgramTitle();
    question.buttons = platform::MessageButtons::YesNo;
    question.icon = platform::MessageIcon::Question;
    question.defaultButton = 1;
    if (platform::CurrentUserInteraction().MessageBox(question) != platform::DialogResult::Yes)
        return 0;
    const QString current = Manager::GetDefaultProfileName();
    // The current profile must still be in the list, compared without regard to case; otherwise
    // the command ends with 0 and no message.
    if (!Manager::GetProfiles(false).contains(current, Qt::CaseInsensitive))
        return 0;
    bool failed = false;
    {
        // The inner braces end the wait cursor before the idle pass and the result box.
        WaitCursor wait;
        QStringList names;
        for (OstrelProfileItem* item : Manager::Items())
            names << item->GetRegistryName();
        failed = !Manager::DeleteItems(current, names);
        // RestoreDefaults stands on the left of the || on purpose: after a first failure the
        // remaining items are still reset. The other way round, they would be skipped.
        for (OstrelProfileItem* item : Manager::Items())
            failed = !item->RestoreDefaults() || failed;
    }
    IdlePass();
    platform::ShowMessageBox(platform::LoadText(failed ? kResetFailed : kResetDone), QString(),
                             platform::MessageButtons::Ok,
                             failed ? platform::MessageIcon::Error : platform::MessageIcon::Information);
    return failed ? 0 : 1;
}

int OnCustomizeProfiles(long) {
    // The sheet opens on the profiles page, whichever pages come before it.
    CZRCustomizeSheet::SetRememberedPage(CustomizePageSlot::Profiles);
    // Posted, so the sheet opens after this handler has returned; the remembered page must be set
    // by then.
    if (ui::Window* main = ui::mainWindow())
        main->post(ui::msg::Command, cmd::ID_CUSTOMIZE, 0);
    return 1;
}

int SwitchToProfile(int index) {
    // Asks for the same list that OnUpdateSwitchProfile builds the captions from, so index 0 is
    // the profile shown as "&1". An index outside the list gives 0 before anything is cancelled.
    const QStringList profiles = Manager::GetProfiles(true);
    if (index < 0 || index >= profiles.size())
        return 0;
    CancelAllCommands();
    const QString profile = profiles[index];
    QString text = platform::LoadText(kNotLoaded) + QStringLiteral(":\n");
    bool anyLine = false;
    {
        WaitCursor wait;
        // The chosen profile is copied over the default one before the items load their state; if
        // the copy fails, no item is loaded.
        if (!Manager::CopyProfile(profile, Manager::GetDefaultProfileName())) {
            platform::ShowMessageBox(platform::LoadText(kApplyFailed), QString(),
                                     platform::MessageButtons::Ok, platform::MessageIcon::Error);
            return 0;
        }
        for (const Manager::SubKey& subKey : Manager::GetProfileSubKeys(profile)) {
            QString line;
            // A result of 0 adds no line, 2 adds the name with the damaged-item text, and any
            // other value the name alone. A subkey without an item is listed too, and the loop
            // goes on in each case.
            if (!subKey.item)
                line = subKey.name + QStringLiteral(" - ") + ZRGetMessage(kNoSuchItem);
            else if (const int result = subKey.item->LoadState(); result != 0)
                line = result == 2 ? subKey.name + QStringLiteral(" - ") + ZRGetMessage(kDamagedItem)
                                   : subKey.name;
            if (!line.isEmpty()) {
                text += line + u'\n';
                anyLine = true;
            }
        }
    }
    // The text starts with a heading and is never empty, hence the separate flag. Answering 0
    // undoes nothing: the profile copy and the items that did load remain in force.
    if (anyLine)
        platform::ShowMessageBox(text, QString(), platform::MessageButtons::Ok,
                                 platform::MessageIcon::Warning);
    return anyLine ? 0 : 1;
}

void OnUpdateSwitchProfile(CCmdUI* ui) {
    const QStringList profiles = Manager::GetProfiles(true);
    // Only the first entry's update refills the bars, so a round of updates over the ten commands
    // does it once per first entry instead of for each command.
    if (ui->id() == cmd::ID_PROFILE_1)
        ForEachBarWith(cmd::ID_PROFILE_1, [&](ui::CommandBar& bar) { FillSwitchCommands(bar, profiles); });
    // With three profiles the offsets 0 to 2 are enabled, and 3 and above are disabled.
    ui->enable(int(ui->id() - cmd::ID_PROFILE_1) < profiles.size());
}

} // namespace app_cmd
