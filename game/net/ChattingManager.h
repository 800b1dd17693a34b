#pragma once
// The lobby's chat window: prints the received lines with the sender's rank tag, sends what the
// player types through the chat client, cycles five sizes, and, when a working chat connection
// is lost, checks every 2 seconds and quits the application at the tenth check unless a new
// connection opens first.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class ChatServer;

// One printed line.
class ChatBtn : public tv::Component {
 public:
  tv::Handle<tv::Text> MsgText;

  void Msg(std::string_view msg) { Msg(msg, tv::Color::white()); }
  void Msg(std::string_view msg, tv::Color col);
};

class ChattingManager : public tv::Component {
 public:
  static inline tv::Current<ChattingManager> current;

  static constexpr int kSizeSteps = 5;
  static constexpr float kCheckEvery = 2.0f;
  static constexpr int kChecksBeforeQuit = 10;
  // Older lines are removed beyond this many, so a long session's window stays small.
  static constexpr size_t kKeptLines = 200;

  std::string ChatBtnPrefab = "UI/ChatBtn";  // line template (carries ChatBtn)
  tv::Handle<tv::GameObject> ChatPart;       // parent of the printed lines
  tv::Handle<tv::InputField> SendText;
  tv::Handle<tv::GameObject> ChatSiseOptionBtn;
  tv::Handle<tv::RectTransform> ChatWindSize;
  tv::Handle<tv::Image> BackColor;
  int SizeIndex = 0;
  tv::Handle<ChatServer> MainServer;
  int ConnectTimer = 0;

  void Awake() override;
  void OnDestroy() override;

  void SetServer(ChatServer* _MainServer);
  // A received line: filtered, tagged with the sender's rank, printed.
  void RecvData(int Rank, std::string_view ms);
  void OnFailedToConnect();
  void ConnectTimerInvoke();
  void SendTestActive();
  void SendMessageClick(std::string_view msg);
  void OnSizeChangeClick();
  // `msg` is markup: outside text in it must already be escaped.
  void PrintMsg(std::string_view msg) { PrintMsg(msg, tv::Color::white()); }
  void PrintMsg(std::string_view msg, tv::Color col);

  // The word filter of every received line.
  static std::string CheckList(std::string_view msg);
  // The tag put in front of a line of a sender with stage place `rank` (negative: unranked).
  static std::string RankTag(int rank);

  size_t LineCount() const { return lines_.size(); }

 private:
  void ApplySize();
  std::deque<tv::Handle<tv::GameObject>> lines_;
};
