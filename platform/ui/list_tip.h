#pragma once
// The tip of an item view: an item whose text the view clips shows its whole text in a tip laid
// over it while the mouse rests on it. Input on the tip goes to its handlers; the owner's view
// sees none of it unless a handler passes it on.

#include <QObject>
#include <QPoint>
#include <QPointer>

class QAbstractItemView;
class QLabel;

namespace ui {

class ListTip : public QObject {
public:
    // Watches the view's mouse; the tip goes with the view.
    explicit ListTip(QAbstractItemView* view);
    ~ListTip() override;

    bool isShown() const;
    QString shownText() const;
    QLabel* tipWidget() const { return tip_; }
    QAbstractItemView* owner() const { return view_; }
    void hide();

protected:
    // A left button pressed on the tip at a point of the tip; the tip hides.
    virtual void OnLButtonDown(const QPoint& tipPoint, Qt::KeyboardModifiers modifiers);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowFor(const QPoint& viewportPoint);

    QPointer<QAbstractItemView> view_;
    QLabel* tip_ = nullptr;
};

} // namespace ui
