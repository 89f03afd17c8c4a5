#pragma once
// Waits, on the event loop, for the end of a paint of an editor that shows
// what the caller waits for. It watches every editor of the application, so
// that a paint inside an opening (a loop of its own) is seen too.

#include <QObject>

#include <chrono>
#include <functional>

class TCustomEditor;

class PaintWatch : public QObject {
public:
    PaintWatch();
    ~PaintWatch() override;
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    // What the paint of an editor is waited for to show, asked as it begins.
    using Shows = std::function<bool(const TCustomEditor& painted)>;

    // Runs `action`, then the event loop until a paint of an editor that began
    // when `shows` held for it has ended. False when none ended within kPatience.
    bool PaintAfter(const std::function<void()>& action, const Shows& shows);
    // When the paint the last PaintAfter waited for ended.
    std::chrono::steady_clock::time_point PaintedAt() const { return paintedAt_; }

    static constexpr std::chrono::minutes kPatience { 2 };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Shows shows_;
    bool painted_ = false;
    bool painting_ = false; // the paint is being handed on by the filter
    std::chrono::steady_clock::time_point paintedAt_;
    std::function<void()> quit_;
};
