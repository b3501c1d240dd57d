/*
 * Runs posted work on a single worker thread in order of due time. Enqueue computes the due time
 * and pushes the entry under _mutex, and the first one starts the worker. On a simulated clock the
 * worker sleeps until DeliverDue raises _handedOver, runs what is due at _frameNow and lowers the
 * flag to let the caller go on; otherwise it sleeps until the earliest due time by itself.
 * Shutdown sets _stopped, which ends both kinds of waiting.
 */
#include "Engine/Loop/DeliverySchedule.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "Engine/Log/Debug.h"

namespace Engine {

void DeliveryChannel::Post(double latencySeconds, std::function<void()> work) const {
    if (_schedule)
        _schedule->Enqueue(*_order, latencySeconds, std::move(work));
}

double DeliveryChannel::Now() const {
    return _schedule ? _schedule->Now() : 0.0;
}

DeliverySchedule::DeliverySchedule(const Clock& clock)
    : _clock(&clock), _simulated(clock.IsSimulated()), _frameNow(clock.Now()) {}

DeliverySchedule::~DeliverySchedule() {
    Shutdown();
}

DeliveryChannel DeliverySchedule::OpenChannel() {
    DeliveryChannel channel;
    // The channel shares ownership, so the schedule must itself be held by a shared_ptr; without
    // one, shared_from_this throws.
    channel._schedule = shared_from_this();
    channel._order = std::make_shared<DeliveryChannel::Order>();
    return channel;
}

double DeliverySchedule::NowLocked() const {
    return _simulated ? _frameNow : _clock->Now();
}

double DeliverySchedule::Now() const {
    std::lock_guard lock(_mutex);
    if (_stopped && !_simulated)
        return _frameNow;  // the clock may be gone
    return NowLocked();
}

std::size_t DeliverySchedule::Pending() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

void DeliverySchedule::Enqueue(DeliveryChannel::Order& order, double latency,
                               std::function<void()> work) {
    std::lock_guard lock(_mutex);
    if (_stopped || !work)
        return;
    // With LastDue 5.0, a post at 4.8 with latency 0.1 becomes due at 5.0 instead of 4.9; the
    // sequence number then settles the tie in posting order.
    const double due = std::max(NowLocked() + std::max(0.0, latency), order.LastDue);
    order.LastDue = due;
    _queue.push({due, _sequence++, std::move(work)});
    if (!_worker.joinable())
        _worker = std::thread([this] { RunWorker(); });
    if (!_simulated)
        _workerWake.notify_one();  // the earliest due time may have changed
}

bool DeliverySchedule::HasDueLocked(double until) const {
    return !_queue.empty() && _queue.top().Due <= until + 1e-9;  // sums of frame steps drift
}

void DeliverySchedule::DeliverDue() {
    if (!_simulated)
        return;
    std::unique_lock lock(_mutex);
    if (_stopped)
        return;
    _frameNow = _clock->Now();
    if (!HasDueLocked(_frameNow))
        return;  // the usual frame: no hand-over at all
    _handedOver = true;
    _workerWake.notify_one();
    // Waiting releases the mutex, which the worker needs. A shutdown ends the wait too.
    _handedBack.wait(lock, [this] { return !_handedOver || _stopped; });
}

void DeliverySchedule::RunOne(std::unique_lock<std::mutex>& lock) {
    // priority_queue::top is const: the work is moved out through a copy of the entry's slot.
    Delivery delivery = std::move(const_cast<Delivery&>(_queue.top()));
    // The move emptied only Work; Due and Sequence, which the heap compares, are still intact.
    _queue.pop();
    // Unlocked while the work runs, since it may post or ask for Now, and both take this mutex.
    lock.unlock();
    try {
        delivery.Work();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("A delivery of an outside service failed: ") + e.what());
    } catch (...) {
        Debug::LogError("A delivery of an outside service failed");
    }
    delivery.Work = nullptr;  // its captures are released before the lock is taken again
    lock.lock();
}

void DeliverySchedule::RunWorker() {
    std::unique_lock lock(_mutex);
    while (!_stopped) {
        if (_simulated) {
            _workerWake.wait(lock, [this] { return _handedOver || _stopped; });
            // _stopped is read again each time because RunOne lets go of the lock.
            while (!_stopped && HasDueLocked(_frameNow))
                RunOne(lock);
            _handedOver = false;
            _handedBack.notify_all();
            continue;
        }
        if (_queue.empty()) {
            _workerWake.wait(lock, [this] { return _stopped || !_queue.empty(); });
            continue;
        }
        const double wait = _queue.top().Due - _clock->Now();
        if (wait > 0) {
            _workerWake.wait_for(lock, std::chrono::duration<double>(wait));
            continue;  // woken early by a post or a stop: look again
        }
        RunOne(lock);
    }
}

void DeliverySchedule::Shutdown() {
    std::thread worker;
    decltype(_queue) dropped;  // destroyed outside the lock: captures may post (and are dropped)
    {
        std::lock_guard lock(_mutex);
        if (_stopped)
            return;
        // Keeps the last reading, from which Now answers once the clock may no longer be touched.
        if (!_simulated)
            _frameNow = _clock->Now();
        _stopped = true;
        dropped.swap(_queue);
        // Moved out so that the join happens without the lock, which the worker needs to leave its
        // loop.
        worker = std::move(_worker);
    }
    _workerWake.notify_all();
    _handedBack.notify_all();
    if (worker.joinable())
        worker.join();
}

}  // namespace Engine
