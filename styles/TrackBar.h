#pragma once
// A horizontal slider that takes keys as a Windows track bar does: Up and
// Page Up move it left, Down and Page Down right; Left and Right as usual.

#include <QSlider>

class TrackBar : public QSlider {
public:
    explicit TrackBar(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
