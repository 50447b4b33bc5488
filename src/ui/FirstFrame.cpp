#include "ui/FirstFrame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <deque>

namespace {

const QLatin1String kQueueName("FirstFrameQueue");

// The work waiting on a window for its first paint. After it, the event loop
// runs one piece a turn, once the frame is flushed; the queue goes when it is
// empty.
class FirstFrameQueue final : public QObject {
public:
    explicit FirstFrameQueue(QWidget* window) : QObject(window), Window(window) {
        setObjectName(kQueueName);
        window->installEventFilter(this);
    }

    void add(std::function<void()> work) { Work.push_back(std::move(work)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == Window && event->type() == QEvent::Paint) {
            Window->removeEventFilter(this);
            runNextLater();
        }
        return false;
    }

private:
    void runNextLater() {
        QTimer::singleShot(0, this, [this] {
            if (Work.empty()) {
                deleteLater();
                return;
            }
            const std::function<void()> next = std::move(Work.front());
            Work.pop_front();
            next();
            runNextLater();
        });
    }

    QWidget* Window;
    std::deque<std::function<void()>> Work;
};

} // namespace

void AfterFirstFrame(QWidget* window, std::function<void()> work) {
    auto* queue = static_cast<FirstFrameQueue*>(
        window->findChild<QObject*>(kQueueName, Qt::FindDirectChildrenOnly));
    if (!queue)
        queue = new FirstFrameQueue(window);
    queue->add(std::move(work));
}
