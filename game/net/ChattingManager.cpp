/*
 * Prints chat lines into the lobby window and switches it between connected and disconnected.
 * SetServer turns the option button on, and OnFailedToConnect turns it off and starts the
 * countdown to quitting, which the next SetServer cancels. The button's active state thus serves
 * as the connection flag that other methods test. Received lines and the window's own notices all
 * end in PrintMsg, which also limits how many are kept.
 */
#include "game/net/ChattingManager.h"

#include "base/Log.h"
#include "engine/core/Templates.h"
#include "game/localisation/LanguageMgr.h"
#include "game/net/ChatServer.h"
#include "game/net/ChatWordFilter.h"
#include "game/shell/LobbyMsg.h"
#include "game/shell/ShellMsg.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/PlayDataManager.h"
#include "platform/device/Device.h"

namespace {

constexpr int kConnectFailedMsg = 604;
constexpr int kConnectedMsg = 1131;
constexpr int kConnectionLostMsg = 1132;
constexpr int kUnrankedMsg = 1133;
constexpr int kPlaceSuffixMsg = 1134;

constexpr tv::Color kNoticeGrey{0.5f, 0.5f, 0.5f, 1.0f};

struct SizeStep {
  float height;
  float y;
  bool background;
  int input;  // 1 shown, 0 hidden, -1 unchanged
};
constexpr float kWindowWidth = 340.0f;
// In the first four steps y is half the height, as with 88 and 44. The middle three leave the
// input as it was; the last one collapses the window and hides the input, and step 0 brings it
// back.
constexpr SizeStep kSizes[ChattingManager::kSizeSteps] = {
    {88.0f, 44.0f, false, 1}, {140.0f, 70.0f, false, -1}, {280.0f, 140.0f, true, -1},
    {560.0f, 280.0f, true, -1}, {0.0f, 44.0f, false, 0},
};

bool IsEnglish() {
  return LanguageMgr::current && LanguageMgr::current->GetMyLanguage() == tv::SystemLanguage::English;
}

// The limits are inclusive and must be tested in ascending order: 10 is red, 11 is magenta. Null,
// for 501 to 1000, means that the tag gets no colour markup; 1001 and beyond are brown.
const char* BandColour(int rank) {
  if (rank <= 10) return "red";
  if (rank <= 50) return "magenta";
  if (rank <= 100) return "yellow";
  if (rank <= 250) return "blue";
  if (rank <= 500) return "green";
  if (rank <= 1000) return nullptr;
  return "brown";
}

}  // namespace

void ChatBtn::Msg(std::string_view msg, tv::Color col) {
  if (tv::Text* text = MsgText.Get()) {
    text->text = std::string(msg);
    text->color = col;
  }
}

void ChattingManager::Awake() {
  // A second window leaves `current` alone but is not destroyed.
  if (current && current.Get() != this) {
    tv::Log::Info("Not Single ChattingManager");
    return;
  }
  current.Claim(this, "Not Single ChattingManager");
}

void ChattingManager::OnDestroy() { current.Release(this); }

std::string ChattingManager::RankTag(int rank) {
  if (rank < 0) return "<color=grey>[" + ShellMsg(kUnrankedMsg) + "]</color>";
  std::string suffix = ShellMsg(kPlaceSuffixMsg) + "]";
  // Only places 1 to 3 in English replace the suffix from the message table, so 2 gives a red
  // [2nd]. Each suffix brings its own closing bracket.
  if (rank <= 10 && IsEnglish()) {
    if (rank == 1) suffix = "st]";
    if (rank == 2) suffix = "nd]";
    if (rank == 3) suffix = "rd]";
  }
  const char* colour = BandColour(rank);
  const std::string body = "[" + std::to_string(rank) + suffix;
  if (!colour) return body;
  return std::string("<color=") + colour + ">" + body + "</color>";
}

std::string ChattingManager::CheckList(std::string_view msg) { return ChatWordFilter::Default().Apply(msg); }

void ChattingManager::SetServer(ChatServer* _MainServer) {
  MainServer = _MainServer ? _MainServer->handle<ChatServer>() : nullptr;
  PrintMsg("1-" + ShellMsg(kConnectedMsg), kNoticeGrey);
  // The button has to be active before SendTestActive runs, as that method returns at once while
  // it is off.
  if (tv::GameObject* button = ChatSiseOptionBtn.Get()) button->SetActive(true);
  SendTestActive();
  // Stops a countdown left from an earlier loss; with the count back at 0, the next loss gets its
  // full ten checks.
  CancelInvoke("ConnectTimerInvoke");
  ConnectTimer = 0;
}

