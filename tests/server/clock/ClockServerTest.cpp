/*
 * Talks to the clock server over a plain loopback socket and checks the raw HTTP text: first the
 * date it was given, then a failure reply without one.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/clock/ClockServer.h"

namespace {
std::string Fetch(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return {};
  }
  const std::string req = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  ::send(fd, req.data(), req.size(), 0);
  // The loop stops when recv gives 0 or an error, so this waits until the server closes the
  // connection.
  std::string reply;
  char buf[512];
  ssize_t n;
  while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) reply.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return reply;
}
}  // namespace

TEST(ClockServer, ServesTheDateItIsTold) {
  EXPECT_EQ(tv::server::ClockServer::HttpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
  tv::server::ClockServer server;
  ASSERT_TRUE(server.Start());
  server.SetFixedTime(784111777);
  EXPECT_NE(Fetch(server.port()).find("\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\n"), std::string::npos);
  server.SetFailing(true);
  // One failed fetch is kept for both checks; a second would raise the request count to 3.
  const std::string failed = Fetch(server.port());
  EXPECT_NE(failed.find(" 503 "), std::string::npos);
  EXPECT_EQ(failed.find("Date:"), std::string::npos);
  EXPECT_EQ(server.requests(), 2);
}
