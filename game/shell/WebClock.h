#pragma once
// One reading of the web clock: an HTTPS GET of the clock address whose only useful part is the
// "Date" header of the reply. The completion hands the header text over through the request's
// own state (text first, then the done flag with release ordering); the main thread polls the
// flag once per frame with acquire ordering and only then reads the text. The completion
// touches nothing else, so it may run on any thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class WebClockRequest {
 public:
  enum class Status : int { Waiting = 0, Done = 1, Failed = 2 };

  // Sends the request to the clock address of the current settings. Never fails by itself: a
  // refused address or a missing setting completes as Failed at the next poll.
  static std::shared_ptr<WebClockRequest> Send();

  // Acquire read of the flag: once this is not Waiting, dateText() and failure() are complete.
  Status status() const { return static_cast<Status>(status_.load(std::memory_order_acquire)); }
  bool finished() const { return status() != Status::Waiting; }
  const std::string& dateText() const { return dateText_; }
  const std::string& failure() const { return failure_; }

  // The reading as UTC seconds: nullopt while waiting, after a failure, or when the header does
  // not read as a date and time.
  std::optional<std::int64_t> UtcSeconds() const;

  // Called by the completion; text first, then the flag (release).
  void Complete(std::string dateText);
  void Fail(std::string why);

 private:
  std::string dateText_;
  std::string failure_;
  std::atomic<int> status_{static_cast<int>(Status::Waiting)};
};

// The clock keeps UTC seconds in the store, so neither a change of the device's time zone nor of
// its culture can skew or break the span between two readings. The day of the month is taken in
// the process's local time zone (TZ).
int LocalDayOfMonth(std::int64_t utcSeconds);
// "HH : mm" of the device's local time, 24-hour, two digits each.
std::string LocalClockText(std::int64_t utcSeconds);
// The device clock, in UTC seconds (the power-save clock only: offline time never uses it).
std::int64_t DeviceUtcSeconds();
