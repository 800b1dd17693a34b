// The sign-in scene's flow with a scripted sign-in service and recorded login requests: the
// e-mail test, the wipe when another account signs in, the routes to the game, to the login
// server and to the restore, the login replies, a stalled sign-in, and the nickname window.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Input.h"
#include "game/net/GoogleLogin.h"
#include "game/net/NameWindow.h"
#include "game/net/corrow/PROTOCOL.h"
#include "game/shell/LobbyMsg.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/ShellMsg.h"
#include "game/state/SecurityPrefs.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/SignIn.h"
#include "tests/game/meta/RewardTestWorld.h"
#include "tests/game/net/FakeNetwork.h"
#include "tests/game/net/RecordingClients.h"

namespace {

using nettest::RecordingData;
using nettest::RecordingLogin;
using nettest::ServerFrame;
using PDM = PlayDataManager;

// A sign-in whose answer the test chooses; with `answerAtOnce` false the answer waits for
// Answer() (as a real service answers later).
class ScriptedSignIn : public tv::services::SignInService {
 public:
  // This address passes the login client's pattern test, so a test that leaves it alone gets as
  // far as the login request.
  std::string email = "ann@example.com";
  bool succeeds = true;
  bool answerAtOnce = true;
  bool signedIn = false;
  int authentications = 0;
  // Holds the flow's callback between Authenticate() and Answer(), and is empty at other times.
  std::function<void(bool)> pending;

  // Only the e-mail wish is kept from the configuration. Without it UserEmail() stays empty even
  // after a successful sign-in.
  void Initialize(const tv::services::SignInConfig& config) override { requestEmail = config.requestEmail; }
  void SetDebugLog(bool) override {}
  void Activate() override {}
  bool IsAuthenticated() const override { return signedIn; }
  // With `answerAtOnce` set, the callback runs inside this call, so the caller's handler has
  // finished before Authenticate() returns. The callback is stored first because Answer() takes it
  // from `pending`.
  void Authenticate(std::function<void(bool)> done) override {
    ++authentications;
    pending = std::move(done);
    if (answerAtOnce) Answer();
  }
  void Answer() {
    // Set before the callback runs, because the callback may ask for UserEmail(), which is empty
    // while nobody is signed in.
    signedIn = succeeds;
    // The exchange empties `pending` before the call. A callback that starts another sign-in can
    // store its own callback, and a second Answer() calls nothing.
    if (auto done = std::exchange(pending, nullptr)) done(succeeds);
  }
  std::string UserEmail() const override { return signedIn && requestEmail ? email : std::string(); }
  void SignOut() override { signedIn = false; }
  bool requestEmail = false;
};

class LoginFlowTest : public ::testing::Test {
 protected:
  LoginFlowTest() {
    // Both fakes are in place before BuildScene() makes any client, so no real network or sign-in
    // service is reached.
    ServerMain::UseNetwork(&network);
    tv::services::UseSignIn(&signIn);
    // Loading this scene only raises a counter, which is how a test sees that a reload was asked
    // for.
    tv::SceneManager::Register("0.Logo", [this] { ++logoLoads; });
    box = tv::GameObject::Create("LobbyMsg")->AddComponent<LobbyMsg>();
    loader = tv::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
    tv::Prefs().DeleteAll();  // the world's manager started a player; each test sets its own store
  }
  ~LoginFlowTest() override {
    // A destructor's body runs before the members are destroyed, so both services are detached
    // while the fakes still exist.
    tv::services::UseSignIn(nullptr);
    ServerMain::UseNetwork(nullptr);
  }

