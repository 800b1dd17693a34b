#pragma once
// Where the server clients connect: the login host, or the host of the account's server group
// (the stored data-server number "ServerN"), each server on its own port. Hosts and ports are
// settings; the ports' defaults are the protocol's numbers.
#include <optional>
#include <string>

enum class GameServerKind { Login, Data, Ranking, Chat };

struct ServerEndpoint {
  std::string host;
  int port = 0;
  bool operator==(const ServerEndpoint&) const = default;
};

// The login server is reached whatever the group; the data, ranking and chat servers only for
// the groups 0, 1 and 2 (any other number, negative ones too, is no group: no connection).
std::optional<ServerEndpoint> ChooseServerEndpoint(GameServerKind kind, int serverGroup);
// The same for the stored server group of the account.
std::optional<ServerEndpoint> ChooseAccountServerEndpoint(GameServerKind kind);
// The test client's server: the data server's port on the loopback address.
ServerEndpoint TestServerEndpoint();
