#pragma once
// The update object of one command id: handlers set what the control should show; the caller
// then applies it to the control.

#include <QString>

#include <optional>

namespace ui {

class CommandUpdate {
public:
    explicit CommandUpdate(unsigned id) : id_(id) {}
    virtual ~CommandUpdate() = default;

    unsigned id() const { return id_; }

    void enable(bool on = true) {
        enabled_ = on;
        enableSet_ = true;
    }
    void setCheck(int state = 1) { check_ = state; } // 0 clear, 1 checked, 2 indeterminate
    void setRadio(bool on = true) { radio_ = on; }
    void setText(const QString& text) { text_ = text; }
    // The menu's default (bold) entry.
    void setDefault(bool on = true) { default_ = on; }
    bool isDefault() const { return default_; }

    bool enableSet() const { return enableSet_; }
    bool enabled() const { return enabled_; }
    std::optional<int> check() const { return check_; }
    std::optional<bool> radio() const { return radio_; }
    const std::optional<QString>& text() const { return text_; }

    // Where the control stands: a menu entry (and whether it opens a submenu), or a bar control.
    bool inMenu = false;
    bool isSubmenu = false;
    QString currentText; // the entry's text as it stands before the update

private:
    unsigned id_;
    bool enabled_ = true;
    bool enableSet_ = false;
    std::optional<int> check_;
    std::optional<bool> radio_;
    std::optional<QString> text_;
    bool default_ = false;
};

} // namespace ui
