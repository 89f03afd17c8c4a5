#pragma once
// A bar across the top of a document window: it tells what happened to the
// document's file and offers what can be done about it.

#include <QFrame>

#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;

class ChangeBar : public QFrame {
public:
    struct Choice {
        QString caption;
        std::function<void()> action; // may be empty: the click only hides the bar
    };

    // Hidden until something is offered.
    explicit ChangeBar(QWidget* parent);

    QString Text() const;
    // Shows `text` with a button for each of `choices`, in place of what the
    // bar showed before; a click hides the bar first, then acts.
    void Offer(const QString& text, std::vector<Choice> choices);

private:
    QLabel* text_;
    QHBoxLayout* layout_;
};
