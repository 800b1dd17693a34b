/*
 * Holds the reader's checks for strings and row counts, and the recording and logging of a
 * refusal.
 */
#include "game/net/ReplyReader.h"

#include "base/Log.h"

std::string ReplyReader::String() {
  if (!ok()) return {};
  if (msg_.unread_bytes() < 2) {
    RunsPastFrame(2);
    return {};
  }
  // The two length bytes are present, but the text they announce may still overrun the frame; that
  // exception becomes a refusal.
  try {
    return msg_.pop_string();
  } catch (const Corrow::PacketReadError& error) {
    Refuse(error.what());
    return {};
  }
}

bool ReplyReader::RowsFit(std::int64_t count, int minRowBytes) {
  if (!ok()) return false;
  if (count <= 0) return true;
  // The product is 64-bit: 100 rows of 7 bytes need 700 unread bytes.
  if (count * minRowBytes > msg_.unread_bytes()) {
    Refuse("it announces " + std::to_string(count) + " rows where its frame holds " +
           std::to_string(msg_.unread_bytes()) + " bytes");
    return false;
  }
  return true;
}

void ReplyReader::Refuse(std::string why) {
  // The first reason stays.
  if (ok()) problem_ = std::move(why);
}

void ReplyReader::RunsPastFrame(int bytes) {
  Refuse("a " + std::to_string(bytes) + "-byte field at " + std::to_string(msg_.position()) +
         " runs past the frame's end");
}

void ReplyReader::LogRefused(std::string_view what, std::string_view why) {
  tv::Log::Warning(std::string(what) + " was refused (" + std::string(why) + ")" + std::string(kRefusedMark));
}
