#include "ChangeBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ChangeBar::ChangeBar(QWidget* parent)
    : QFrame(parent)
    , text_(new QLabel(this))
    , layout_(new QHBoxLayout(this))
{
    // The colours of tool tips: set apart from the text, yet the theme's own.
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    text_->setWordWrap(true);
    layout_->setContentsMargins(6, 3, 6, 3);
    layout_->addWidget(text_, 1);
    hide();
}

QString ChangeBar::Text() const { return text_->text(); }

void ChangeBar::Offer(const QString& text, std::vector<Choice> choices)
{
    // Later: an offer may come from the click of one of these buttons.
    for (QPushButton* old : findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    text_->setText(text);
    for (Choice& choice : choices) {
        auto* button = new QPushButton(choice.caption, this);
        connect(button, &QPushButton::clicked, this, [this, action = std::move(choice.action)] {
            hide();
            if (action)
                action();
        });
        layout_->addWidget(button);
    }
    show();
}