  // The scene's objects: the lock, the status line, the switched-off login and load-only
  // data clients (recording ones), and the sign-in component, which runs on the next frame.
  void BuildScene(tv::GameObject* retry = nullptr) {
    lock = tv::GameObject::Create("GoogleLoginLock");
    status = shelltest::MakeText("ServerMsgText");
    tv::GameObject* dataObject = tv::GameObject::Create("DataServer");
    // Switched off before the client is added, so the client does not sit on an active object
    // until the flow turns it on. The tests read that switch as the sign of the route taken.
    dataObject->SetActive(false);
    data = dataObject->AddComponent<RecordingData>();
    tv::GameObject* connecter = tv::GameObject::Create("ServerConnecter");
    connecter->SetActive(false);
    login = connecter->AddComponent<RecordingLogin>();
    // The login client needs this handle because a reply that reports a save switches the data
    // client on.
    login->DataServerObj = data->handle<DataServer>();
    signInComponent = tv::GameObject::Create("GoogleLogin")->AddComponent<GoogleLogin>();
    signInComponent->GoogleLoginLock = lock->handle();
    signInComponent->ServerMsgText = status->handle<tv::Text>();
    signInComponent->ServerConnecter = connecter->handle();
    signInComponent->DataServerObject = dataObject->handle();
    // The button is optional. Most tests leave the handle empty, and the flow has to work without
    // it.
    if (retry) signInComponent->RetryButton = retry->handle();
    // The fields above must be set before this frame, in which the component runs. With an
    // immediate answer the sign-in is already over when BuildScene() returns.
    world.Step();
  }
  // A store of an account that has played on this device.
  static void StartedAccount(const std::string& email, int sn) {
    PDM::SetEmail(email);
    PDM::SetSN(sn);
    PDM::current->BaseSetting();
  }
  // Writes the fields in wire order: one byte, then two 32-bit numbers, 9 bytes in all. The client
  // reads them in the same order.
  static Corrow::CPacket LoginReply(std::uint8_t hasSave, std::int32_t sn, std::int32_t group) {
    return ServerFrame(Corrow::FIRST_SN_REQ, [&](Corrow::CPacket& f) {
      f.push(hasSave);
      f.push(sn);
      f.push(group);
    });
  }
  // The null test matters after a test has destroyed the login client and cleared the pointer.
  bool ConnecterOn() const { return login && login->gameObject().activeSelf(); }

