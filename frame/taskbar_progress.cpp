#include "frame/taskbar_progress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

#include <algorithm>

namespace {

// The launcher entry signal: the program's desktop entry and the properties that change.
class LauncherEntryProgress : public TaskbarProgress {
public:
    void SetState(State state) override {
        // The launcher entry knows no indeterminate progress: it shows an empty bar.
        Send({{QStringLiteral("progress-visible"), state != State::None}, {QStringLiteral("progress"), 0.0}});
    }
    void SetValue(int done, int total) override {
        const double share = total > 0 ? std::clamp(double(done) / total, 0.0, 1.0) : 0.0;
        Send({{QStringLiteral("progress-visible"), true}, {QStringLiteral("progress"), share}});
    }

private:
    static void Send(const QVariantMap& properties) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/com/canonical/unity/launcherentry/ostrel"),
            QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
        signal << QStringLiteral("application://ostrel.desktop") << properties;
        QDBusConnection::sessionBus().send(signal);
    }
};

} // namespace

std::unique_ptr<TaskbarProgress> CreateLauncherEntryProgress() {
    if (!QDBusConnection::sessionBus().isConnected())
        return nullptr;
    return std::make_unique<LauncherEntryProgress>();
}
