#pragma once
// The workspace tree's tip: a click on the tip of a clipped node reaches the tree as a click on
// the node, so the tip never swallows a selection.

#include "platform/ui/list_tip.h"

class CWSGListTip : public ui::ListTip {
public:
    using ListTip::ListTip;

protected:
    void OnLButtonDown(const QPoint& tipPoint, Qt::KeyboardModifiers modifiers) override;
};