  // Declared first, so it exists before the constructor's body creates objects and is destroyed
  // after the two fakes, which are detached by then.
  rewardtest::World world;
  nettest::FakeNetwork network;
  ScriptedSignIn signIn;
  LobbyMsg* box = nullptr;
  SceneLoader* loader = nullptr;
  // These pointers are set anew by each BuildScene() and are valid only until the scene's objects
  // are destroyed. The box and the loader above live as long as the test.
  tv::GameObject* lock = nullptr;
  tv::Text* status = nullptr;
  RecordingData* data = nullptr;
  RecordingLogin* login = nullptr;
  GoogleLogin* signInComponent = nullptr;
  int logoLoads = 0;
};

// The stored and the signed-in address are compared exactly: "Ann@" against "ann@" wipes the
// store, and so does a store that never held an address.
TEST_F(LoginFlowTest, SameEmailKeepsTheStoreAnyOtherWipesItFirst) {
  struct Case {
    const char* stored;  // nullptr: never written
    const char* signedIn;
    bool wiped;
  } cases[] = {{"ann@example.com", "ann@example.com", false},
               {"ann@example.com", "Ann@example.com", true},
               {"ann@example.com", "bo@example.com", true},
               {nullptr, "ann@example.com", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signedIn);
    tv::Prefs().DeleteAll();
    // A serial number together with the starting values makes an account with local progress,
    // which is what lets a kept account skip the login server.
    PDM::SetSN(12);
    PDM::current->BaseSetting();
    if (c.stored) PDM::SetEmail(c.stored);
    // A setting that has nothing to do with the account. Only its presence is checked later: it is
    // gone if the whole store was wiped.
    tv::Prefs().SetInt("SoundOn", 0);
    // The previous case left the service signed in, so each case has to begin signed out to run
    // the whole sign-in.
    signIn.signedIn = false;
    signIn.email = c.signedIn;
    loader->loadScene = false;
    BuildScene();
    EXPECT_EQ(PDM::GetEmail(), c.signedIn);
    EXPECT_EQ(tv::Prefs().HasKey("SoundOn"), !c.wiped);
    // -1 is what an empty store gives, so the old account's number 12 must not survive a wipe.
    EXPECT_EQ(PDM::GetSN(), c.wiped ? -1 : 12);
    // A kept account goes straight on; a wiped one asks the login server.
    EXPECT_EQ(ConnecterOn(), c.wiped);
    EXPECT_EQ(loader->loadScene, !c.wiped);
    EXPECT_EQ(status->text, ShellMsg(c.wiped ? 1021 : 1020));
    // The lock opens only when the game can go on. While the login server is being asked it stays.
    EXPECT_EQ(lock->activeSelf(), c.wiped);
    for (tv::GameObject* o : {lock, &status->gameObject(), &data->gameObject(), &login->gameObject(),
                              &signInComponent->gameObject()})
      tv::Destroy(o);
    // One frame completes the destruction, so the next case's objects do not meet those of this
    // one.
    world.Step();
  }
}

TEST_F(LoginFlowTest, FailedSignInSaysSoKeepsTheLockAndCanBeTriedAgain) {
  signIn.succeeds = false;
  tv::GameObject* retry = tv::GameObject::Create("Reconnect");
  // Starts hidden: the failure has to show it, and the second attempt has to hide it again.
  retry->SetActive(false);
  BuildScene(retry);
  EXPECT_EQ(status->text, ShellMsg(1048));
  EXPECT_TRUE(lock->activeSelf());
  EXPECT_FALSE(ConnecterOn());
  // Exactly one attempt: a failure is not repeated until somebody asks for it.
  EXPECT_EQ(signIn.authentications, 1);
  EXPECT_TRUE(retry->activeSelf());
  signIn.succeeds = true;
  // The same component tries again without the scene being rebuilt. The store is empty, so success
  // leads to the login server.
  signInComponent->AutoLogin();
  EXPECT_EQ(signIn.authentications, 2);
  EXPECT_TRUE(ConnecterOn());
  EXPECT_FALSE(retry->activeSelf());
}

TEST_F(LoginFlowTest, SignInInProgressShowsItsMessage) {
  // Keeps the callback waiting, which makes the state between the request and the answer visible:
  // message 1047 first, then 1021 once the login server is asked.
  signIn.answerAtOnce = false;
  BuildScene();
  EXPECT_EQ(status->text, ShellMsg(1047));
  signIn.Answer();
  EXPECT_EQ(status->text, ShellMsg(1021));
}

TEST_F(LoginFlowTest, NewAccountAsksForASerialNumberInTheDeviceLanguage) {
  tv::Device::SetSystemLanguage(tv::SystemLanguage::ChineseTraditional);
  BuildScene();
  ASSERT_TRUE(ConnecterOn());
  // The fake network never completes a connect, so the test reports the connection itself.
  login->on_connected();
  // The request follows the connection after about a second: nothing is sent at 0.9 s, and one
  // request is there at 1.1 s.
  world.RunSeconds(0.9);
  EXPECT_TRUE(login->sent.empty());
  world.RunSeconds(0.2);
  ASSERT_EQ(login->sent.size(), 1u);
  Corrow::CPacket request = login->sent[0].Read();
  EXPECT_EQ(request.pop_string(), "ann@example.com");
  // The language code follows the e-mail; Traditional Chinese is 1.
  EXPECT_EQ(request.pop_int32(), 1);

  // No save, serial number 31, group 2: the client stores both numbers, sets up a new player and
  // loads the game without a restore.
  Corrow::CPacket reply = LoginReply(0, 31, 2);
  login->on_recv(reply);
  EXPECT_EQ(PDM::GetSN(), 31);
  EXPECT_EQ(PDM::GetDataServerNum(), 2);
  EXPECT_NE(PDM::GetEquipItem(0, 1), -1) << "starting values";
  EXPECT_TRUE(loader->loadScene);
  EXPECT_FALSE(data->gameObject().activeSelf());
}

// These codes travel in the login request. All three Chinese settings share code 1, and languages
// without a code of their own, such as French or an unknown one, give 4.
TEST_F(LoginFlowTest, LanguageCodes) {
  struct Case {
    tv::SystemLanguage language;
    int code;
  } cases[] = {{tv::SystemLanguage::Korean, 0},           {tv::SystemLanguage::Chinese, 1},
               {tv::SystemLanguage::ChineseSimplified, 1}, {tv::SystemLanguage::ChineseTraditional, 1},
               {tv::SystemLanguage::Japanese, 2},          {tv::SystemLanguage::English, 3},
               {tv::SystemLanguage::French, 4},            {tv::SystemLanguage::Unknown, 4}};
  for (const Case& c : cases) EXPECT_EQ(LoginServer::LanguageCode(c.language), c.code) << static_cast<int>(c.language);
}

// Groups 0 and 2 are accepted. Groups 3 and 7 are too high for this client, which shows the update
// notice and then quits. A negative group or a serial number below 1 is refused without a notice,
// and the serial number decides first: number 0 with group 3 shows none.
TEST_F(LoginFlowTest, LoginRepliesAreStoredOnlyForAUsableGroup) {
  struct Case {
    // The flag need not be 1 to mean a save: the case with 5 restores.
    std::uint8_t hasSave;
    std::int32_t sn;
    std::int32_t group;
    int storedSn;  // -1: nothing stored
    bool restores;
    bool plays;
    bool updateNotice;
  } cases[] = {
      {0, 31, 2, 31, false, true, false}, {5, 32, 0, 32, true, false, false}, {0, 33, 3, -1, false, false, true},
      {1, 34, 7, -1, false, false, true}, {0, 35, -1, -1, false, false, false}, {0, -4, 1, -1, false, false, false},
      // The login server numbers accounts from 1: 0 is no account's, whatever the group.
      {0, 0, 1, -1, false, false, false}, {1, 0, 3, -1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    tv::Prefs().DeleteAll();
    // The quit request and the flags below outlast a case, so one left by an earlier case would be
    // taken for this one's result.
    tv::Device::ClearQuitRequest();
    box->msgShown = false;
    loader->loadScene = false;
    BuildScene();
    // Handed straight to the client, without a connection or a request, since only the handling of
    // the reply is tested here.
    Corrow::CPacket reply = LoginReply(c.hasSave, c.sn, c.group);
    login->on_recv(reply);
    EXPECT_EQ(PDM::GetSN(), c.storedSn);
    if (c.storedSn != -1) EXPECT_EQ(PDM::GetDataServerNum(), c.group);
    EXPECT_EQ(data->gameObject().activeSelf(), c.restores);
    EXPECT_EQ(data->Serverloaddata, c.restores);
    EXPECT_EQ(loader->loadScene, c.plays);
    EXPECT_EQ(box->msgShown, c.updateNotice);
    // The quit comes some time after the notice. Waiting 2.5 s covers that delay, and also shows
    // that the other replies lead to no quit.
    world.RunSeconds(2.5);
    EXPECT_EQ(tv::Device::QuitRequested(), c.updateNotice);
    for (tv::GameObject* o : {lock, &status->gameObject(), &data->gameObject(), &login->gameObject(),
                              &signInComponent->gameObject()})
      tv::Destroy(o);
    world.Step();
  }
}

// A reply cut short would read zeros: serial number 0 in group 0, with which the device could
// never register or save.
TEST_F(LoginFlowTest, ALoginReplyShortOfItsFieldsIsRefused) {
  const std::function<void(Corrow::CPacket&)> shortReplies[] = {
      [](Corrow::CPacket&) {},
      [](Corrow::CPacket& f) { f.push(std::uint8_t{0}); },
      [](Corrow::CPacket& f) {
        f.push(std::uint8_t{0});
        // The serial number is complete here and still must not be stored: the reply has 7 of its
        // 9 bytes, and nothing is kept until every field has been read.
        f.push(std::int32_t{31});
        f.push(std::int16_t{0});  // half of the group
      },
  };
  for (const auto& fill : shortReplies) {
    tv::Prefs().DeleteAll();
    loader->loadScene = false;
    BuildScene();
    // Started after the scene is built, so the message looked for below can only come from the
    // reply.
    tv::LogCapture log;
    Corrow::CPacket reply = nettest::ServerFrame(Corrow::FIRST_SN_REQ, fill);
    login->on_recv(reply);
    EXPECT_EQ(PDM::GetSN(), -1);
    EXPECT_FALSE(loader->loadScene);
    EXPECT_FALSE(data->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains("login reply was refused"));
    for (tv::GameObject* o : {lock, &status->gameObject(), &data->gameObject(), &login->gameObject(),
                              &signInComponent->gameObject()})
      tv::Destroy(o);
    world.Step();
  }
}

TEST_F(LoginFlowTest, KnownAccountWithoutLocalProgressRestoresWithoutAsking) {
  PDM::SetEmail("ann@example.com");
  // The number is stored but no starting values are set. That is the difference from the kept
  // account of the first test: this one goes to the restore, not to the game.
  PDM::SetSN(40);
  PDM::SetDataServerNum(9);  // the restore's client stays idle here
  signIn.signedIn = true;
  BuildScene();
  ASSERT_TRUE(ConnecterOn());
  EXPECT_EQ(status->text, ShellMsg(1021));
  login->on_connected();
  world.RunSeconds(1.1);
  // The connection is up and the one-second delay is over, yet no login request went out, because
  // the serial number is already known. The data client is switched on to load instead.
  EXPECT_TRUE(login->sent.empty());
  EXPECT_TRUE(data->gameObject().activeSelf());
  EXPECT_TRUE(data->Serverloaddata);
  EXPECT_FALSE(loader->loadScene);
}

TEST_F(LoginFlowTest, EmailFailingTheTestReloadsTheSignInScene) {
  signIn.email = "ann@example.museum";
  BuildScene();
  // Taken beforehand because the reload destroys the login client; the log is read after that
  // through this copy.
  const auto sent = login->sentLog;
  login->on_connected();
  world.RunSeconds(1.1);  // the reload destroys the scene's objects
  EXPECT_TRUE(sent->empty());
  EXPECT_EQ(logoLoads, 1);
}

TEST_F(LoginFlowTest, StalledSignInEndsWithTheFailureMessageAndCanBeTriedAgain) {
  BuildScene();
  ASSERT_TRUE(ConnecterOn());
  // The login server never answers: its watchdog drops the client's object.
  tv::Destroy(&login->gameObject());
  // The object is gone, so the pointer is cleared to keep ConnecterOn() from following it.
  login = nullptr;
  world.Step(2);
  EXPECT_EQ(status->text, ShellMsg(1048));
  EXPECT_TRUE(lock->activeSelf());
  // The new attempt cannot use the destroyed client. The checks below want a live object with a
  // login client on it, switched on, and a data client that stays off until a reply calls for it.
  signInComponent->AutoLogin();
  EXPECT_EQ(status->text, ShellMsg(1021));
  ASSERT_TRUE(signInComponent->ServerConnecter);
  EXPECT_TRUE(signInComponent->ServerConnecter->activeSelf());
  EXPECT_TRUE(signInComponent->ServerConnecter->GetComponent<LoginServer>());
  ASSERT_TRUE(signInComponent->DataServerObject);
  EXPECT_FALSE(signInComponent->DataServerObject->activeSelf());
}

// The cases fix what the pattern accepts, which is not the full syntax of addresses. A last label
// of two to four letters or of three digits passes, a closing bracket may be missing, and an
// underscore is allowed in the domain.
TEST(EmailTest, MatchesTheSignInPattern) {
  struct Case {
    const char* email;
    bool valid;
  } cases[] = {
      {"ann@example.com", true},
      {"a.b-c_d@mail.example.co", true},
      {"ann@example.info", true},
      {"ann@example.museum", false},  // a last label of five letters
      {"ann@example.c", false},
      {"ann@example.123", true},
      {"ann@example.1234", false},
      {"ann@[10.0.0.1]", true},
      {"ann@[10.0.0.1", true},
      {"ann@localhost", false},
      {"@example.com", false},
      {"ann example@example.com", false},
      {"ann@@example.com", false},
      {"ann@exa_mple.com", true},
      {"ann@example.com.", false},
      {"-.-@x-y.org", true},
      {"?", false},
      {"", false},
      {"player@localhost.test", true},
  };
  for (const Case& c : cases) EXPECT_EQ(LoginServer::IsValidEmail(c.email), c.valid) << c.email;
  // The shape is the same as that of a valid address, so only the length, 312 characters, can be
  // the reason for the refusal.
  EXPECT_FALSE(LoginServer::IsValidEmail(std::string(300, 'a') + "@example.com"));
}

TEST_F(LoginFlowTest, NameWindowAsksThenStoresTheNameAsTyped) {
  tv::GameObject* window = tv::GameObject::Create("NameWindow");
  window->SetActive(false);
  auto* input = tv::GameObject::Create("nameinput", window)->AddComponent<tv::InputField>();
  tv::Text* question = shelltest::MakeText("CompMsg", window);
  tv::GameObject* panel = tv::GameObject::Create("CompObj", window);
  panel->SetActive(false);
  auto* names = window->AddComponent<NameWindow>();
  names->nameinput = input->handle<tv::InputField>();
  names->CompMsg = question->handle<tv::Text>();
  names->CompObj = panel->handle();
  // Switched on only after its parts are connected, so the window never runs with empty handles.
  window->SetActive(true);

  tv::Input::Type(*input, "Ann");
  names->OnOpenClick();
  // The first click only asks, with the typed name in brackets. The name is stored by OnClick(),
  // which also closes the window.
  EXPECT_EQ(question->text, "[Ann]" + ShellMsg(1138));
  EXPECT_TRUE(panel->activeSelf());
  names->OnClick();
  EXPECT_EQ(PDM::GetUserName(), "Ann");
  EXPECT_EQ(world.toasts->shownMsgs.back(), "Complete!");
  EXPECT_FALSE(window->activeSelf());

  // The input takes what keeps the save record within its frame, counted in bytes, and never
  // cuts a character.
  window->SetActive(true);
  input->SetText("");
  tv::Input::Type(*input, std::string(200, 'a'));
  // Of 200 typed letters 149 stay, so the limit is 149 bytes.
  EXPECT_EQ(input->text().size(), 149u);
  input->SetText(std::string(147, 'a'));
  // 147 + 3 = 150 is one byte too many, so the whole character is dropped instead of leaving a
  // broken part of it. The two-byte one below ends exactly at 149.
  tv::Input::Type(*input, "\xEA\xB0\x80");  // three bytes
  EXPECT_EQ(input->text(), std::string(147, 'a'));
  tv::Input::Type(*input, "\xC3\xA9");  // two bytes fit
  EXPECT_EQ(input->text().size(), 149u);
}

}  // namespace