void ChattingManager::RecvData(int Rank, std::string_view ms) {
  // The line comes from another player: filtered, then escaped so that it shows as typed.
  const std::string line = tv::EscapeMarkup(CheckList(ms));
  // The tag is joined on after the escaping, since its own colour markup must take effect.
  PrintMsg(RankTag(Rank) + line);
}

void ChattingManager::OnFailedToConnect() {
  tv::GameObject* button = ChatSiseOptionBtn.Get();
  // An inactive button means the loss was already handled, so a repeated call neither prints again
  // nor starts a second countdown.
  if (!button || !button->activeSelf()) return;
  PrintMsg(ShellMsg(kConnectionLostMsg), tv::Color::red());
  if (tv::InputField* input = SendText.Get()) input->gameObject().SetActive(false);
  button->SetActive(false);
  InvokeRepeating("ConnectTimerInvoke", kCheckEvery, kCheckEvery, [this] { ConnectTimerInvoke(); });
}

void ChattingManager::ConnectTimerInvoke() {
  ++ConnectTimer;
  // The checks come 2, 4, 6 seconds and so on after the loss, so the tenth falls at 20 seconds.
  if (ConnectTimer >= kChecksBeforeQuit) tv::Device::Quit();
  if (SystemMsgMgr* toasts = SystemMsgMgr::current.Get()) toasts->AddMsg(ShellMsg(kConnectFailedMsg));
  if (LobbyMsg* box = LobbyMsg::current.Get()) box->OnTextMsg(ShellMsg(kConnectFailedMsg));
}

void ChattingManager::SendTestActive() {
  tv::GameObject* button = ChatSiseOptionBtn.Get();
  if (!button || !button->activeSelf()) return;
  // While the user name is "?" the input is not shown, even on a working connection.
  if (PlayDataManager::GetUserName() == "?") return;
  if (tv::InputField* input = SendText.Get()) input->gameObject().SetActive(true);
}

void ChattingManager::SendMessageClick(std::string_view msg) {
  tv::InputField* input = SendText.Get();
  // With an input field, its text decides whether anything was typed, although `msg` is what gets
  // sent; without one, `msg` decides.
  const bool typed = input ? !input->text().empty() : !msg.empty();
  if (ChatServer* server = MainServer.Get(); server && typed) server->CHAT_CHATSEND_REQ_SEND(msg);
  // Cleared after the send, so a `msg` that views the field's own text is still intact when it is
  // used. This happens whether or not the line went out.
  if (input) input->SetTextWithoutNotify("");
}

void ChattingManager::OnSizeChangeClick() {
  ++SizeIndex;
  if (SizeIndex >= kSizeSteps) SizeIndex = 0;
  ApplySize();
}

void ChattingManager::ApplySize() {
  const SizeStep& step = kSizes[SizeIndex];
  if (tv::RectTransform* rect = ChatWindSize.Get()) {
    rect->sizeDelta = {kWindowWidth, step.height};
    rect->SetAnchoredPosition({0.0f, step.y});
  }
  if (tv::Image* back = BackColor.Get()) back->gameObject().SetActive(step.background);
  // A negative value skips this, keeping what SendTestActive or OnFailedToConnect last set.
  if (step.input >= 0) {
    if (tv::InputField* input = SendText.Get()) input->gameObject().SetActive(step.input == 1);
  }
}

void ChattingManager::PrintMsg(std::string_view msg, tv::Color col) {
  tv::GameObject* line = tv::Templates::Instantiate(ChatBtnPrefab, tv::Vector3::zero(), tv::Quaternion::identity(), ChatPart.Get());
  if (!line) return;
  if (ChatBtn* button = line->GetComponent<ChatBtn>()) button->Msg(msg, col);
  lines_.push_back(line->handle());
  // The 201st line removes the first. The handle is popped even if its object is already gone, so
  // the loop always ends.
  while (lines_.size() > kKeptLines) {
    if (tv::GameObject* oldest = lines_.front().Get()) tv::Destroy(oldest);
    lines_.pop_front();
  }
}
