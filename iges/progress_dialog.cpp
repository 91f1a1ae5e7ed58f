/*
 * Shows two labelled Qt progress bars in a program without an event loop. Show makes the
 * application object if there is none, builds the window and stores it in window_ once it is
 * complete. The range and position calls pass on to one of its bars, or a null bar while there is
 * no window, which the helpers ignore.
 */
#include "progress_dialog.h"

#include "resource_ids.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cstdlib>

namespace iges {

namespace {

// Must be asked before a QApplication is made, because Qt aborts the program when it cannot open a
// display. A variable that is set but empty counts as missing.
bool displayAvailable() {
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(variable); value && *value)
            return true;
    return false;
}

// The translator has no event loop: the application object is made when the window first is.
bool ensureApplication() {
    if (QApplication::instance())
        return true;
    if (!displayAvailable())
        return false;
    // QApplication keeps referring to argc and argv, so they are statics made before it and
    // outlive it.
    static int argc = 1;
    static char name[] = "zriges";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return true;
}

// No event loop runs while the translator works, so every change is painted at once.
void paintNow(QWidget* widget) {
    widget->repaint();
    // Mouse and key events stay queued, so they are not handled in the middle of the translation.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void setRange(QProgressBar* bar, int count) {
    // A count of 0 is passed on, and Qt then shows a busy bar without a percentage; a negative
    // count leaves the range as it was.
    if (bar && count >= 0)
        bar->setRange(0, count);
}

void setPosition(QProgressBar* bar, int position) {
    if (!bar)
        return;
    bar->setValue(position);
    paintNow(bar);
}

} // namespace

// The bars belong to the dialog, which takes them over through its layout, so these pointers are
// not deleted here.
struct ProgressDialog::Window {
    QDialog dialog;
    QProgressBar* fileBar = nullptr;
    QProgressBar* entityBar = nullptr;
};

ProgressDialog::ProgressDialog(const ResourceModule& texts) : texts_(texts) {}

// Defined where Window is complete, which unique_ptr needs to delete it.
ProgressDialog::~ProgressDialog() = default;

int ProgressDialog::Show() {
    if (window_)
        return 1;
    if (!ensureApplication())
        return 0;
    auto window = std::make_unique<Window>();
    window->dialog.setObjectName(QString::number(IDD_PROGRESS));
    window->dialog.setWindowTitle(QString::fromStdString(texts_.Text(IDD_PROGRESS)));
    auto* layout = new QVBoxLayout(&window->dialog);
    const auto addBar = [&](int id) {
        layout->addWidget(new QLabel(QString::fromStdString(texts_.Text(id))));
        auto* bar = new QProgressBar;
        bar->setObjectName(QString::number(id));
        bar->setMinimumWidth(320);
        layout->addWidget(bar);
        return bar;
    };
    window->fileBar = addBar(IDC_PROGRESS_FILE);
    window->entityBar = addBar(IDC_PROGRESS_ENTITIES);
    window->dialog.show();
    paintNow(&window->dialog);
    window_ = std::move(window);
    return 1;
}

void ProgressDialog::SetFileRange(int count) {
    setRange(window_ ? window_->fileBar : nullptr, count);
}
void ProgressDialog::SetEntityRange(int count) {
    setRange(window_ ? window_->entityBar : nullptr, count);
}
void ProgressDialog::SetFilePos(int position) {
    setPosition(window_ ? window_->fileBar : nullptr, position);
}
void ProgressDialog::SetEntityPos(int position) {
    setPosition(window_ ? window_->entityBar : nullptr, position);
}

} // namespace iges
