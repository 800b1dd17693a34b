#include "game/net/NameWindow.h"

#include <string>

#include "game/net/ChatServer.h"
#include "game/net/ChattingManager.h"
#include "game/net/SaveRecord.h"
#include "game/shell/ShellMsg.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/PlayDataManager.h"

void NameWindow::Awake() {
  if (tv::InputField* input = nameinput.Get()) input->byteLimit = save_record::kMaxNicknameBytes;
}

void NameWindow::OnOpenClick() {
  const tv::InputField* input = nameinput.Get();
  const std::string typed = input ? input->text() : std::string();
  // The question shows the name as typed, markup characters included.
  if (tv::Text* question = CompMsg.Get()) question->text = "[" + tv::EscapeMarkup(typed) + "]" + ShellMsg(kConfirmMsg);
  if (tv::GameObject* panel = CompObj.Get()) panel->SetActive(true);
}

void NameWindow::OnClick() {
  if (SystemMsgMgr* toasts = SystemMsgMgr::current.Get()) toasts->AddMsg(ShellMsg(kCompleteMsg));
  const tv::InputField* input = nameinput.Get();
  PlayDataManager::SetUserName(input ? input->text() : std::string());
  gameObject().SetActive(false);
  // With a name the chat input can show, and the chat server learns the new name.
  if (ChattingManager* chat = ChattingManager::current.Get()) {
    chat->SendTestActive();
    if (ChatServer* client = ChatServer::current.Get()) client->CHAT_STARTINFO_REQ_SEND();
  }
}
