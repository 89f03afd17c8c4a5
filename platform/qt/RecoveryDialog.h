#pragma once
// The dialog that offers back the unsaved changes of an earlier run: one row a
// document, and Recover (the default button), Discard and Later. Set up apart
// from showing it, so that tests can look at it without waiting.

#include "Dialogs.h"

#include <QDialog>

#include <vector>

class QTreeWidget;

class RecoveryDialog final : public QDialog {
public:
    RecoveryDialog(const std::vector<RecoverableDocument>& documents, QWidget* parent);

    // The button pressed; Later while none was (and when the dialog was closed).
    RecoveryAnswer Answer() const { return answer_; }
    const QTreeWidget& List() const { return *list_; }

    // A last change as the list shows it.
    static QString ShownTime(const QDateTime& time);

private:
    QTreeWidget* list_;
    RecoveryAnswer answer_ = RecoveryAnswer::Later;
};
