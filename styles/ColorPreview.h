#pragma once
// A patch that shows one colour value over its whole area.

#include "Color.h"

#include <QWidget>

class ColorPreview : public QWidget {
public:
    explicit ColorPreview(QWidget* parent = nullptr);

    TColor Color() const { return color_; }
    void SetColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor color_ = clWhite;
};
