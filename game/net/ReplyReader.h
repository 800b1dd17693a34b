#pragma once
// Reads one server reply into plain values before anything acts on it. A received frame reads
// zeros past its end, so a reply cut short, or one whose count claims more rows than it holds,
// would otherwise be acted on half-read. The reader marks the reply refused at the first field
// that does not lie wholly inside the frame (or that a check refuses) and reads nothing after
// it; a handler reads the whole reply, looks at ok() once, and only then changes what is shown
// or stored.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/net/corrow/CPacket.h"

class ReplyReader {
 public:
  explicit ReplyReader(Corrow::CPacket& msg) : msg_(msg) {}

  std::uint8_t Byte() { return Fixed<std::uint8_t>(); }
  std::int16_t Int16() { return Fixed<std::int16_t>(); }
  std::int32_t Int32() { return Fixed<std::int32_t>(); }
  float Float() { return Fixed<float>(); }
  double Double() { return Fixed<double>(); }
  std::string String();

  // A row count read before its rows, each row at least `minRowBytes` long. False (and the
  // reply refused) when the rest of the frame cannot hold that many rows; a count of 0 or less
  // is no rows.
  bool RowsFit(std::int64_t count, int minRowBytes);

  // Refuses the reply for a field that is there but unusable.
  void Refuse(std::string why);
  bool ok() const { return problem_.empty(); }
  const std::string& problem() const { return problem_; }
  // The one log line of a refused reply: `what` names the client and the reply. Every such
  // line ends with kRefusedMark.
  void LogRefused(std::string_view what) const { LogRefused(what, problem_); }
  static void LogRefused(std::string_view what, std::string_view why);
  static constexpr std::string_view kRefusedMark = "; nothing changes";

 private:
  template <class T>
  T Fixed() {
    if (!ok()) return T{};
    if (msg_.unread_bytes() < static_cast<int>(sizeof(T))) {
      RunsPastFrame(static_cast<int>(sizeof(T)));
      return T{};
    }
    T value;
    if constexpr (sizeof(T) == 1) value = static_cast<T>(msg_.pop_byte());
    else if constexpr (std::is_same_v<T, std::int16_t>) value = msg_.pop_int16();
    else if constexpr (std::is_same_v<T, std::int32_t>) value = msg_.pop_int32();
    else if constexpr (std::is_same_v<T, float>) value = msg_.pop_float();
    else value = msg_.pop_double();
    return value;
  }
  void RunsPastFrame(int bytes);

  Corrow::CPacket& msg_;
  std::string problem_;
};
