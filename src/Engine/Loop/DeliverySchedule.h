#pragma once
// Deliveries from outside services: work that a service stand-in wants run on its worker thread
// after a latency, as a real SDK reports events from its own thread.
//
// With a system clock the worker runs each delivery when its real time has come. With a simulated
// clock nothing runs by itself: at the start of every frame the world calls DeliverDue(), which
// hands every delivery that is due to the worker and waits until the worker has run them. Events
// still cross threads, yet a run on a simulated clock is repeatable: deliveries run one at a time
// in the order of their due time, and in the order they were posted when due at the same time.
//
// Deliveries are posted through channels; the deliveries of one channel keep the order in which
// they were posted (a later one is never due before an earlier one). Post may be called from any
// thread, also from inside a delivery. A delivery posted with no latency from inside a delivery is
// run in the same hand-over, so a delivery must not keep re-posting itself without a latency.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "Engine/Time/Clock.h"

namespace Engine {

class DeliverySchedule;

// A source of deliveries whose order is kept. Cheap to copy; copies share the order.
class DeliveryChannel {
public:
    DeliveryChannel() = default;
    // Runs work on the delivery worker thread once latencySeconds of real time have passed (no
    // sooner than the channel's earlier deliveries). Dropped when the schedule has been shut down.
    void Post(double latencySeconds, std::function<void()> work) const;
    // Real time of the schedule (see DeliverySchedule::Now); 0 for a channel without schedule.
    double Now() const;
    bool Valid() const { return _schedule != nullptr; }

private:
    friend class DeliverySchedule;
    struct Order {
        double LastDue = 0.0;
    };
    std::shared_ptr<DeliverySchedule> _schedule;
    std::shared_ptr<Order> _order;
};

class DeliverySchedule : public std::enable_shared_from_this<DeliverySchedule> {
public:
    // The clock must outlive the schedule or its Shutdown(). A clock that is not simulated must be
    // safe to read from any thread (the system clock is).
    explicit DeliverySchedule(const Clock& clock);
    ~DeliverySchedule();
    DeliverySchedule(const DeliverySchedule&) = delete;
    DeliverySchedule& operator=(const DeliverySchedule&) = delete;

    DeliveryChannel OpenChannel();

    // Main thread, once a frame right after the frame's time has been taken. Simulated clock: runs
    // every due delivery on the worker and returns when they have run. System clock: nothing.
    void DeliverDue();
    // Real time as the schedule sees it, from any thread: the time of the last DeliverDue (or of
    // construction) on a simulated clock, the clock's present time otherwise.
    double Now() const;
    std::size_t Pending() const;
    bool IsSimulated() const { return _simulated; }
    // Stops the worker and drops every pending delivery; later posts are dropped too. A delivery
    // that is running is finished first. Not from inside a delivery. The owner calls it before it
    // lets go of the schedule, so that the worker never ends up holding the last reference.
    void Shutdown();

private:
    friend class DeliveryChannel;
    struct Delivery {
        double Due;
        std::uint64_t Sequence;
        std::function<void()> Work;
    };
    struct Later {
        bool operator()(const Delivery& a, const Delivery& b) const {
            return a.Due != b.Due ? a.Due > b.Due : a.Sequence > b.Sequence;
        }
    };

    void Enqueue(DeliveryChannel::Order& order, double latency, std::function<void()> work);
    double NowLocked() const;
    bool HasDueLocked(double until) const;
    void RunWorker();
    void RunOne(std::unique_lock<std::mutex>& lock);

    const Clock* _clock;
    const bool _simulated;
    mutable std::mutex _mutex;
    std::condition_variable _workerWake;
    std::condition_variable _handedBack;
    std::priority_queue<Delivery, std::vector<Delivery>, Later> _queue;
    std::uint64_t _sequence = 0;
    double _frameNow = 0.0;    // simulated: the time handed to the worker
    bool _handedOver = false;  // simulated: the worker is running due deliveries
    bool _stopped = false;
    std::thread _worker;  // started with the first delivery
};

}  // namespace Engine
