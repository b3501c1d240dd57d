#include "Platform/Analytics/EventLog.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "Engine/Device/Device.h"
#include "Engine/Log/Debug.h"
#include "Engine/Loop/DeliverySchedule.h"
#include "Engine/Resources/Settings.h"
#include "Platform/Common/Secrets.h"

namespace Platform {

namespace {
// The writer is woken early once this many events wait, so a burst does not grow the buffer.
constexpr std::size_t kWakeBatch = 512;

nlohmann::ordered_json FieldsJson(const std::vector<EventField>& fields) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const EventField& f : fields) {
        nlohmann::ordered_json field;
        field["name"] = Secrets::Redact(f.Name);
        field["type"] = FieldTypeName(f.Value);
        std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    field["value"] = Secrets::Redact(v);
                else
                    field["value"] = v;
            },
            f.Value);
        list.push_back(std::move(field));
    }
    return list;
}

}  // namespace

std::string_view FieldTypeName(const FieldValue& value) {
    switch (value.index()) {
        case 0:
            return "int";
        case 1:
            return "double";
        case 2:
            return "string";
        default:
            return "bool";
    }
}

EventLog::EventLog(std::string_view fileName, std::shared_ptr<Engine::DeliverySchedule> schedule)
    : _file(Engine::Paths::PersistentDataPath() / "logs" / fileName),
      _schedule(std::move(schedule)),
      _flushSeconds(Engine::Settings::GetDouble("Platform.Analytics.FlushSeconds", 0.5)) {
    if (!(_flushSeconds > 0.0))
        _flushSeconds = 0.5;
    _buffer.reserve(kWakeBatch);
    _writer = std::thread([this] { RunWriter(); });
}

EventLog::~EventLog() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _writer.join();
    if (_out)
        std::fclose(_out);
}

void EventLog::Append(std::string call, std::string name, std::vector<EventField> fields,
                      std::vector<EventField> options) {
    const double time = _schedule ? _schedule->Now() : 0.0;
    bool wake = false;
    {
        std::lock_guard lock(_mutex);
        LoggedEvent& e =
            _buffer.emplace_back(LoggedEvent{++_sequence, time, std::move(call), std::move(name),
                                             std::move(fields), std::move(options)});
        if (_recording)
            _recorded.push_back(e);
        wake = _buffer.size() == kWakeBatch;
    }
    if (wake)
        _wake.notify_one();
}

void EventLog::Flush() {
    std::unique_lock lock(_mutex);
    const std::uint64_t ticket = ++_flushRequested;
    _wake.notify_one();
    _flushed.wait(lock, [&] { return _flushDone >= ticket; });
}

void EventLog::SetRecording(bool on) {
    std::lock_guard lock(_mutex);
    _recording = on;
    if (!on)
        _recorded.clear();
}

std::vector<LoggedEvent> EventLog::Recorded() const {
    std::lock_guard lock(_mutex);
    return _recorded;
}

std::string EventLog::ToJsonLine(const LoggedEvent& event) {
    nlohmann::ordered_json line;
    line["seq"] = event.Sequence;
    line["time"] = std::round(event.Time * 1000.0) / 1000.0;
    line["call"] = Secrets::Redact(event.Call);
    line["name"] = Secrets::Redact(event.Name);
    line["fields"] = FieldsJson(event.Fields);
    if (!event.Options.empty())
        line["options"] = FieldsJson(event.Options);
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void EventLog::RunWriter() {
    std::vector<LoggedEvent> batch;
    batch.reserve(kWakeBatch);
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait_for(lock, std::chrono::duration<double>(_flushSeconds), [this] {
            return _stopping || _flushRequested > _flushDone || _buffer.size() >= kWakeBatch;
        });
        const std::uint64_t requested = _flushRequested;
        const bool stopping = _stopping;
        batch.swap(_buffer);
        lock.unlock();
        if (!batch.empty())
            WriteBatch(batch);
        batch.clear();
        lock.lock();
        _flushDone = requested;
        _flushed.notify_all();
        if (stopping && _buffer.empty())
            return;
    }
}

void EventLog::WriteBatch(const std::vector<LoggedEvent>& batch) {
    if (_failed)
        return;
    if (!_opened) {
        _opened = true;
        std::error_code ec;
        std::filesystem::create_directories(_file.parent_path(), ec);
        _out = std::fopen(_file.c_str(), "ab");
        if (!_out) {
            _failed = true;
            Engine::Debug::LogWarning("Event log " + _file.string() + " cannot be written (" +
                                      std::strerror(errno) + "); its events are not kept");
            return;
        }
    }
    std::string text;
    for (const LoggedEvent& e : batch) {
        text += ToJsonLine(e);
        text += '\n';
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), _out) == text.size();
    if (!written || std::fflush(_out) != 0) {
        _failed = true;
        Engine::Debug::LogWarning("Event log " + _file.string() + " could not be written (" +
                                  std::strerror(errno) + "); its later events are not kept");
    }
}

}  // namespace Platform
