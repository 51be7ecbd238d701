#pragma once
// ReturnApplies: Return (or Enter) in any of the criteria controls it watches applies them, as a
// click on the window's apply button does ("查询", "执行查询"). What is being typed into a date or
// lookup box is taken first: a refusal is told and the box keeps the focus, nothing is applied.
// An open drop-down takes Return as the choice of its entry.

#include <QObject>
#include <QPointer>
#include <QVector>

#include <functional>

class QWidget;

namespace components {

class ReturnApplies final : public QObject {
public:
    ReturnApplies(std::function<void()> apply, QObject *parent);
    // CONTROL and the editors inside it (a combo box's line edit, a lookup's box).
    void watch(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_apply;
    QVector<QPointer<QWidget>> m_controls;
};

} // namespace components
