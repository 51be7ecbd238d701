#pragma once
// FilterBar: the criteria above a document list — a date range and the text criteria of the
// document's settings — with an apply button that hands them to the list's filter and a clear
// button that empties them first. Return in any criterion applies them as the button does. An
// empty criterion does not restrict.

#include "DocumentSettings.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QComboBox;

namespace store {
class Dataset;
class AccountSetData;
} // namespace store

namespace components {
class DateBox;
}

namespace documents {

class FilterBar final : public QWidget {
    Q_OBJECT
public:
    FilterBar(store::AccountSetData &data, const DocumentSettings &settings, QWidget *parent = nullptr);
    // A filter bar put first in WINDOW's column (its vertical layout) that runs APPLIED when it is
    // applied: how a list window beside the documents (deductions, the operation log) filters.
    static FilterBar *atTopOf(QWidget *window, store::AccountSetData &data, const DocumentSettings &settings,
                              const std::function<void()> &applied);

    // Puts the criteria into LIST's filter; they apply when it is next read.
    void applyTo(store::Dataset &list) const;
    void clear();

signals:
    void applied(); // apply or clear was pressed, or Return in a criterion

private:
    components::DateBox *m_from;
    components::DateBox *m_to;
    QHash<QString, QComboBox *> m_criteria; // column -> its control
};

} // namespace documents
